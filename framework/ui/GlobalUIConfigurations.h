#pragma once
// The UI module's own catalogue: panel templates and layouts per panel type, device specifications,
// UI content items and the banner canvas template.
#include "framework/core/modules/gamemod/ContentItemUtility.h"

#include "engine/Object.h"
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace Zelto::Modules::UI {

enum class MobileDeviceType : int32_t { iPhone_8 = 0, iPhone_XR = 1, galaxy_s9_plus = 2 };

struct UIPanelPrefabLink {
    GameMod::UIPanelTypeEnum panelType = GameMod::UIPanelTypeEnum::Top;
    Engine::Prefab panelPrefab;
};

struct UIPanelLayoutLink {
    GameMod::UIPanelTypeEnum panelType = GameMod::UIPanelTypeEnum::Top;
    bool isHorizontal = false;
};

struct MobileDeviceSpecs {
    MobileDeviceType mobileDeviceType = MobileDeviceType::iPhone_8;
    int32_t resolution[2] = {0, 0};  // width, height in pixels
    Engine::SpritePtr deviceFrame;
};

// The lookups build their maps on first use (the id map again whenever it is empty) and answer
// null or false for keys that are not listed; the first of a repeated key counts. Editing the lists
// raises no events. Main thread only.
class GlobalUIConfigurations {
public:
    std::vector<UIPanelPrefabLink> prefabLinks;
    std::vector<UIPanelLayoutLink> layoutingLinks;
    std::vector<MobileDeviceSpecs> deviceSpecs;
    GameMod::ContentItemList contentItems;
    Engine::Prefab bannerCanvasPrefab;

    const Engine::Prefab& BannerCanvasPrefab() const { return bannerCanvasPrefab; }
    const GameMod::ContentItemList& UIContentItems() const { return contentItems; }
    const MobileDeviceSpecs* GetSpecForDevice(MobileDeviceType type);
    const Engine::Prefab* GetPrefabForPanel(GameMod::UIPanelTypeEnum type);
    bool IsPanelHorizontal(GameMod::UIPanelTypeEnum type);
    GameMod::ConstContentItemPtr GetContentItemById(int32_t id);
    std::vector<GameMod::ConstContentItemPtr> GetContentItemsById(const std::vector<int32_t>& ids);
    // As the game-mod settings edit their catalogue, without events.
    void AddContentItem(GameMod::ContentItemPtr item, GameMod::ContentItemPtr replaced = nullptr);
    void DeleteContentItem(const GameMod::ZeltoContentItem& item);
    // A popup item with a random id in [0, 2147483647), the popup tag and its standard details
    // (not added to the list).
    GameMod::ContentItemPtr CreateUIPopupItem();

private:
    const GameMod::ContentItemIndex& idIndex();

    std::optional<std::map<GameMod::UIPanelTypeEnum, const Engine::Prefab*>> prefabCache;
    std::optional<std::map<GameMod::UIPanelTypeEnum, bool>> layoutCache;
    std::optional<std::map<MobileDeviceType, const MobileDeviceSpecs*>> deviceCache;
    GameMod::ContentItemIndex idCache;
};

}  // namespace Zelto::Modules::UI
