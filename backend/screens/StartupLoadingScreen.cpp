/*
 * Builds the start-up loading screen on a canvas of its own and returns the screen and its bar,
 * the two parts that change later. Unlike a popup it is left active, so it covers the scene from
 * the start.
 */
#include "backend/screens/StartupLoadingScreen.h"

#include "shell/PopupsManager.h"

#include "shell/kit/UiBuilder.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;
namespace C = UiBuilder::Colors;

StartupLoadingScreenParts BuildStartupLoadingScreen(int sortingOrder) {
    auto* canvas = CreateCanvas("StartupLoadingCanvas", sortingOrder);
    StartupLoadingScreenParts parts;
    parts.screen = UiBuilder::Panel("LoadingScreen", canvas, C::Navy)->gameObject();
    UiBuilder::Label("LoadingLogo", parts.screen,
                     {.text = "TREVOLO", .position = {0, 320}, .size = {1000, 240}, .fontSize = 170, .color = C::Gold});
    auto* frame = UiBuilder::Box("LoadingBarFrame", parts.screen, {0, -300}, {840, 64}, C::Purple)->gameObject();
    // The bar is 20 units smaller than its frame each way, which leaves a 10 unit rim around it.
    parts.bar = UiBuilder::Box("LoadingBar", frame, {0, 0}, {820, 44}, C::Gold);
    // Progress is shown by the fill amount and not by resizing: at 0.5 the left 410 of the 820
    // units are drawn.
    parts.bar->type = Image::Type::Filled;
    parts.bar->fillMethod = Image::FillMethod::Horizontal;
    parts.bar->fillOrigin = 0;
    parts.bar->SetFillAmount(0);
    UiBuilder::Label(
        "LoadingScreenText", parts.screen,
        {.text = PopupsManager::DefaultLoadingText, .position = {0, -410}, .size = {1000, 100}, .fontSize = 48});
    return parts;
}
