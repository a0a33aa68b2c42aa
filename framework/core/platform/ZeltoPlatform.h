#pragma once
#include "framework/core/platform/ConcurrentEvent.h"
#include "framework/core/platform/PlatformRecords.h"
#include "framework/core/platform/ZeltoPlatformClient.h"
#include "framework/core/platform/ZeltoPlatformSettings.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>

namespace Zelto::Common {
class ZeltoMainThreadRunner;
}

namespace ZeltoExternals {

using PendingEventSet = std::unordered_set<Oskel::AnalyticsEvent, AnalyticsEventHash>;

// The framework's side of the platform service. Logs the device in whenever consent is applied,
// retrying with a growing delay; keeps the login and consent records and every analytics event
// the service has not confirmed yet (also across restarts, under "zelto_event_" + replay id);
// hands work arriving on the client's threads to the main thread through its own main-thread
// object. Main thread unless noted.
class ZeltoPlatform {
public:
    static constexpr const char* ZeltoEventPPKey = "zelto_event";

    // Once per run; a second call returns at once. Without `settingsOverride` the settings come
    // from the resource text "ZeltoPlatformSettings".
    static void Initialize(std::optional<AppProperties> appProperties, SessionPropertyDelegate sessionPropertyFetcher,
                           std::optional<ZeltoPlatformSettings> settingsOverride = std::nullopt);
    static void UpdateUserConsent(bool adConsent, bool analyticsConsent);
    static void TrackAnalyticsEvent(const std::string& eventName,
                                    const std::optional<std::map<std::string, std::string>>& parameters);
    static void RunFromMainThread(std::function<void()> callback);  // any thread

    static bool IsInitialized();
    static bool PendingLogin();  // any thread
    static bool LoggedIn();      // any thread
    // A copy of the login record (any thread; the client's thread updates it).
    static ::ZeltoExternals::UserLoginData UserLoginData();
    static ::ZeltoExternals::UserConsentData& UserConsentData();
    static ::ZeltoExternals::ZeltoEventLookup& ZeltoEventLookupData();
    static void LoadConsent();
    static void SaveUserConsentData();
    static PendingEventSet PendingAnalyticsEvents();  // a copy; any thread
    static std::string ZeltoSDKVersion();
    static int BuildNumber();
    static int64_t AppInstallationTime();
    static float LoginDelayTimer();  // 2^attempts s, at most 64
    static std::string PlatformApiKey();
    static Zelto::Common::ZeltoMainThreadRunner* MainThreadObject();

    // Listener lists; add and remove from any thread.
    static ConcurrentEvent<const Oskel::AnalyticsEvent&>& AnalyticsEventRequested();
    static ConcurrentEvent<>& ZeltoPlatformInitialized();  // after each successful login, main thread
    static ConcurrentEvent<const std::string&, bool, const std::string&>& IDFAResponseReceived();

    // Closes the client and forgets everything: the facade as at process start.
    static void Reset();
};

}  // namespace ZeltoExternals
