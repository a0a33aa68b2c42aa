#pragma once
// The promo-banner file "configBanners.json".
#include "engine/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace BannersControllerRecords {

struct crossPromoBanner {
    std::string imageUrl;
    std::string link;
    bool show = false;
};
JSON_RECORD(crossPromoBanner, imageUrl, link, show)

struct BannersConfig {
    bool showVIP = false;
    bool showScratch = false;
    std::vector<crossPromoBanner> crossPromo;
    std::vector<std::string> hideInVersions;
};
JSON_RECORD(BannersConfig, showVIP, showScratch, crossPromo, hideInVersions)

// A platform entry may be missing (no promo card is then shown).
struct BannersConfigs {
    std::optional<BannersConfig> Android;
    std::optional<BannersConfig> iOS;
};
JSON_RECORD(BannersConfigs, Android, iOS)

}  // namespace BannersControllerRecords
