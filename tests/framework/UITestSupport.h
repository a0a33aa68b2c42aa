#pragma once
// Runs of the default framework with UI settings and a catalogue of the test's own: panel
// templates given directly as scene templates, panel and content items in the game-mod catalogue.
#include "tests/framework/FrameworkTestSupport.h"

#include "framework/core/ZeltoFramework.h"
#include "framework/core/modules/gamemod/ContentItemUtility.h"
#include "framework/ui/UIManager.h"

#include "engine/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace UITest {

using Zelto::Modules::GameMod::ContentItemPtr;
using Zelto::Modules::GameMod::UIPanelTypeEnum;
using Zelto::Modules::GameState::GameState;

// A step the test finishes.
struct ManualStep : Zelto::Common::SDKInitializationStep {
    using SDKInitializationStep::SDKInitializationStep;
    void Finish() { FinalizeStep(); }
};

// A panel template: a rectangle with anchors (0.1, 0.3) to (0.9, 0.7), a canvas group, a
// navigation target and a layout group G.
template <class G>
Engine::GameObject* PanelTemplate(Engine::GameObject* parent) {
    auto* go = Engine::GameObject::Create<Engine::RectTransform>("Template", parent);
    auto* rect = Engine::RectOf(go);
    rect->SetAnchors({0.1f, 0.3f}, {0.9f, 0.7f});
    rect->SetSizeDelta({0, 0});
    go->AddComponent<Engine::CanvasGroup>();
    go->AddComponent<Zelto::Modules::UI::UINavigationTarget>();
    go->AddComponent<G>();
    return go;
}

// A template of an empty rectangle with that name.
inline Engine::Prefab Named(const std::string& name) {
    return
        [name](Engine::GameObject* parent) { return Engine::GameObject::Create<Engine::RectTransform>(name, parent); };
}

// A catalogue item with a panel detail.
inline ContentItemPtr PanelItem(int32_t id, const std::string& name, UIPanelTypeEnum position,
                                std::vector<GameState> states, std::vector<int32_t> content = {}, float start = 0.2f,
                                float end = 0.6f) {
    auto item = Zelto::Modules::GameMod::ContentItemUtility::CreateUIPanelItem(id);
    item->itemName = name;
    auto detail = item->GetDetail<Zelto::Modules::GameMod::UIPanelDetail>();
    detail->panelPosition = position;
    detail->visibleStates = std::move(states);
    detail->contentPrefabs = std::move(content);
    detail->startPercentage = start;
    detail->endPercentage = end;
    return item;
}

// A catalogue item with a scene template (none when prefab is empty).
inline ContentItemPtr PrefabItem(int32_t id, const std::string& name, Engine::Prefab prefab) {
    auto item = Zelto::Modules::GameMod::ContentItemUtility::CreateUIPrefabItem(id);
    item->itemName = name;
    item->GetDetail<Zelto::Modules::GameMod::PrefabDetail>()->prefab = std::move(prefab);
    return item;
}

// Top and Bottom horizontal, the other positions vertical, each position with its template.
inline void UsePanelTemplates(Zelto::Modules::UI::GlobalUIConfigurations& config) {
    for (int p = 0; p <= 5; ++p) {
        auto position = static_cast<UIPanelTypeEnum>(p);
        bool horizontal = p <= 1;
        config.prefabLinks.push_back({position, horizontal
                                                    ? Engine::Prefab(PanelTemplate<Engine::HorizontalLayoutGroup>)
                                                    : Engine::Prefab(PanelTemplate<Engine::VerticalLayoutGroup>)});
        config.layoutingLinks.push_back({position, horizontal});
    }
}

// The framework with analytics on, over the local services, its UI and game-mod settings those
// of the test; the UI module waits for uiStep when it is set.
struct Run : FrameworkTest::Services {
    Engine::Runtime rt;
    Zelto::Common::ZeltoGameManager* root = nullptr;
    std::shared_ptr<Zelto::Modules::UI::UISettings> ui = std::make_shared<Zelto::Modules::UI::UISettings>();
    std::vector<ContentItemPtr> catalogue;
    std::shared_ptr<ManualStep> uiStep;

    // Builds the framework and runs until it has started.
    void Start() {
        auto setup = Zelto::Common::DefaultFrameworkSetup();
        setup.globalConfig->analyticsEnabled = true;
        for (auto& i : setup.installers) {
            if (auto u = std::dynamic_pointer_cast<Zelto::Modules::UI::UISettingsInstaller>(i)) {
                ui->_moduleInitializationStep = uiStep ? uiStep : u->settings->_moduleInitializationStep;
                u->settings = ui;
            }
            if (auto g = std::dynamic_pointer_cast<Zelto::Modules::GameMod::GameModSettingsInstaller>(i))
                g->settings->contentItems = catalogue;
        }
        root = Zelto::Common::CreateZeltoGameManager(setup);
        ASSERT_TRUE(rt.RunUntil([&] { return root->Started(); }, 5));
    }
    Zelto::Modules::UI::UIManager& Module() { return dynamic_cast<Zelto::Modules::UI::UIManager&>(*root->UIManager()); }
    void SetState(GameState state) { root->GameStateManager()->SetCurrentState(state); }
};

}  // namespace UITest
