#pragma once
// A scriptable ad provider, for tests: each kind becomes ready a set time after a load request (or
// never), and a shown ad ends, after its time on screen, as its script says: dismissed, rewarded,
// dismissed without reward, or failed. Times are real seconds, through the main-thread queue.
#include <memory>
#include <string>

#include "ads/AdController.h"

class ScriptedAdvert : public Halvo::Advert {
public:
    enum class Outcome { Dismiss, Reward, NoReward, Fail };

    struct Script {
        bool loaded = false;          // ready now
        double readyAfter = 0;        // seconds from a load request to ready; below 0: never
        Outcome outcome = Outcome::Dismiss;   // rewarded ads: Reward, NoReward or Fail
        double showSeconds = 1;       // on screen before the outcome
        std::string failReason = "scripted failure";
        int loads = 0;                // load requests seen
        int shows = 0;                // ads shown
        bool loading = false;
    };
    Script interstitial;
    Script rewarded{.outcome = Outcome::Reward};

    ScriptedAdvert();
    ~ScriptedAdvert() override;

    bool IsInterstitialLoaded() override { return interstitial.loaded; }
    bool IsRewardedLoaded() override { return rewarded.loaded; }
    void LoadInterstitial() override { load(interstitial); }
    void LoadRewarded() override { load(rewarded); }

protected:
    void ShowInterstitial() override;
    void ShowRewarded() override;

private:
    void load(Script& s);
    void after(double seconds, std::function<void()> fn);
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
