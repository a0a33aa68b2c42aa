#pragma once
#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"
#include "framework/core/platform/ConcurrentEvent.h"
#include "framework/measurement/AttributionSettings.h"

#include "sdk/mediation/ImpressionData.h"

#include <functional>
#include <string>

// The contract of the attribution module; the root object holds one instance.
namespace Zelto::Modules::Attribution {

using ImpressionDataEventCallback =
    std::function<void(const std::string& adUnitId, const Sdk::Mediation::ImpressionData& impressionData)>;
using ImpressionDataEvent = ZeltoExternals::ConcurrentEvent<const std::string&, const Sdk::Mediation::ImpressionData&>;

class IAttributionManager : public Common::IModule, public Common::IConfigurable<IAttributionSettings> {
public:
    virtual ImpressionDataEvent::Handle SubscribeImpressionDataEvent(ImpressionDataEventCallback callback) = 0;
    virtual void UnsubscribeImpressionDataEvent(ImpressionDataEvent::Handle handle) = 0;
    // Calls every listener at once, on the caller's thread, with the same two arguments.
    virtual void DispatchImpressionDataEvent(const std::string& adUnitId,
                                             const Sdk::Mediation::ImpressionData& impressionData) = 0;
    // The player's analytics consent, given by the consent module after the framework has started;
    // passed to every adaptor when attribution is switched on.
    virtual void SetConsent(bool isConsentGranted) = 0;
};

using AttributionSettingsInstaller =
    Common::SettingsInstaller<AttributionSettings, IAttributionSettings, Common::ModuleKeys::Attribution,
                              Common::DefaultContexts::Base>;

}  // namespace Zelto::Modules::Attribution
