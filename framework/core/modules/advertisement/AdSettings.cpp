/*
 * Creates the concrete provider adapter here, so the settings header needs no include of its
 * class.
 */
#include "ads/module/MopubAdProviderAdapter.h"
#include "framework/core/modules/advertisement/IAdManager.h"

namespace Zelto::Modules::Advertisement {

std::shared_ptr<IAdProviderAdapter> AdSettings::GetAdapter() const {
    return std::make_shared<MopubAdProviderAdapter>();
}

}  // namespace Zelto::Modules::Advertisement
