/*
 * Keeps the panel and popup item ids as two ordered lists that may hold duplicates, and looks up
 * the configured device type in the global configuration.
 */
#include "framework/core/modules/ui/IUIManager.h"

#include <algorithm>

namespace Zelto::Modules::UI {

namespace {
// Null entries are skipped, while order and duplicates are kept.
std::vector<int32_t> idsOf(const GameMod::ContentItemList& items) {
    std::vector<int32_t> ids;
    for (const auto& item : items)
        if (item) ids.push_back(item->itemID);
    return ids;
}
}  // namespace

const MobileDeviceSpecs* UISettings::GetMobileDevice() {
    return globalConfig ? globalConfig->GetSpecForDevice(mobileDeviceType) : nullptr;
}

void UISettings::DeleteUIPanelItem(int32_t id) { std::erase(uiPanelItemsIds, id); }

// Replaces the whole list, so empty input clears it.
void UISettings::SetUIPanelItems(const GameMod::ContentItemList& items) { uiPanelItemsIds = idsOf(items); }

void UISettings::DeleteUIPopupItem(int32_t id) { std::erase(uiPopupItemIds, id); }

void UISettings::SetUIPopupItems(const GameMod::ContentItemList& items) { uiPopupItemIds = idsOf(items); }

}  // namespace Zelto::Modules::UI
