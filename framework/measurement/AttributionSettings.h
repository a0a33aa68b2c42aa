/*
 * Holds the attribution adaptors and three event tokens as plain data, read through an abstract
 * interface and filled through the concrete class. Nothing is checked on the way in: tokens are
 * empty until set, and the adaptor list may hold null entries, which AttributionManager skips.
 */
#pragma once
#include "framework/core/ModuleSettings.h"
#include "framework/measurement/AttributionAdaptor.h"

#include <memory>
#include <string>
#include <vector>

namespace Zelto::Modules::Attribution {

// The attribution module's settings: its adaptors, in the order they are started, and the event
// tokens of the level milestone and the two ad impressions (asset data).
class IAttributionSettings : public Common::ModuleSettings {
public:
    // Returns a reference to the live list, not a copy.
    virtual const std::vector<std::shared_ptr<AttributionAdaptor>>& GetAttributionAdaptors() const = 0;
    virtual const std::string& GetLevel20PassedToken() const = 0;
    virtual const std::string& GetRewardedImpressionToken() const = 0;
    virtual const std::string& GetInterstitialImpressionToken() const = 0;
};

// AttributionManager::Initialize accepts only this class or one derived from it; another
// implementation of the interface makes it throw.
class AttributionSettings : public IAttributionSettings {
public:
    std::vector<std::shared_ptr<AttributionAdaptor>> attributionAdaptors;
    std::string level20PassedToken, rewardedImpressionToken, interstitialImpressionToken;

    const std::vector<std::shared_ptr<AttributionAdaptor>>& GetAttributionAdaptors() const override {
        return attributionAdaptors;
    }
    const std::string& GetLevel20PassedToken() const override { return level20PassedToken; }
    const std::string& GetRewardedImpressionToken() const override { return rewardedImpressionToken; }
    const std::string& GetInterstitialImpressionToken() const override { return interstitialImpressionToken; }

    // Replaces the whole list, which ends any loop or reference into the old elements, so it must
    // not be called from an adaptor while the manager is walking the list.
    void SetAttributionAdaptors(std::vector<std::shared_ptr<AttributionAdaptor>> a) {
        attributionAdaptors = std::move(a);
    }
    void SetLevel20PassedToken(std::string t) { level20PassedToken = std::move(t); }
    void SetRewardedImpressionToken(std::string t) { rewardedImpressionToken = std::move(t); }
    void SetInterstitialImpressionToken(std::string t) { interstitialImpressionToken = std::move(t); }
};

}  // namespace Zelto::Modules::Attribution
