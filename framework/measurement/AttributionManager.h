#pragma once
// The attribution module ("attribution-module"): starts the configured attribution adaptors in
// Initialize (attribution switched on), tells them when its start-up step has finished, passes
// consent and pause to them, and relays impression-level ad revenue data to its listeners. With
// attribution switched off it starts no adaptor and never completes.
#include "framework/core/ModuleBase.h"
#include "framework/core/modules/attribution/IAttributionManager.h"

#include <memory>
#include <string_view>

namespace Zelto::Modules::Attribution {

class AttributionManager : public Common::StepBoundModule<IAttributionManager, IAttributionSettings> {
public:
    static constexpr const char* ModuleKey = Common::ModuleKeys::Attribution;
    enum class SupportedContextKeys { Base = 0 };
    static bool IsValidContext(std::string_view contextKey) { return contextKey == "Base"; }
    static bool IsCurrentContext(std::string_view contextKey) { return contextKey == "Base"; }

    AttributionManager() : StepBoundModule(ModuleKey) {}

    // The settings must be AttributionSettings (else std::bad_cast).
    void Initialize(std::shared_ptr<IAttributionSettings> settings) override;
    void OnPauseChanged(bool pause) override;

    ImpressionDataEvent::Handle SubscribeImpressionDataEvent(ImpressionDataEventCallback callback) override;
    void UnsubscribeImpressionDataEvent(ImpressionDataEvent::Handle handle) override;
    void DispatchImpressionDataEvent(const std::string& adUnitId, const Sdk::Mediation::ImpressionData& data) override;
    void SetConsent(bool isConsentGranted) override;

    // True with attribution switched off; otherwise whether every adaptor is ready (none: true).
    bool IsAdaptersReady();

protected:
    void OnStepFinished() override;  // the adaptors' OnModulesLoaded, then complete

private:
    static bool attributionEnabled();

    ImpressionDataEvent impressionDataEvent;
};

}  // namespace Zelto::Modules::Attribution
