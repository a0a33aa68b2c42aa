/*
 * Registers the sample's scene and, when that scene is built, creates the framework and the
 * objects shown over it. RegisterCutterScene only stores a builder; buildScene later runs the
 * setup function it was given, creates the manager from the result and then adds the canvas and
 * the start component. That component subscribes to the framework's started event and sets the
 * main-menu state from there.
 */
#include "framework/examples/cutter/CutterSample.h"

#include "framework/ui/UIParts.h"

#include "engine/Debug.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"

#include <string>

namespace Cutter::Settings {
extern const char FrameworkSettingsJson[];
extern const unsigned long FrameworkSettingsJsonSize;
}  // namespace Cutter::Settings

namespace Zelto::Examples::Games::Cutter {

std::string_view CutterFrameworkSettingsText() {
    // The size is passed along with the pointer, so the text need not end in a null character. The
    // view refers to static data and owns nothing.
    return {::Cutter::Settings::FrameworkSettingsJson, ::Cutter::Settings::FrameworkSettingsJsonSize};
}

Common::ZeltoFrameworkSetup CutterFrameworkSetup() {
    RegisterCutterTemplates();
    auto setup = Common::DefaultFrameworkSetup();
    std::string why;
    if (!Common::ApplyFrameworkSettings(CutterFrameworkSettingsText(), setup, &why))
        Engine::Debug::LogError("[INITIALIZER] The sample's framework settings cannot be read: " + why);
    return setup;
}

void CutterSceneStart::Start() {
    auto* root = Common::ZeltoGameManager::Instance();
    if (!root) return;
    root->SubscribeToZeltoSDKStartedEvent([] {
        // Looked up again when the event fires, so the callback keeps no pointer from the time of
        // subscribing; without a manager or a state module no state is set.
        auto* started = Common::ZeltoGameManager::Instance();
        if (auto states = started ? started->GameStateManager() : nullptr)
            states->SetCurrentState(Modules::GameState::GameState::MainMenu);
    });
}

namespace {
void buildScene(const std::function<Common::ZeltoFrameworkSetup()>& framework) {
    // The manager must exist before CutterSceneStart starts: its Start returns without subscribing
    // when there is none, and the main menu would never be set.
    Common::CreateZeltoGameManager(framework());
    auto* canvas = Engine::CreateCanvas("CutterCanvas");
    UI::Parts::Fill("Background", canvas, Engine::Color{0.12f, 0.2f, 0.26f, 1});
    UI::Parts::Label("Title", canvas, "CUTTER", {0, 800}, {900, 200}, 140, Engine::Color::White());
    Engine::GameObject::Create("CutterSceneStart")->AddComponent<CutterSceneStart>();
}
}  // namespace

void RegisterCutterScene(std::function<Common::ZeltoFrameworkSetup()> framework) {
    Engine::SceneManager::RegisterScene(SceneName, [framework = std::move(framework)] { buildScene(framework); });
}

}  // namespace Zelto::Examples::Games::Cutter
