#pragma once
#include "framework/core/ModuleSettings.h"
#include "framework/measurement/AnalyticsAdaptor.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Zelto::Modules::Analytics {

// The analytics module's settings: its adaptors, in the order they receive every call.
class IAnalyticsSettings : public Common::ModuleSettings {
public:
    virtual const std::vector<std::shared_ptr<AnalyticsAdaptor>>& GetAnalyticsAdapters() const = 0;
};

class AnalyticsSettings : public IAnalyticsSettings {
public:
    std::vector<std::shared_ptr<AnalyticsAdaptor>> analyticsAdaptors;

    const std::vector<std::shared_ptr<AnalyticsAdaptor>>& GetAnalyticsAdapters() const override {
        return analyticsAdaptors;
    }
    void SetAnalyticsAdaptors(std::vector<std::shared_ptr<AnalyticsAdaptor>> adaptors) {
        analyticsAdaptors = std::move(adaptors);
    }
    // Whether an adaptor of the list is a T.
    template <class T>
    bool HasAnalyticsAdapter() const {
        return std::any_of(analyticsAdaptors.begin(), analyticsAdaptors.end(),
                           [](const auto& a) { return std::dynamic_pointer_cast<T>(a) != nullptr; });
    }
};

}  // namespace Zelto::Modules::Analytics
