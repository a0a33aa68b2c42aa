#include "ads/ScriptedAdvert.h"

#include "engine/MainThreadQueue.h"

ScriptedAdvert::ScriptedAdvert() = default;

ScriptedAdvert::~ScriptedAdvert() { *alive = false; }

void ScriptedAdvert::after(double seconds, std::function<void()> fn) {
    std::weak_ptr<bool> token = alive;
    Engine::MainThreadQueue::Main().Post(
        [token, fn = std::move(fn)] {
            if (auto t = token.lock(); t && *t) fn();
        },
        seconds, true);
}

void ScriptedAdvert::load(Script& s) {
    s.loads++;
    if (s.loaded || s.loading || s.readyAfter < 0) return;
    s.loading = true;
    after(s.readyAfter, [&s] {
        s.loading = false;
        s.loaded = true;
    });
}

void ScriptedAdvert::ShowInterstitial() {
    if (!interstitial.loaded) {
        OnInterstitialFailed("no interstitial loaded");
        return;
    }
    interstitial.loaded = false;
    interstitial.shows++;
    after(interstitial.showSeconds, [this] {
        if (interstitial.outcome == Outcome::Fail) OnInterstitialFailed(interstitial.failReason);
        else OnInterstitialDismissed();
    });
}

void ScriptedAdvert::ShowRewarded() {
    rewarded.loaded = false;
    rewarded.shows++;
    after(rewarded.showSeconds, [this] {
        switch (rewarded.outcome) {
            case Outcome::Fail: OnRewardedFailed(rewarded.failReason); return;
            case Outcome::Reward: OnRewardGranted(); break;
            default: break;
        }
        OnRewardedDismissed();
    });
}
