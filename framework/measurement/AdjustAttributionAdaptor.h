#pragma once
// The attribution adaptor of the attribution service: starts the service, reports ad revenue
// and three kinds of events (the level-20 milestone, ad impressions, the consent and tracking
// prompt results), and hands the service's attribution id to the ad module once it is known.
#include "framework/core/modules/gameevent/GameEvent.h"
#include "framework/measurement/AttributionAdaptor.h"

#include "sdk/attribution/Adjust.h"
#include "sdk/mediation/ImpressionData.h"

#include "engine/Json.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zelto::Modules::Attribution {

// The app secret of the service: an id and four info numbers. It is configuration kept outside
// the program (a local settings file) and is never logged.
struct AdjustAppSecret {
    int64_t appSecretID = 0, appSecretInfo1 = 0, appSecretInfo2 = 0, appSecretInfo3 = 0, appSecretInfo4 = 0;
};
JSON_RECORD(AdjustAppSecret, appSecretID, appSecretInfo1, appSecretInfo2, appSecretInfo3, appSecretInfo4)

class AdjustAttributionAdaptor : public AttributionAdaptor {
public:
    // The callback object the service's callbacks are delivered through.
    static constexpr const char* CallbackObjectName = "Adjust";

    // Set in the editor (the game's settings file).
    bool eventBuffering = false;
    bool sendInBackground = false;
    bool launchDeferredDeeplink = true;
    std::string appToken = "{Your App Token}";
    Sdk::Attribution::AdjustLogLevel logLevel = Sdk::Attribution::AdjustLogLevel::Info;
    Sdk::Attribution::AdjustEnvironment environment = Sdk::Attribution::AdjustEnvironment::Sandbox;
    // From the local settings file; none: the service starts without a secret.
    std::optional<AdjustAppSecret> appSecret;

    bool IsAdapterReady() override { return initialized; }
    // Starts the service and subscribes the impression, ad and level handlers; ready from here.
    void Initialize() override;
    // Starts the attribution-id routine on the root object and subscribes the prompt handlers.
    void OnModulesLoaded() override;
    void OnPauseChanged(bool pauseStatus) override;

    // The latest attribution the service reported; none until it reports one.
    const std::optional<Sdk::Attribution::AdjustAttribution>& Attribution() const { return attr; }

private:
    void subscribeAdImpressions();
    void dispatchAttributionId(const std::string& adid);
    void track(const std::string& token, std::vector<std::pair<std::string, std::string>> parameters = {});

    void OnLevelPassed(const GameEvent::GameEventData& data);
    void OnInterstitialImpression(const std::string& context, const std::string& adNetwork,
                                  const std::string& placementId, double revenue, const std::string& adUnitID,
                                  int priority);
    void OnRewardedImpression(const std::string& rewardType, const std::string& adNetwork,
                              const std::string& placementId, double revenue, const std::string& adUnitID,
                              int priority);
    void OnImpressionData(const std::string& adUnitId, const Sdk::Mediation::ImpressionData& impressionData);
    void OnPrePermissionResult(const GameEvent::GameEventData& data);
    void OnTrackingPromptResult(const GameEvent::GameEventData& data);

    std::optional<Sdk::Attribution::AdjustAttribution> attr;
    bool initialized = false;
    std::shared_ptr<Sdk::Attribution::IAdjust> adjust;
};

}  // namespace Zelto::Modules::Attribution
