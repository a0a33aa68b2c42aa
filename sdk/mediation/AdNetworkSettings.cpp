/*
 * Turns a settings text into scripts for the local ad networks and bidder, then hands them to the
 * registered services. Parsing walks the JSON top down: each object gets a Reader that first
 * rejects unknown members and then copies the known ones over the defaults already in the target
 * struct. The first fault stops everything, and its message carries the path to the setting.
 * Installing is a separate step that works on a finished AdNetworkSettings.
 */
#include "sdk/mediation/AdNetworkSettings.h"

#include "engine/Json.h"

#include <initializer_list>
#include <string_view>

namespace Sdk::Mediation {

namespace {

using Engine::Json::Value;

// Reads one object member by member; the first fault is kept with its path.
class Reader {
public:
    // object and why are kept as references and have to outlive the Reader; the path is its own
    // copy.
    Reader(const Value& object, std::string path, std::string& why) : object(object), path(std::move(path)), why(why) {}

    // The object itself, with only the given members.
    bool Check(std::initializer_list<std::string_view> known) {
        // Runs before the getters below, which take for granted that they search an object.
        if (!object.is_object()) return fail(path, "expected an object");
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool found = false;
            for (auto k : known) found = found || k == it.key();
            // A misspelt name is reported instead of being ignored, for example as
            // "networks.abc.latency: unknown setting".
            if (!found) return fail(path + "." + it.key(), "unknown setting");
        }
        return true;
    }
    bool Number(const char* key, double& out, bool nonNegative = true) {
        auto it = object.find(key);
        // A missing member counts as success and leaves out alone, so the default of the target
        // struct stands. Text and Flag do the same.
        if (it == object.end()) return true;
        if (!it->is_number()) return fail(at(key), "expected a number");
        out = it->get<double>();
        // The value is already in out when the sign is tested, so after a failure the caller has
        // to discard its target. With -1 the first two tests are false and fail supplies both the
        // message and the false result.
        return !nonNegative || out >= 0 || fail(at(key), "expected seconds from 0 on");
    }
    bool Text(const char* key, std::string& out) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_string()) return fail(at(key), "expected a text");
        out = it->get<std::string>();
        return true;
    }
    bool Flag(const char* key, bool& out) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_boolean()) return fail(at(key), "expected true or false");
        out = it->get<bool>();
        return true;
    }
    std::string at(const std::string& key) const { return path + "." + key; }
    // Returns false so that callers can report and leave in one expression. It overwrites why, so
    // the first fault survives only because callers stop at the first false.
    bool fail(const std::string& where, const std::string& what) {
        why = where + ": " + what;
        return false;
    }

private:
    const Value& object;
    std::string path;
    std::string& why;
};

bool readOutcome(const Value& v, const std::string& path, AdUnitScript::Outcome& out, std::string& why) {
    Reader r(v, path, why);
    return r.Check({"fill", "error"}) && r.Flag("fill", out.fill) && r.Text("error", out.error);
}

bool readImpression(const Value& v, const std::string& path, ImpressionData& out, std::string& why) {
    Reader r(v, path, why);
    // JsonRepresentation is not a setting; the mediation service builds that text when it reports
    // an impression without one.
    if (!r.Check({"adGroupType", "networkName", "publisherRevenue", "adGroupPriority", "adGroupName"})) return false;
    if (!r.Text("adGroupType", out.AdGroupType) || !r.Text("networkName", out.NetworkName) ||
        !r.Text("adGroupName", out.AdGroupName))
        return false;
    // These two are optional values, so null has a meaning of its own: it clears the value, while
    // a missing member keeps the default.
    for (const char* key : {"publisherRevenue", "adGroupPriority"}) {
        auto it = v.find(key);
        if (it == v.end()) continue;
        bool isRevenue = std::string_view(key) == "publisherRevenue";
        if (it->is_null()) {
            if (isRevenue) out.PublisherRevenue.reset();
            else out.AdGroupPriority.reset();
        } else if (isRevenue && it->is_number()) {
            out.PublisherRevenue = it->get<double>();
        } else if (!isRevenue && it->is_number_integer()) {
            // Only whole numbers are taken here: 1.5 falls through to the error, though it would
            // do as a revenue.
            out.AdGroupPriority = it->get<int>();
        } else {
            return r.fail(r.at(key), isRevenue ? "expected a number or null" : "expected a whole number or null");
        }
    }
    return true;
}

bool readUnit(const Value& v, const std::string& path, AdUnitScript& out, std::string& why) {
    Reader r(v, path, why);
    if (!r.Check({"outcomes", "otherwise", "latencySeconds", "expirySeconds", "showSeconds", "playError", "rewardLabel",
                  "rewardAmount", "bannerRefreshSeconds", "impression"}))
        return false;
    // Number writes doubles while the field is a float. Starting from the field's value keeps the
    // default when the member is missing.
    double amount = out.rewardAmount;
    if (!r.Number("latencySeconds", out.latencySeconds) || !r.Number("expirySeconds", out.expirySeconds) ||
        !r.Number("showSeconds", out.showSeconds) || !r.Number("bannerRefreshSeconds", out.bannerRefreshSeconds) ||
        !r.Number("rewardAmount", amount, false) || !r.Text("playError", out.playError) ||
        !r.Text("rewardLabel", out.rewardLabel))
        return false;
    out.rewardAmount = static_cast<float>(amount);
    if (auto it = v.find("outcomes"); it != v.end()) {
        if (!it->is_array()) return r.fail(r.at("outcomes"), "expected a list");
        for (size_t i = 0; i < it->size(); ++i) {
            // A fresh Outcome for each entry, so that members left out take the defaults and not
            // the values of the entry before.
            AdUnitScript::Outcome o;
            if (!readOutcome((*it)[i], r.at("outcomes") + "[" + std::to_string(i) + "]", o, why)) return false;
            out.outcomes.push_back(o);
        }
    }
    if (auto it = v.find("otherwise"); it != v.end() && !readOutcome(*it, r.at("otherwise"), out.otherwise, why))
        return false;
    if (auto it = v.find("impression"); it != v.end() && !readImpression(*it, r.at("impression"), out.impression, why))
        return false;
    return true;
}

bool readBids(const Value& v, const std::string& path, std::deque<HeaderBidding::BidAnswer>& out, std::string& why) {
    if (!v.is_array()) {
        why = path + ": expected a list";
        return false;
    }
    for (size_t i = 0; i < v.size(); ++i) {
        // An empty entry {} stays a win without text, which the bidder answers with its default
        // keywords.
        HeaderBidding::BidAnswer a;
        Reader r(v[i], path + "[" + std::to_string(i) + "]", why);
        if (!r.Check({"win", "text"}) || !r.Flag("win", a.win) || !r.Text("text", a.text)) return false;
        out.push_back(a);
    }
    return true;
}

}  // namespace

bool ParseAdNetworkSettings(const std::string& json, AdNetworkSettings& out, std::string* error) {
    std::string why;
    Value doc;
    // Filled aside and moved to out only at the end, so a failed parse leaves the caller's
    // settings as they were.
    AdNetworkSettings parsed;
    auto fail = [&] {
        if (error) *error = "ad settings: " + why;
        return false;
    };
    if (!Engine::Json::Parse(json, doc, &why)) return fail();
    if (!doc.is_object()) {
        why = "expected an object";
        return fail();
    }
    if (auto it = doc.find("networks"); it != doc.end()) {
        if (!it->is_object()) {
            why = "networks: expected an object";
            return fail();
        }
        // Indexing creates the entry before it is read, so "abc": {} still scripts unit abc, with
        // the defaults throughout.
        for (auto u = it->begin(); u != it->end(); ++u)
            if (!readUnit(u.value(), "networks." + u.key(), parsed.units[u.key()], why)) return fail();
    }
    if (auto it = doc.find("bids"); it != doc.end()) {
        if (!it->is_object()) {
            why = "bids: expected an object";
            return fail();
        }
        for (auto s = it->begin(); s != it->end(); ++s)
            if (!readBids(s.value(), "bids." + s.key(), parsed.bids[s.key()], why)) return fail();
    }
    out = std::move(parsed);
    return true;
}

void InstallLocalAdNetworks(const AdNetworkSettings& settings) {
    // A local service already registered is kept, along with its state and subscribers; one of
    // another type, or none, is replaced by a new local one.
    auto mediation = std::dynamic_pointer_cast<LocalMediationSdk>(Default::Get());
    if (!mediation) {
        mediation = std::make_shared<LocalMediationSdk>();
        Default::Set(mediation);
    }
    // Only the units named in the settings are scripted again; the others keep the scripts they
    // have. The bidder's slots below work the same way.
    for (auto& [unit, script] : settings.units) mediation->Script(unit, script);
    auto bidding = std::dynamic_pointer_cast<HeaderBidding::LocalHeaderBiddingSdk>(HeaderBidding::Default::Get());
    if (!bidding) {
        bidding = std::make_shared<HeaderBidding::LocalHeaderBiddingSdk>();
        HeaderBidding::Default::Set(bidding);
    }
    for (auto& [slot, answers] : settings.bids) bidding->Script(slot, answers);
}

}  // namespace Sdk::Mediation
