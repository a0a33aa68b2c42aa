/*
 * Builds the splash scene and reads the framework settings that go with it. BuildSplashScene
 * creates the framework root first, then the canvas with either an animated or a still logo, and
 * last the loader. The loader receives the next scene's name, the still time and the logo
 * animation, which is null for a still logo. The default framework setup comes from settings text
 * built into the program, parsed over the framework's defaults.
 */
#include "backend/scenes/SplashScene.h"

#include "ads/ShownAdScreen.h"
#include "backend/LogoAnimation.h"
#include "backend/SplashSceneLoader.h"

#include "shell/kit/UiBuilder.h"

#include "engine/Debug.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;
namespace C = UiBuilder::Colors;

namespace GameSettings {
extern const char FrameworkSettingsJson[];
// The array is declared without a bound, so sizeof cannot give its length here and the size has to
// come as a symbol of its own.
extern const unsigned long FrameworkSettingsJsonSize;
}  // namespace GameSettings

std::string_view GameFrameworkSettingsText() {
    // The view points straight at the built-in array and carries its length, so no terminating
    // zero is needed and nothing is copied.
    return {GameSettings::FrameworkSettingsJson, GameSettings::FrameworkSettingsJsonSize};
}

Zelto::Common::ZeltoFrameworkSetup GameFrameworkSetup() {
    auto setup = Zelto::Common::DefaultFrameworkSetup();
    std::string why;
    // A failure is not fatal: the reason is logged and the setup is still returned to the caller.
    if (!Zelto::Common::ApplyFrameworkSettings(GameFrameworkSettingsText(), setup, &why))
        Debug::LogError("[INITIALIZER] The game's framework settings cannot be read: " + why);
    return setup;
}

namespace {
// The logo fades and grows in over 0.8 s and then holds until the clip's end.
AnimationClip logoClip() {
    AnimationClip clip(LogoClipName, LogoClipSeconds);
    // Halfway through the reveal, at 0.4 s, alpha is 0.5. All three curves end at 0.8 s, which
    // leaves 1.2 s of the 2 s clip for the hold.
    clip.SetCurve("", AnimProperty::Alpha, AnimationCurve::Linear(0, 0, 0.8f, 1))
        .SetCurve("", AnimProperty::ScaleX, AnimationCurve::EaseInOut(0, 0.6f, 0.8f, 1))
        .SetCurve("", AnimProperty::ScaleY, AnimationCurve::EaseInOut(0, 0.6f, 0.8f, 1));
    return clip;
}

LogoAnimation* buildLogo(GameObject* canvas) {
    auto* logo = UiBuilder::Rect("Logo", canvas, {0, 80}, {900, 420});
    logo->AddComponent<CanvasGroup>();
    UiBuilder::Label("LogoText", logo,
                     {.text = "HALVO", .position = {0, 60}, .size = {900, 260}, .fontSize = 200, .color = C::Gold});
    UiBuilder::Label("LogoCaption", logo,
                     {.text = "G A M E S", .position = {0, -130}, .size = {900, 100}, .fontSize = 64});
    auto* mask = logo->AddComponent<Animation>();
    // The clip must not start by itself; LogoAnimation gets hold of it through MaskAnimation
    // below.
    mask->playAutomatically = false;
    mask->AddClip(logoClip());
    auto* animation = logo->AddComponent<LogoAnimation>();
    animation->MaskAnimation = mask;
    return animation;
}
}  // namespace

void BuildSplashScene(const SplashSceneSettings& settings) {
    // The settings' function must not be empty, since calling an empty std::function throws. The
    // root is created before any object of the splash.
    Zelto::Common::CreateZeltoGameManager(settings.framework());
    ShownAdScreen::Attach();

    auto* canvas = CreateCanvas("SplashCanvas");
    UiBuilder::Panel("SplashBackground", canvas, C::Navy);
    LogoAnimation* logo = nullptr;
    if (settings.logoAnimation) logo = buildLogo(canvas);
    else
        UiBuilder::Label(
            "LogoText", canvas,
            {.text = "HALVO", .position = {0, 140}, .size = {900, 260}, .fontSize = 200, .color = C::Gold});

    auto* loader = GameObject::Create("SplashSceneLoader")->AddComponent<Halvo::SplashSceneLoader>();
    loader->_sceneName = settings.nextScene;
    loader->_logoAnimation = logo;
    loader->_staticSceneTime = settings.staticSceneTime;
}
