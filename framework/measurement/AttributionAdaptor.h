#pragma once
#include <memory>

namespace Zelto::Modules::Attribution {

// One attribution provider of the attribution module (a settings asset). The module starts it,
// passes consent and pause to it, and tells it when the modules have loaded.
class AttributionAdaptor : public std::enable_shared_from_this<AttributionAdaptor> {
public:
    virtual ~AttributionAdaptor() = default;
    virtual bool IsAdapterReady() { return false; }
    virtual void Initialize() {}
    virtual void OnPauseChanged(bool) {}
    virtual void OnModulesLoaded() {}
    // Kept only; no adaptor reads it.
    virtual void SetConsent(bool consentGranted) { isConsentGranted = consentGranted; }
    bool IsConsentGranted() const { return isConsentGranted; }

protected:
    bool isConsentGranted = true;
};

}  // namespace Zelto::Modules::Attribution
