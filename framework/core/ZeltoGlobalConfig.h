#pragma once
#include <string>

namespace Zelto::Common {

// The framework version reported to the platform service and to analytics.
inline constexpr char ZeltoGameSDKVersion[] = "1.12.0";

// Content tags of the catalogue.
inline constexpr char ShopCategoryItemTag[] = "zct_shopcategory";
inline constexpr char ShopOfferItemTag[] = "zct_shopoffer";
inline constexpr char InventoryItemTag[] = "zct_inventory";
inline constexpr char CurrencyItemTag[] = "zct_currency";
inline constexpr char UIPanelItemTag[] = "zct_ui_panel";
inline constexpr char UIPrefabItemTag[] = "zct_ui_prefab";
inline constexpr char UIPopupItemTag[] = "zct_ui_popup";

// Framework-wide switches; a switched-off module logs a warning and does nothing.
struct ZeltoGlobalConfig {
    std::string iosAppId;
    std::string buildNumber;  // a decimal integer, read by the platform start-up step
    bool analyticsEnabled = false;
    bool advertisementEnabled = false;
    bool attributionEnabled = false;
    bool abTestingEnabled = false;
};

}  // namespace Zelto::Common
