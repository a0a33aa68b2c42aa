#pragma once
#include <cstdint>
#include <string>

// The remote-config view of the interstitial rules' values.
namespace Zelto::Modules::Advertisement {

// Stateless: every property reads its key through the root object's remote-config module when it
// is read, so a rule sees the current value and the ML override set selected at that moment. A key
// the module does not declare (or no module) gives the type's default.
class AdRuleConfiguration {
public:
    int32_t MaxInterstitialsPerSession() const { return readInt("maxInterstitialPerSession"); }
    int32_t InterstitialAfterLevel() const { return readInt("interstitialAfterLevel"); }
    int32_t InterstitialAdFrequency() const { return readInt("interstitialAdFrequency"); }
    float SkipInterstitialBelowProgress() const { return readFloat("skipInterstitialBelowProgress"); }
    bool SkipAfterRewarded() const { return readBool("skipAfterRewarded"); }
    int32_t SecondsBeforeFirstInterstitialInFirstSession() const {
        return readInt("secondsBeforeFirstInterstitialFirstSession");
    }
    int32_t SecondsBeforeFirstInterstitial() const { return readInt("secondsBeforeFirstInterstitial"); }
    int32_t MaxInterstitialsPerDay() const { return readInt("maxInterstitialsPerDay"); }
    int32_t SecondsNeededForNextInterstitial() const { return readInt("secondsNeededForNextInterstitial"); }
    // Banner settings, read once by the ad module to configure its provider.
    float BannerRefreshInterval() const { return readFloat("bannerRefreshInterval"); }
    bool UseAutoRefresh() const { return readBool("useBannerAutorefresh"); }
    float DelaySecondsAfterLevelFail() const { return readFloat("delaySecondsAfterLevelFail"); }

private:
    static int32_t readInt(const std::string& key);
    static float readFloat(const std::string& key);
    static bool readBool(const std::string& key);
};

}  // namespace Zelto::Modules::Advertisement
