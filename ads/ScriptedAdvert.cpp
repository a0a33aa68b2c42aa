/*
 * Plays ads from a script instead of an ad service, and reads that script from JSON.
 * ParseAdsSettings checks the text and Apply copies each kind into its Script. From there load
 * marks a kind ready after a delay, a show uses it up and covers the screen, and a timer removes
 * the cover and reports the scripted outcome to the base class, which runs the caller's callbacks.
 * The delays go through after(), which drops a call once the provider is gone.
 */
#include "ads/ScriptedAdvert.h"

#include "shell/kit/UiBuilder.h"

#include "engine/MainThreadQueue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace {
constexpr int StandInSorting = 500;  // above every canvas of the game

// Gives nullopt for a name that does not fit the kind: "reward" is known for rewarded ads but not
// for interstitials, while "fail" fits both.
std::optional<ScriptedAdvert::Outcome> OutcomeOf(const std::string& name, bool rewarded) {
    using O = ScriptedAdvert::Outcome;
    if (name == "fail") return O::Fail;
    if (!rewarded) return name == "dismiss" ? std::optional(O::Dismiss) : std::nullopt;
    if (name == "reward") return O::Reward;
    if (name == "noReward") return O::NoReward;
    return std::nullopt;
}

void Apply(const AdKindSettings& from, ScriptedAdvert::Script& to, bool rewarded) {
    // A missing readyAfter becomes -1, which load() takes as never ready.
    to.readyAfter = from.readyAfter.value_or(-1);
    // Needs an outcome name that ParseAdsSettings has accepted, since the optional is dereferenced
    // without a test.
    to.outcome = *OutcomeOf(from.outcome, rewarded);
    to.showSeconds = from.showSeconds;
    to.failReason = from.failReason;
}
}  // namespace

bool ParseAdsSettings(const std::string& json, AdsSettings& out, std::string* error) {
    // Filled first and moved into out only at the end, so a failed parse leaves out as it was.
    AdsSettings parsed;
    std::string why;
    if (!Engine::Json::FromJson(json, parsed, &why)) {
        if (error) *error = "ad settings: " + why;
        return false;
    }
    // Parsed a second time as a plain document to check the key names: {"interstitial":
    // {"readyafter": 2}} fails with "ad settings: interstitial.readyafter: unknown setting".
    Engine::Json::Value doc;
    Engine::Json::Parse(json, doc);
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        bool kind = key == "interstitial" || key == "rewarded";
        if (!kind && key != "networks" && key != "bids") {
            if (error) *error = "ad settings: " + key + ": unknown setting";
            return false;
        }
        // A file with only "networks" or "bids" leaves this false.
        parsed.scriptsAdvert = parsed.scriptsAdvert || kind;
        if (!kind) continue;
        for (auto m = it->begin(); m != it->end(); ++m)
            if (m.key() != "readyAfter" && m.key() != "outcome" && m.key() != "showSeconds" &&
                m.key() != "failReason") {
                if (error) *error = "ad settings: " + key + "." + m.key() + ": unknown setting";
                return false;
            }
    }
    // Reads the same text for "networks" and "bids", whose contents the loop above passes over.
    if (!Sdk::Mediation::ParseAdNetworkSettings(json, parsed.networks, error)) return false;
    struct Kind {
        const char* name;
        const AdKindSettings& s;
        bool rewarded;
        const char* known;
    };
    // Both kinds are checked even when the file leaves them out; the defaults "dismiss" and
    // "reward" pass.
    for (const Kind& k : {Kind{"interstitial", parsed.interstitial, false, "dismiss or fail"},
                          Kind{"rewarded", parsed.rewarded, true, "reward, noReward or fail"}}) {
        if (!OutcomeOf(k.s.outcome, k.rewarded)) {
            if (error)
                *error =
                    std::string("ad settings: unknown ") + k.name + " outcome '" + k.s.outcome + "' (" + k.known + ")";
            return false;
        }
        // 0 is allowed for both times. Never ready is written by leaving readyAfter out; a -1 in
        // the file is refused.
        if (k.s.showSeconds < 0 || (k.s.readyAfter && *k.s.readyAfter < 0)) {
            if (error) *error = std::string("ad settings: ") + k.name + " times are seconds from 0 on";
            return false;
        }
    }
    out = std::move(parsed);
    return true;
}

void ScriptedAdvert::Apply(const AdsSettings& settings) {
    ::Apply(settings.interstitial, interstitial, false);
    ::Apply(settings.rewarded, rewarded, true);
}

void ScriptedAdvert::standIn(bool on, const char* kind) {
    if (!on) {
        if (auto* p = panel.get()) Engine::Destroy(p);
        panel = {};
        return;
    }
    if (panel) return;
    auto* canvas = Engine::CreateCanvas("AdCanvas", StandInSorting);
    // A scene load while the ad is up must not take the cover away.
    Engine::DontDestroyOnLoad(canvas);
    auto* backdrop = UiBuilder::Panel("StandInAd", canvas, Engine::Color::Black());
    UiBuilder::Label("AdTitle", backdrop->gameObject(),
                     {.text = "ADVERT", .position = {0, 80}, .size = {900, 160}, .fontSize = 120});
    UiBuilder::Label("AdKind", backdrop->gameObject(),
                     {.text = kind, .position = {0, -80}, .size = {900, 80}, .fontSize = 48});
    // Holds the canvas, not the backdrop, so that destroying it removes the whole cover.
    panel = canvas;
}

ScriptedAdvert::~ScriptedAdvert() { *alive = false; }

// The queued calls capture this or a Script inside it, so they must not run after destruction. By
// then the weak token has expired or its flag is false, and fn is skipped.
void ScriptedAdvert::after(double seconds, std::function<void()> fn) {
    std::weak_ptr<bool> token = alive;
    Engine::MainThreadQueue::Main().Post(
        [token, fn = std::move(fn)] {
            if (auto t = token.lock(); t && *t) fn();
        },
        seconds, true);
}

void ScriptedAdvert::load(Script& s) {
    // Counts requests that are then ignored too. With readyAfter 2, a second call one second after
    // the first makes loads 2 but starts no new timer, and the ad is ready at 2 s.
    s.loads++;
    if (s.loaded || s.loading || s.readyAfter < 0) return;
    s.loading = true;
    after(s.readyAfter, [&s] {
        s.loading = false;
        s.loaded = true;
    });
}

void ScriptedAdvert::ShowInterstitial(std::function<void()> success) {
    Halvo::Advert::ShowInterstitial(std::move(success));
    showInterstitial();
}

void ScriptedAdvert::ShowInterstitial() {
    // Drops a completion left from an earlier show, which this ad's dismissal would otherwise run.
    OnInterShown = nullptr;
    showInterstitial();
}

void ScriptedAdvert::showInterstitial() {
    if (!interstitial.loaded) {
        InterstitialRefused("no interstitial loaded");
        return;
    }
    // A shown ad is used up, so the next show needs a new load.
    interstitial.loaded = false;
    interstitial.shows++;
    standIn(true, "INTERSTITIAL");
    after(interstitial.showSeconds, [this] {
        // The cover goes before the report: a callback that shows another ad would otherwise find
        // the old panel, add none of its own, and then lose it.
        standIn(false, "");
        // The outcome is read when the ad ends, so a script changed while it is on screen still
        // applies; showSeconds was fixed at the start.
        if (interstitial.outcome == Outcome::Fail) InterstitialRefused(interstitial.failReason);
        else InterstitialDismissed();
    });
}

void ScriptedAdvert::ShowRewarded() {
    // Does not test loaded itself; ShowRewardedVideo does that before it calls this.
    rewarded.loaded = false;
    rewarded.shows++;
    RewardedImpression("Scripted");
    standIn(true, "REWARDED");
    after(rewarded.showSeconds, [this] {
        standIn(false, "");
        switch (rewarded.outcome) {
            // Only records the failure; the caller's fail runs from RewardedEnded below.
            case Outcome::Fail: OnVideoRequestFail(rewarded.failReason); break;
            case Outcome::Reward: RewardGranted(); break;
            // NoReward lands here: no event is recorded, and RewardedEnded runs fail because
            // nothing was granted.
            default: break;
        }
        RewardedEnded();
    });
}
