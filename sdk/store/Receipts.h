#pragma once
// Purchase receipts of the local store: what was bought, by whom and when, under a transaction id
// of its own, signed with the store's receipt key (HMAC-SHA256), so that a backend configured with
// the same key can check a purchase before it grants what was bought. The key is a secret: never
// logged.
#include "engine/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Sdk::Store {

// The receipt key of the local store unless one is set (the backend's configuration carries the
// same value by default).
inline constexpr const char* DefaultReceiptKey = "trevolo-local-store-3b81e6f04c2a97d5";

struct Receipt {
    std::string transactionId;  // one per purchase
    std::string productId;
    std::string accountId;    // the player the product was bought for
    int64_t purchasedAt = 0;  // Unix ms
};
JSON_RECORD(Receipt, transactionId, productId, accountId, purchasedAt)

std::string SignReceipt(const Receipt& receipt, const std::string& key);
// The receipt a text signed with `key` holds; none for any other text (altered, signed with
// another key, not a receipt, a member missing).
std::optional<Receipt> ReadReceipt(const std::string& text, const std::string& key);

}  // namespace Sdk::Store
