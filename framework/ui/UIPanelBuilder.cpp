/*
 * Builds the panels of the catalogue and returns their navigation targets. Each item goes through
 * buildPanel, which picks the template for its position, instantiates it, sets layout and anchors,
 * hides the panel in a running application and then adds the contents. The steps depend on each
 * other: the target's anchors start from those the layout has set, and hiding needs the finished
 * target. What is missing is logged and skipped, so the result can be shorter than the list of
 * items.
 */
#include "framework/ui/UIPanelBuilder.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Zelto::Modules::UI {

using Engine::Debug;
using Engine::Vector2;
using GameMod::UIPanelDetail;
using GameMod::UIPanelTypeEnum;

namespace {
constexpr char kTag[] = "[UI] ";

// The visible and hidden anchor pairs of a position; the coordinate a position does not name
// keeps the panel's current anchors.
struct PanelAnchors {
    Vector2 maxVisible, minVisible, maxHidden, minHidden;
};

PanelAnchors anchorsFor(UIPanelTypeEnum position, Vector2 min, Vector2 max) {
    auto ys = [&](float maxV, float minV, float maxH, float minH) {
        return PanelAnchors{{max.x, maxV}, {min.x, minV}, {max.x, maxH}, {min.x, minH}};
    };
    auto xs = [&](float maxV, float minV, float maxH, float minH) {
        return PanelAnchors{{maxV, max.y}, {minV, min.y}, {maxH, max.y}, {minH, min.y}};
    };
    switch (position) {
        case UIPanelTypeEnum::Top: return ys(1.0f, 0.8f, 1.2f, 1.0f);
        case UIPanelTypeEnum::Bottom: return ys(0.2f, 0.0f, 0.0f, -0.2f);
        case UIPanelTypeEnum::Left: return xs(0.2f, 0.0f, 0.0f, -0.2f);
        case UIPanelTypeEnum::Right: return xs(1.0f, 0.8f, 1.2f, 1.0f);
        case UIPanelTypeEnum::Fade:
        case UIPanelTypeEnum::Zoom: break;
    }
    // Fade and Zoom hide by canvas group or scale, so both pairs are the panel's current anchors.
    // The order follows the fields of PanelAnchors: maximum before minimum.
    return {max, min, max, min};
}

// Padding, spacing and alignment from the detail; the anchors along the layout's axis from its
// start and end percentage.
void layOut(Engine::GameObject* panel, const UIPanelDetail& detail, bool horizontal) {
    // A template without a layout group skips this part but still gets its anchors below.
    if (auto* group = panel->GetComponent<Engine::HorizontalOrVerticalLayoutGroup>()) {
        group->padding = detail.padding;
        group->spacing = detail.spacing;
        group->childAlignment = detail.childAlignment;
    }
    auto* rect = Engine::RectOf(panel);
    if (!rect) return;
    Vector2 min = rect->anchorMin(), max = rect->anchorMax();
    if (horizontal) {
        min.x = detail.startPercentage;
        max.x = detail.endPercentage;
    } else {
        min.y = detail.startPercentage;
        max.y = detail.endPercentage;
    }
    rect->SetAnchors(min, max);
}

// Must run after layOut. A horizontal Top panel from 0.1 to 0.9 then keeps x from 0.1 to 0.9 in
// both pairs, while y comes from anchorsFor. Without a rectangle the full parent, 0 to 1, stands
// in.
void setTarget(UINavigationTarget& target, const UIPanelDetail& detail, Engine::RectTransform* rect) {
    target.visibleStates = detail.visibleStates;
    Vector2 min = rect ? rect->anchorMin() : Vector2{0, 0}, max = rect ? rect->anchorMax() : Vector2{1, 1};
    auto anchors = anchorsFor(detail.panelPosition, min, max);
    target.anchoredMaxVisible = anchors.maxVisible;
    target.anchoredMinVisible = anchors.minVisible;
    target.anchoredMaxHidden = anchors.maxHidden;
    target.anchoredMinHidden = anchors.minHidden;
    target.fadeInOut = detail.panelPosition == UIPanelTypeEnum::Fade;
    target.zoomInOut = detail.panelPosition == UIPanelTypeEnum::Zoom;
}

// The template of every content item, in list order.
void fill(Engine::GameObject* panel, const GameMod::ZeltoContentItem& item, const UIPanelDetail& detail,
          GameMod::IGameModManager& gameMod) {
    for (int32_t id : detail.contentPrefabs) {
        auto content = gameMod.GetContentItemById(id);
        auto prefab = content ? content->GetDetail<GameMod::PrefabDetail>() : nullptr;
        if (!prefab || !prefab->prefab) {
            Debug::LogError(
                std::string(kTag) + "The panel " + item.ToString() + " lists the content item " + std::to_string(id) +
                (content ? ", which has no scene template" : ", which does not exist") + "; it is left out.");
            // Only this content item is dropped; the panel keeps its place and its other contents.
            continue;
        }
        Engine::Instantiate(prefab->prefab, panel);
    }
}

UINavigationTarget* buildPanel(IUISettings& settings, GameMod::IGameModManager& gameMod, Engine::GameObject* parent,
                               const GameMod::ConstContentItemPtr& entry) {
    const auto& item = *entry;
    auto detail = item.GetDetail<UIPanelDetail>();
    auto config = settings.GetGlobalConfig();
    const Engine::Prefab* prefab = detail && config ? config->GetPrefabForPanel(detail->panelPosition) : nullptr;
    // Checked before anything is instantiated, so a rejected item leaves no half-built object
    // under the parent. The last test catches a link whose template is empty.
    if (!detail || !prefab || !*prefab) {
        Debug::LogError(std::string(kTag) + "The panel " + item.ToString() +
                        (detail ? " has no template for its position" : " has no panel detail") + "; it is left out.");
        return nullptr;
    }
    auto* panel = Engine::Instantiate(*prefab, parent);
    // A target already on the template is reused, and its visible states, anchors and flags are
    // overwritten by setTarget.
    auto* target = panel->GetComponent<UINavigationTarget>();
    if (!target) target = panel->AddComponent<UINavigationTarget>();
    layOut(panel, *detail, config->IsPanelHorizontal(detail->panelPosition));
    setTarget(*target, *detail, Engine::RectOf(panel));
    // Relies on the flags and hidden anchors from setTarget. Outside a running application the
    // panel stays as laid out.
    if (Engine::Runtime::HasCurrent()) target->HideImmidieate();
    panel->SetName(item.itemName);
    fill(panel, item, *detail, gameMod);
    auto* info = panel->GetComponent<UIPanelInfo>();
    if (!info) info = panel->AddComponent<UIPanelInfo>();
    info->contentItem = entry;
    return target;
}

std::vector<GameMod::ConstContentItemPtr> settingsPanels(IUISettings& settings, GameMod::IGameModManager& gameMod) {
    std::vector<GameMod::ConstContentItemPtr> items;
    for (int32_t id : settings.GetUIPanelItemIds()) {
        if (auto item = gameMod.GetContentItemById(id)) items.push_back(std::move(item));
        else
            Debug::LogError(std::string(kTag) + "The panel item " + std::to_string(id) +
                            " is not in the catalogue; it is left out.");
    }
    return items;
}
}  // namespace

std::vector<UINavigationTarget*>
UIPanelBuilder::BuildUIPanels(IUISettings& settings, GameMod::IGameModManager& gameMod, Engine::GameObject* parent,
                              const std::optional<std::vector<GameMod::ConstContentItemPtr>>& filteredPanels) {
    std::vector<UINavigationTarget*> targets;
    // An empty filteredPanels list builds nothing; only nullopt falls back to the settings. Null
    // entries are skipped without a log.
    for (const auto& item : filteredPanels ? *filteredPanels : settingsPanels(settings, gameMod))
        if (item)
            if (auto* target = buildPanel(settings, gameMod, parent, item)) targets.push_back(target);
    return targets;
}

}  // namespace Zelto::Modules::UI
