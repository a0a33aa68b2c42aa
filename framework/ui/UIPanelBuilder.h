#pragma once
// Turns catalogue panel items into navigation targets.
#include "framework/core/modules/gamemod/IGameModManager.h"
#include "framework/core/modules/ui/IUIManager.h"
#include "framework/ui/UINavigationTarget.h"

#include "engine/Object.h"

#include <optional>
#include <vector>

namespace Zelto::Modules::UI {

class UIPanelBuilder {
public:
    // One panel per catalogue item with a panel detail (filteredPanels, else the game-mod items of
    // the settings' panel ids), instantiated under parent from the global configuration's template
    // for its position, laid out, named after the item and filled with the templates of its content
    // items in list order; hidden at once while the application runs. The navigation targets in
    // item order. An id, a content item or a template that does not exist is logged naming it and
    // left out.
    static std::vector<UINavigationTarget*>
    BuildUIPanels(IUISettings& settings, GameMod::IGameModManager& gameMod, Engine::GameObject* parent,
                  const std::optional<std::vector<GameMod::ConstContentItemPtr>>& filteredPanels = std::nullopt);
};

}  // namespace Zelto::Modules::UI
