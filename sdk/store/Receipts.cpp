/*
 * Turns a Receipt into signed text and back, using a prefix of its own for the signed claims.
 */
#include "sdk/store/Receipts.h"

#include "sdk/common/SignedClaims.h"

namespace Sdk::Store {

namespace {
constexpr std::string_view kPrefix = "LST1.";
}

std::string SignReceipt(const Receipt& receipt, const std::string& key) {
    return SignClaims(kPrefix, Engine::Json::ToJson(receipt), key);
}

std::optional<Receipt> ReadReceipt(const std::string& text, const std::string& key) {
    auto json = VerifiedClaims(kPrefix, text, key);
    Receipt r;
    if (!json || !Engine::Json::FromJson(*json, r)) return std::nullopt;
    // A correctly signed text still gives none when one of the three ids is empty; purchasedAt is
    // not checked.
    if (r.transactionId.empty() || r.productId.empty() || r.accountId.empty()) return std::nullopt;
    return r;
}

}  // namespace Sdk::Store
