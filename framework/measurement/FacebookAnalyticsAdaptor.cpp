/*
 * Turns tracking calls into Facebook app events. The track methods build an event and pass it
 * through the send overloads to one queue, which either logs it with the service or keeps it,
 * depending on IsAdaptorReady. Readiness has two sources, the base class and a flag set on resume.
 */
#include "framework/measurement/FacebookAnalyticsAdaptor.h"

#include "sdk/facebook/FacebookSdk.h"

#include "engine/Debug.h"

namespace Zelto::Modules::Analytics {

using Adaptor = FacebookAnalyticsAdaptor;

bool Adaptor::IsAdaptorReady() { return AnalyticsAdaptor::IsAdaptorReady() || *readyOnResume; }

void Adaptor::send(std::string eventName) { send(EventArgs{std::move(eventName), std::nullopt, std::nullopt}); }

void Adaptor::send(std::string eventName, AppEventParameters parameters) {
    send(EventArgs{std::move(eventName), std::nullopt, std::move(parameters)});
}

void Adaptor::send(std::string eventName, float sumValue, AppEventParameters parameters) {
    send(EventArgs{std::move(eventName), sumValue, std::move(parameters)});
}

// The other overloads end here, so this is the single place where readiness is tested.
void Adaptor::send(EventArgs event) { _queuedEvents.SendOrKeep(IsAdaptorReady(), std::move(event), log); }

void Adaptor::log(const EventArgs& event) {
    Sdk::Facebook::Default::Get()->LogAppEvent(event.eventName, event.sumValue, event.parameters);
}

// Does not test readiness, so the caller must know that the service can take events.
void Adaptor::ClearQueue() { _queuedEvents.Flush(log); }

void Adaptor::OnPauseChanged(bool pauseStatus) {
    if (pauseStatus) return;
    auto facebook = Sdk::Facebook::Default::Get();
    if (facebook->IsInitialized()) {
        facebook->ActivateApp();
        *readyOnResume = true;
        return;
    }
    // The completion may run on the service's thread: it touches only the service and the flag.
    std::weak_ptr<Sdk::Facebook::IFacebookSdk> weak = facebook;
    // The completion captures no adaptor pointer: its own share of the flag keeps that valid if
    // the adaptor is destroyed first, and the weak pointer does not prolong the service's life.
    facebook->Init([weak, ready = readyOnResume] {
        auto service = weak.lock();
        if (!service) return;
        // The flag stays false here, so the next resume tries Init again.
        if (!service->IsInitialized()) {
            Engine::Debug::LogWarning("[FacebookAnalyticsAdaptor] Facebook did not initialize; its events wait.");
            return;
        }
        // Activation comes before the flag, so events let through by the flag follow it.
        service->ActivateApp();
        *ready = true;
    });
}

void Adaptor::TrackLevelComplete(const Texts& d) {
    if (d.empty()) {
        Engine::Debug::LogError(MalformedLine);
        return;
    }
    // The level serves as both sum and parameter: "12" gives sum 12 and fb_level "12". Text that
    // does not read as a number gives sum 1, with the text still sent as fb_level.
    send("fb_mobile_level_achieved", ReadFloat(d[0]).value_or(1), AppEventParameters{{"fb_level", d[0]}});
}

void Adaptor::TrackCustomEvent(const Texts& d) {
    AppEventParameters parameters;
    // The layout is a name followed by key and value pairs, so the size must be odd: 5 elements
    // give two pairs, 4 are malformed. The empty test must come first, since size() - 1 would wrap
    // around.
    bool ok = !d.empty() && (d.size() - 1) % 2 == 0;
    // A repeated key makes emplace report false, which rejects the whole event.
    for (size_t i = 1; ok && i + 1 < d.size(); i += 2) ok = parameters.emplace(d[i], d[i + 1]).second;
    if (!ok) {
        Engine::Debug::LogError(MalformedLine);
        return;
    }
    // A name alone is sent with no parameters rather than with an empty map.
    if (d.size() == 1) send(d[0]);
    else send(d[0], std::move(parameters));
}

void Adaptor::sendContentView(const char* description) {
    send("fb_mobile_content_view", 1, AppEventParameters{{"fb_description", description}});
}

// Sends two events per impression; network, placement, revenue and ad unit are not passed on.
void Adaptor::TrackRewardedAdImpression(const std::string&, const std::string&, const std::string&, double,
                                        const std::string&) {
    send("fb_mobile_achievement_unlocked", 1, AppEventParameters{{"fb_description", "RewardedAdImpression"}});
    sendContentView("RewardedAdImpression");
}

void Adaptor::TrackInterstitialAdImpression(const std::string&, const std::string&, const std::string&, double,
                                            const std::string&) {
    sendContentView("InterstitialAdImpression");
}

void Adaptor::TrackBannerAdImpression(const std::string&, const std::string&, double, const std::string&) {
    sendContentView("BannerAdImpression");
}

}  // namespace Zelto::Modules::Analytics
