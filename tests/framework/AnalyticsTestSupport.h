/*
 * Gives analytics tests a start-up step they finish by hand and an adaptor that turns the calls it
 * receives into lines of text. An override hands its operation name and arguments to record, which
 * picks a Show overload for each argument, joins the texts and appends the line to a list guarded
 * by a mutex. A test compares the copy it gets from Calls with the lines it expects and uses Clear
 * between phases. ExpectEachLogsOnce does not need the recorder: it drives an adaptor of any type
 * through a list of calls and counts log lines.
 */
#pragma once
#include "framework/core/SDKInitializationStep.h"
#include "framework/core/ZeltoExtensions.h"
#include "framework/measurement/AnalyticsAdaptor.h"

#include "engine/Debug.h"

#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace FrameworkTest {

// A start-up step that the test finishes.
struct ManualStep : Zelto::Common::SDKInitializationStep {
    using SDKInitializationStep::SDKInitializationStep;
    // Lets the test choose the moment at which whatever waits for this step may go on. The effect
    // need not be visible on return: the fan-out test runs two frames after finishing its steps
    // before it looks at the services.
    void Finish() { FinalizeStep(); }
};

// An analytics adaptor that records every call as "Operation(arguments)": texts as they are,
// arrays as [a, b], pairs as {k: v}, flags as True or False, revenues in fixed point. Calls may
// come from any thread.
class RecordingAdaptor : public Zelto::Modules::Analytics::AnalyticsAdaptor {
public:
    using Texts = Zelto::Modules::Analytics::Texts;
    using TextPairs = Zelto::Modules::Analytics::TextPairs;
    using AdType = Zelto::Modules::Analytics::AdType;
    using Reason = Zelto::Modules::Consent::ConsentChangeReason;
    using Applicability = Zelto::Modules::Consent::ConsentApplicability;

    // name is inherited, so it cannot stand in the initializer list and is assigned in the body.
    explicit RecordingAdaptor(std::string assetName = "RecordingAdaptor") { name = std::move(assetName); }

    // The copy is made while the lock is held, so a test can walk the result while other threads
    // go on recording. It is a snapshot: later calls do not appear in it.
    std::vector<std::string> Calls() const {
        std::lock_guard lock(mu);
        return calls;
    }
    // A call on another thread that is still formatting its arguments appends its line after the
    // clear, so let such threads finish before starting a new phase.
    void Clear() {
        std::lock_guard lock(mu);
        calls.clear();
    }

    // The overrides pass their arguments on in parameter order, so an expected line can be written
    // from the signature: SetUserId with "u1" gives "SetUserId(u1)". The operation text is typed
    // by hand and has to follow when a method is renamed.
    void SetUserId(const std::string& id) override { record("SetUserId", id); }
    // Records the request and leaves the recorded lines alone; emptying those is the job of Clear.
    void ClearQueue() override { record("ClearQueue"); }
    void OnPauseChanged(bool pause) override { record("OnPauseChanged", pause); }
    // The base version runs first, so its own handling of consent still takes place. The other
    // overrides replace the base behaviour and only record.
    void SetConsent(bool on) override {
        AnalyticsAdaptor::SetConsent(on);
        record("SetConsent", on);
    }
    void TrackLevelStart(const Texts& d) override { record("TrackLevelStart", d); }
    void TrackLevelComplete(const Texts& d) override { record("TrackLevelComplete", d); }
    void TrackLevelFail(const Texts& d) override { record("TrackLevelFail", d); }
    void TrackCustomEvent(const Texts& d) override { record("TrackCustomEvent", d); }
    void TrackLevelProgress(const Texts& d) override { record("TrackLevelProgress", d); }
    void TrackLevelResumed(const Texts& d) override { record("TrackLevelResumed", d); }
    void TrackResourceProgression(int32_t amount) override { record("TrackResourceProgression", amount); }
    void TrackResourceAd(int32_t amount) override { record("TrackResourceAd", amount); }
    void TrackRewardedAdTrigger(const std::string& t, const std::string& u) override {
        record("TrackRewardedAdTrigger", t, u);
    }
    // r is a double and takes the fixed-point overload of Show; the texts around it appear
    // unchanged.
    void TrackRewardedAdImpression(const std::string& t, const std::string& n, const std::string& p, double r,
                                   const std::string& u) override {
        record("TrackRewardedAdImpression", t, n, p, r, u);
    }
    void TrackRewardedAdClick(const std::string& t, const std::string& u) override {
        record("TrackRewardedAdClick", t, u);
    }
    void TrackRewardedAdDismiss(const std::string& t, const std::string& u) override {
        record("TrackRewardedAdDismiss", t, u);
    }
    void TrackRewardedAdReward(const std::string& t, const std::string& u) override {
        record("TrackRewardedAdReward", t, u);
    }
    void TrackRewardedAdRequested(const std::string& u, const std::string& k) override {
        record("TrackRewardedAdRequested", u, k);
    }
    void TrackRewardedAdLoaded(const std::string& u) override { record("TrackRewardedAdLoaded", u); }
    void TrackRewardedAdFailed(const std::string& u, const std::string& r) override {
        record("TrackRewardedAdFailed", u, r);
    }
    void TrackInterstitialAdTrigger(const std::string& c, const std::string& u) override {
        record("TrackInterstitialAdTrigger", c, u);
    }
    void TrackInterstitialAdRejected(const std::string& c, const std::string& u, const std::string& r) override {
        record("TrackInterstitialAdRejected", c, u, r);
    }
    void TrackInterstitialAdImpression(const std::string& c, const std::string& n, const std::string& p, double r,
                                       const std::string& u) override {
        record("TrackInterstitialAdImpression", c, n, p, r, u);
    }
    void TrackInterstitialAdClick(const std::string& c, const std::string& u) override {
        record("TrackInterstitialAdClick", c, u);
    }
    void TrackInterstitialAdDismiss(const std::string& c, const std::string& u) override {
        record("TrackInterstitialAdDismiss", c, u);
    }
    void TrackInterstitialAdRequested(const std::string& c, const std::string& u, const std::string& k) override {
        record("TrackInterstitialAdRequested", c, u, k);
    }
    void TrackInterstitialAdLoaded(const std::string& c, const std::string& u) override {
        record("TrackInterstitialAdLoaded", c, u);
    }
    void TrackInterstitialAdFailed(const std::string& c, const std::string& u, const std::string& r) override {
        record("TrackInterstitialAdFailed", c, u, r);
    }
    void TrackSettingsVibrationClick(const Texts& d) override { record("TrackSettingsVibrationClick", d); }
    void TrackSettingsSoundClick(const Texts& d) override { record("TrackSettingsSoundClick", d); }
    void TrackSettingsGDPRClick(const Texts& d) override { record("TrackSettingsGDPRClick", d); }
    void TrackBannerAdImpression(const std::string& n, const std::string& p, double r, const std::string& u) override {
        record("TrackBannerAdImpression", n, p, r, u);
    }
    // a is shown as a word, not a digit: "b1", true and "k" give "TrackBannerRequested(b1, True,
    // k)".
    void TrackBannerRequested(const std::string& u, bool a, const std::string& k) override {
        record("TrackBannerRequested", u, a, k);
    }
    void TrackBannerLoaded(const std::string& u, bool a) override { record("TrackBannerLoaded", u, a); }
    void TrackBannerFailed(const std::string& u, const std::string& r, bool a) override {
        record("TrackBannerFailed", u, r, a);
    }
    void TrackBannerClick(const std::string& u) override { record("TrackBannerClick", u); }
    void TrackAdRequestTimeout(AdType type) override { record("TrackAdRequestTimeout", type); }
    void TrackSessionStart(const std::string& v, const std::string& id, const std::string& t, const std::string& f,
                           const std::string& n) override {
        record("TrackSessionStart", v, id, t, f, n);
    }
    void TrackSessionEnd(const std::string& v, const std::string& id, const std::string& t, const std::string& d,
                         const std::string& n) override {
        record("TrackSessionEnd", v, id, t, d, n);
    }
    void TrackSessionContinue(const std::string& v, const std::string& id, const std::string& t, const std::string& d,
                              const std::string& f, const std::string& n) override {
        record("TrackSessionContinue", v, id, t, d, f, n);
    }
    void TrackSessionPause(const std::string& v, const std::string& id, const std::string& t, const std::string& d,
                           const std::string& n) override {
        record("TrackSessionPause", v, id, t, d, n);
    }
    void TrackConsentStatusChange(Reason r, Applicability a, bool analytics, bool ads) override {
        record("TrackConsentStatusChange", r, a, analytics, ads);
    }
    void TrackConsentPopupOpen(const std::string& r) override { record("TrackConsentPopupOpen", r); }
    void TrackHardcoreUserModel(const std::string& p, const TextPairs& f) override {
        record("TrackHardcoreUserModel", p, f);
    }
    void TrackHighValueUserModel(const std::string& p, const TextPairs& f) override {
        record("TrackHighValueUserModel", p, f);
    }
    void TrackAdChurnModel(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                           const std::string& e, const std::string& f) override {
        record("TrackAdChurnModel", a, b, c, d, e, f);
    }
    void TrackAdChurnSegments(const std::string& a, const std::string& b, const std::string& c,
                              const std::string& d) override {
        record("TrackAdChurnSegments", a, b, c, d);
    }
    void TrackSessionStateUpdate(const Texts& d) override { record("TrackSessionStateUpdate", d); }
    void TrackLevelStateUpdate(const Texts& d) override { record("TrackLevelStateUpdate", d); }
    void TrackSignUp(const std::string& v, const std::string& m) override { record("TrackSignUp", v, m); }
    void TrackIDFAResponse(const std::string& id, const std::string& t, const std::string& e) override {
        record("TrackIDFAResponse", id, t, e);
    }
    void TrackZeltoConsentPopupOpened(const Texts& d) override { record("TrackZeltoConsentPopupOpened", d); }
    void TrackZeltoConsentPopupResult(const Texts& d) override { record("TrackZeltoConsentPopupResult", d); }
    // Without arguments the parentheses stay, so the expected line is "TrackATTPopupOpened()".
    void TrackATTPopupOpened() override { record("TrackATTPopupOpened"); }
    void TrackATTPopupResult(const Texts& d) override { record("TrackATTPopupResult", d); }
    void TrackATTBypassResult(const Texts& d) override { record("TrackATTBypassResult", d); }
    void TrackFakeNativeConsentPopupOpened() override { record("TrackFakeNativeConsentPopupOpened"); }
    void TrackFakeNativeConsentPopupResult(const Texts& d) override { record("TrackFakeNativeConsentPopupResult", d); }
    void TrackRemoteConfigValues(const Texts& d) override { record("TrackRemoteConfigValues", d); }
    void TrackExternalEvent(const Texts& d) override { record("TrackExternalEvent", d); }

    // record deduces the arguments' own types, so overload resolution sees them unconverted. A
    // string literal handed straight to record would pick the bool overload, because a pointer
    // converts to bool in preference to std::string; pass std::string objects, as the overrides
    // do.
    static std::string Show(const std::string& s) { return s; }
    static std::string Show(bool b) { return Zelto::Common::ZeltoExtensions::BoolText(b); }
    static std::string Show(int32_t n) { return std::to_string(n); }
    static std::string Show(double d) { return Zelto::Common::ZeltoExtensions::ToInvariantFixedPointString(d); }
    static std::string Show(AdType t) { return Zelto::Common::Classes::ML::Name(t); }
    static std::string Show(Reason r) { return Zelto::Modules::Consent::ToString(r); }
    static std::string Show(Applicability a) { return Zelto::Modules::Consent::ToString(a); }
    // {"a", "b"} becomes "[a, b]" and an empty list "[]". Nothing is escaped, so the single text
    // "a, b" gives the same result as the two texts; avoid commas in test data where that
    // difference matters.
    static std::string Show(const Texts& t) {
        std::string out;
        for (size_t i = 0; i < t.size(); ++i) out += (i ? ", " : "") + t[i];
        return "[" + out + "]";
    }
    // Pairs keep the order in which they were passed: {"k", "1"} and {"j", "2"} give "{k: 1, j:
    // 2}", and no pairs give "{}".
    static std::string Show(const TextPairs& pairs) {
        std::string out;
        for (size_t i = 0; i < pairs.size(); ++i) out += (i ? ", " : "") + pairs[i].first + ": " + pairs[i].second;
        return "{" + out + "}";
    }

private:
    // Takes any number of arguments, provided each type has a matching Show overload; a new
    // parameter type in the adaptor interface needs one as well.
    template <class... A>
    void record(const char* operation, const A&... arguments) {
        // The comma fold below extends this from left to right, one argument at a time: "b1" and
        // true build "b1" and then "b1, True".
        std::string args;
        // Keeps the separator away from the first argument. With no arguments the fold is empty,
        // and the cast to void keeps the variable from counting as unused.
        bool first = true;
        ((args += (first ? "" : ", ") + Show(arguments), first = false), ...);
        (void)first;
        // The formatting above touches only locals and arguments, so the lock covers the append
        // alone. Lines from several threads stand in the order in which they got the lock, not the
        // order in which the calls began.
        std::lock_guard lock(mu);
        calls.push_back(std::string(operation) + "(" + args + ")");
    }

    // Mutable so that the const Calls can lock it.
    mutable std::mutex mu;
    // Read and changed only with mu held.
    std::vector<std::string> calls;
};

// Runs each call on the adaptor; each must log `line` exactly once.
template <class Adaptor>
void ExpectEachLogsOnce(Adaptor& adaptor, const std::vector<std::function<void(Adaptor&)>>& calls,
                        Engine::LogCapture& log, const std::string& line) {
    for (size_t i = 0; i < calls.size(); ++i) {
        // Names the index of the failing call, since the calls are plain functions without a text
        // of their own.
        SCOPED_TRACE(i);
        // Without this, lines of earlier calls would add to the count of the current one.
        log.Clear();
        calls[i](adaptor);
        // A failure does not end the loop, so one run reports every call that logs too often or
        // not at all.
        EXPECT_EQ(log.Count(line), 1);
    }
}

}  // namespace FrameworkTest
