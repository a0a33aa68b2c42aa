#pragma once
// The interstitial rules of the ad module's Default context, in their fixed order. Each compares
// one value of the player's history (the tracking and ad-statistics records, the ad module's level
// state) with one remote-config value read when the rule runs.
#include <string>

namespace Zelto::Modules::Advertisement {

class InterstitialAdRule {
public:
    virtual ~InterstitialAdRule() = default;
    // True when the rule passes (both reasons cleared); false with a long debug reason and a short
    // reason for events and analytics.
    virtual bool CheckRule(std::string& rejectReasonDebug, std::string& rejectReason) = 0;
};

// 1. In the player's first session, enough seconds since the session started.
class SecondsBeforeFirstInterstitialFirstSession : public InterstitialAdRule {
public:
    bool CheckRule(std::string& rejectReasonDebug, std::string& rejectReason) override;
};

// 2. Enough seconds since the session started.
class SecondsBeforeFirstInterstitial : public InterstitialAdRule {
public:
    bool CheckRule(std::string& rejectReasonDebug, std::string& rejectReason) override;
};

// 3. Enough seconds since the last interstitial.
class SecondsNeededForNextInterstitial : public InterstitialAdRule {
public:
    bool CheckRule(std::string& rejectReasonDebug, std::string& rejectReason) override;
};

// 4. Today's interstitials (server day) below the daily maximum.
class MaxInterstitialsPerDay : public InterstitialAdRule {
public:
    bool CheckRule(std::string& rejectReasonDebug, std::string& rejectReason) override;
};

// 5. This session's interstitials below the session maximum.
class MaxInterstitialsPerSession : public InterstitialAdRule {
public:
    bool CheckRule(std::string& rejectReasonDebug, std::string& rejectReason) override;
};

// 6. Enough seconds (local clock) since the last failed level.
class DelaySecondsAfterLevelFail : public InterstitialAdRule {
public:
    bool CheckRule(std::string& rejectReasonDebug, std::string& rejectReason) override;
};

// 7. Enough distinct levels started.
class InterstitialAfterLevel : public InterstitialAdRule {
public:
    bool CheckRule(std::string& rejectReasonDebug, std::string& rejectReason) override;
};

// 8. Strictly more levels started since the last interstitial than the frequency.
class InterstitialAdFrequency : public InterstitialAdRule {
public:
    bool CheckRule(std::string& rejectReasonDebug, std::string& rejectReason) override;
};

// 9. No rewarded ad paid out in this level, when the remote switch asks for that.
class SkipAfterRewarded : public InterstitialAdRule {
public:
    bool CheckRule(std::string& rejectReasonDebug, std::string& rejectReason) override;
};

// 10. The last finished level's progress at least the threshold.
class SkipBelowProgress : public InterstitialAdRule {
public:
    bool CheckRule(std::string& rejectReasonDebug, std::string& rejectReason) override;
};

}  // namespace Zelto::Modules::Advertisement
