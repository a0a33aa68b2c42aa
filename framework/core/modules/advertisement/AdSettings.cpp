#include "ads/module/LocalAdProviderAdapter.h"
#include "framework/core/modules/advertisement/IAdManager.h"

namespace Zelto::Modules::Advertisement {

std::shared_ptr<IAdProviderAdapter> AdSettings::GetAdapter() const { return std::make_shared<LocalAdProviderAdapter>(); }

}  // namespace Zelto::Modules::Advertisement
