/*
 * Plays the platform's store inside the process: purchases end as a script says, and receipts are
 * signed with the configured key. Buy counts the call and leaves the rest to a delayed completion,
 * where complete takes the next scripted outcome, makes the receipt and writes a subscription to
 * the data folder. OwnedSubscriptions joins that file with the products listed in the settings.
 * The second half turns a settings text into LocalStoreSettings, and the functions at the end put
 * a store in the process-wide slot.
 */
#include "sdk/common/DefaultService.h"
#include "sdk/store/Store.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/DeviceClock.h"
#include "engine/Format.h"
#include "engine/Json.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace Sdk::Store {

namespace {

using Slot = DefaultService<IStore, LocalStore>;

// A subscription bought, as kept in the data folder.
struct KeptPurchase {
    std::string productId;
    std::string accountId;
    std::string receipt;
};
JSON_RECORD(KeptPurchase, productId, accountId, receipt)

std::string keptPath() { return Engine::Device::persistentDataPath() + "/" + LocalStore::PurchasesFile; }

// Reads the file afresh on each call, so nothing is cached between purchases and queries. A file
// that cannot be opened, as before the first purchase, gives an empty list without a log line.
std::vector<KeptPurchase> readKept() {
    std::ifstream in(keptPath());
    if (!in) return {};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<KeptPurchase> kept;
    std::string why;
    if (!Engine::Json::FromJson(text, kept, &why)) {
        Engine::Debug::LogError("[STORE] kept purchases unreadable, none owned: " + why);
        return {};
    }
    return kept;
}

// The file holds one JSON array, which cannot be extended by appending text, so the list is read,
// extended and written again in full. Entries are not merged: buying the same subscription twice
// leaves two, each with its own receipt.
void keep(const KeptPurchase& purchase) {
    auto kept = readKept();
    kept.push_back(purchase);
    std::ofstream out(keptPath(), std::ios::trunc);
    out << Engine::Json::ToJson(kept);
    if (!out) Engine::Debug::LogError("[STORE] the purchase could not be kept in " + keptPath());
}

const char* outcomeName(PurchaseOutcome o) {
    switch (o) {
        case PurchaseOutcome::Purchased: return "purchased";
        case PurchaseOutcome::Cancelled: return "cancelled";
        case PurchaseOutcome::Failed: return "failed";
    }
    return "?";
}

}  // namespace

LocalStore::LocalStore(LocalStoreSettings settings) : cfg(std::move(settings)) {}

std::string LocalStore::receiptFor(const std::string& productId, const std::string& accountId) const {
    // Each call takes a new GUID and the current time, so two receipts for the same product and
    // player differ. Callers that need a stable receipt must hold on to the first one.
    return SignReceipt({Engine::Format::NewGuid(), productId, accountId, Engine::DeviceClock::UtcNowMs()},
                       cfg.receiptKey);
}

PurchaseResult LocalStore::complete(const std::string& productId, ProductKind kind, const std::string& accountId) {
    // nextOutcome moves on with each completed purchase and stops at the end of the list. With
    // outcomes {cancelled, failed} it goes 0, 1, 2: the third purchase finds 2 < 2 false and gets
    // the default ScriptedOutcome, which is Purchased. Outcomes appended later through settings()
    // are picked up from there.
    ScriptedOutcome scripted = nextOutcome < cfg.outcomes.size() ? cfg.outcomes[nextOutcome++] : ScriptedOutcome{};
    PurchaseResult r;
    r.outcome = scripted.outcome;
    if (r.outcome == PurchaseOutcome::Failed) r.error = scripted.error.empty() ? "the purchase failed" : scripted.error;
    if (r.outcome == PurchaseOutcome::Purchased) {
        r.purchase = {productId, receiptFor(productId, accountId)};
        // Kept before Buy's callback runs, so a caller that asks for its subscriptions from inside
        // the callback already finds this one. A consumable leaves no record here.
        if (kind == ProductKind::Subscription) keep({productId, accountId, r.purchase.receipt});
    }
    Engine::Debug::Log("[STORE] Buy " + productId + ": " + outcomeName(r.outcome) +
                       (r.error.empty() ? "" : " (" + r.error + ")"));
    return r;
}

void LocalStore::Buy(const std::string& productId, ProductKind kind, const std::string& accountId,
                     PurchaseCallback done) {
    // Counts calls, not successes: a purchase that is later cancelled or fails is included, and so
    // is one still waiting.
    ++purchases;
    CompletionScript script;
    script.delaySeconds = cfg.purchaseSeconds;
    // The outcome is chosen when the completion runs, not here, so a script changed during the
    // delay still applies to this purchase.
    completions.Complete(
        script, [this, alive = std::weak_ptr<bool>(alive), productId, kind, accountId, done = std::move(done)] {
            // Must come before complete, which uses the captured this: once the store is
            // destroyed, alive has expired and that pointer dangles.
            if (alive.expired()) return;
            PurchaseResult result = complete(productId, kind, accountId);
            if (done) done(result);
        });
}

void LocalStore::OwnedSubscriptions(const std::string& accountId, OwnedCallback done) {
    std::vector<Purchase> owned;
    for (const auto& k : readKept())
        if (k.accountId == accountId) owned.push_back({k.productId, k.receipt});
    for (const auto& productId : cfg.owned) {
        // The search needs both player and product to match, because a receipt names both. The
        // receipt is made at the first query and reused, so asking again gives the same
        // transaction id for as long as this store object lives.
        auto made = std::find_if(scriptedOwned.begin(), scriptedOwned.end(), [&](const auto& p) {
            return p.first == accountId && p.second.productId == productId;
        });
        if (made == scriptedOwned.end())
            made =
                scriptedOwned.insert(scriptedOwned.end(), {accountId, {productId, receiptFor(productId, accountId)}});
        owned.push_back(made->second);
    }
    Engine::Debug::Log("[STORE] OwnedSubscriptions: " + std::to_string(owned.size()));
    // The list is already built and is captured by value, so this completion needs alive just to
    // drop late answers and does not touch the store.
    completions.Complete({}, [alive = std::weak_ptr<bool>(alive), owned, done = std::move(done)] {
        if (!alive.expired() && done) done(owned);
    });
}

// ---- settings ----

namespace {

// Returns false so that a reader can report and leave in one statement. A null error pointer drops
// the message.
bool fail(std::string* error, const std::string& why) {
    if (error) *error = "store settings: " + why;
    return false;
}

bool readOwned(const Engine::Json::Value& v, LocalStoreSettings& out, std::string* error) {
    if (!v.is_array()) return fail(error, "member 'owned': expected a list of product ids");
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_string() || v[i].get<std::string>().empty())
            return fail(error, "member 'owned[" + std::to_string(i) + "]': expected a product id");
        out.owned.push_back(v[i].get<std::string>());
    }
    return true;
}

// "purchased", "cancelled" or {"fail": "text"}.
bool readOutcome(const Engine::Json::Value& v, const std::string& member, ScriptedOutcome& out, std::string* error) {
    // Leaves out as it came, so the caller must pass a fresh ScriptedOutcome, whose default is
    // Purchased.
    if (v.is_string() && v.get<std::string>() == "purchased") return true;
    if (v.is_string() && v.get<std::string>() == "cancelled") {
        out.outcome = PurchaseOutcome::Cancelled;
        return true;
    }
    if (!v.is_object())
        return fail(error, "member '" + member + "': expected \"purchased\", \"cancelled\" or {\"fail\": text}");
    // Unknown members are looked for first, so {"fial": "x"} is reported as an unknown member
    // rather than as a missing text. An empty object passes this loop and is refused below.
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it.key() != "fail") return fail(error, "unknown member '" + member + "." + it.key() + "' (fail)");
    auto text = v.find("fail");
    if (text == v.end() || !text->is_string())
        return fail(error, "member '" + member + ".fail': expected the error text");
    out.outcome = PurchaseOutcome::Failed;
    out.error = text->get<std::string>();
    return true;
}

bool readOutcomes(const Engine::Json::Value& v, LocalStoreSettings& out, std::string* error) {
    if (!v.is_array()) return fail(error, "member 'outcomes': expected a list of outcomes");
    for (size_t i = 0; i < v.size(); ++i) {
        ScriptedOutcome o;
        if (!readOutcome(v[i], "outcomes[" + std::to_string(i) + "]", o, error)) return false;
        out.outcomes.push_back(std::move(o));
    }
    return true;
}

}  // namespace

bool ParseStoreSettings(const std::string& json, LocalStoreSettings& out, std::string* error) {
    Engine::Json::Value doc;
    std::string why;
    if (!Engine::Json::Parse(json, doc, &why)) return fail(error, "not JSON: " + why);
    if (!doc.is_object()) return fail(error, "expected an object with the members owned and outcomes");
    // Filled apart from out, which therefore stays unchanged when a member is refused. On success
    // out is replaced as a whole: receiptKey and purchaseSeconds return to their defaults, since
    // the text cannot set them.
    LocalStoreSettings parsed;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        bool ok = it.key() == "owned"      ? readOwned(it.value(), parsed, error)
                  : it.key() == "outcomes" ? readOutcomes(it.value(), parsed, error)
                                           : fail(error, "unknown member '" + it.key() + "' (owned, outcomes)");
        if (!ok) return false;
    }
    out = std::move(parsed);
    return true;
}

void InstallLocalService(const LocalStoreSettings& settings) { SetService(std::make_shared<LocalStore>(settings)); }

std::shared_ptr<IStore> Service() { return Slot::Get(); }
void SetService(std::shared_ptr<IStore> service) { Slot::Set(std::move(service)); }

}  // namespace Sdk::Store
