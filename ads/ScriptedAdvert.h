#pragma once
// A scriptable ad provider, for tests and the program's `--ads FILE`: each kind becomes ready a set
// time after a load request (or never), and a shown ad ends, after its time on screen, as its script
// says: dismissed, rewarded, dismissed without reward, or failed. While one is on screen a plain
// full-screen stand-in panel ("AdCanvas/StandInAd", "ADVERT") covers the game. Times are real
// seconds, through the main-thread queue.
#include "ads/AdController.h"

#include "sdk/mediation/AdNetworkSettings.h"

#include "engine/Json.h"
#include "engine/Object.h"

#include <memory>
#include <optional>
#include <string>

// One kind's script as a settings file gives it.
struct AdKindSettings {
    std::optional<double> readyAfter = std::nullopt;  // seconds from a load request to ready; none: never
    std::string outcome;                              // "dismiss" (interstitials), "reward", "noReward", "fail"
    double showSeconds = 3;                           // on screen before the outcome
    std::string failReason = "scripted failure";
};
JSON_RECORD(AdKindSettings, readyAfter, outcome, showSeconds, failReason)

// The `--ads` file: the scripted provider's two kinds and the local ad networks' scripts
// (Sdk::Mediation::AdNetworkSettings: "networks" and "bids").
struct AdsSettings {
    AdKindSettings interstitial{.outcome = "dismiss"};
    AdKindSettings rewarded{.outcome = "reward"};
    bool scriptsAdvert = false;  // the file names "interstitial" or "rewarded"
    Sdk::Mediation::AdNetworkSettings networks;
};
JSON_RECORD(AdsSettings, interstitial, rewarded)

// Reads `--ads` settings; false with the reason for text that is not them, an unknown setting or
// an unknown outcome.
bool ParseAdsSettings(const std::string& json, AdsSettings& out, std::string* error);

class ScriptedAdvert : public Halvo::Advert {
public:
    enum class Outcome { Dismiss, Reward, NoReward, Fail };

    struct Script {
        bool loaded = false;                 // ready now
        double readyAfter = 0;               // seconds from a load request to ready; below 0: never
        Outcome outcome = Outcome::Dismiss;  // rewarded ads: Reward, NoReward or Fail
        double showSeconds = 1;              // on screen before the outcome
        std::string failReason = "scripted failure";
        int loads = 0;  // load requests seen
        int shows = 0;  // ads shown
        bool loading = false;
    };
    Script interstitial;
    Script rewarded{.outcome = Outcome::Reward};

    void Apply(const AdsSettings& settings);
    ~ScriptedAdvert() override;

    using Halvo::Advert::ShowBanner;
    bool IsInterstitialLoaded() override { return interstitial.loaded; }
    bool IsRewardedLoaded() override { return rewarded.loaded; }
    bool IsRewardedLoaded(const std::string&) override { return rewarded.loaded; }
    void LoadInterstitial() override { load(interstitial); }
    void LoadRewarded() override { load(rewarded); }
    void LoadRewarded(const std::string&) override { load(rewarded); }
    void ShowInterstitial() override;
    void ShowInterstitial(std::function<void()> success) override;
    void ShowRewarded() override;
    void ShowRewarded(const std::string&) override { ShowRewarded(); }

private:
    void showInterstitial();
    void load(Script& s);
    void after(double seconds, std::function<void()> fn);
    void standIn(bool on, const char* kind);
    Engine::Ref<Engine::GameObject> panel;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
