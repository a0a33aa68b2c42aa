/*
 * Builds the full-screen notices and the small connection indicator. The three notices share one
 * helper and differ only in object names and wording, so a change to the layout there reaches all
 * of them. The builders return their object and leave showing it, or swapping the indicator's
 * sprite, to the caller.
 */
#include "backend/screens/StatusScreens.h"

#include "shell/kit/UiBuilder.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <string>
#include <utility>

using namespace Engine;
namespace C = UiBuilder::Colors;

namespace {

// A full-screen notice that covers (and takes every tap of) everything below it.
GameObject* notice(const std::string& name, GameObject* parent, const std::string& title, const std::string& body) {
    // Child names are derived from the screen's name, such as "ServersDownTitle", which keeps them
    // distinct when the notices share a parent.
    auto* screen = UiBuilder::Panel(name, parent, C::Navy)->gameObject();
    UiBuilder::Label(name + "Logo", screen,
                     {.text = "TREVOLO", .position = {0, 420}, .size = {1000, 200}, .fontSize = 150, .color = C::Gold});
    UiBuilder::Label(name + "Title", screen, {.text = title, .position = {0, 80}, .size = {1000, 120}, .fontSize = 72});
    UiBuilder::Label(name + "Text", screen, {.text = body, .position = {0, -120}, .size = {960, 240}, .fontSize = 48});
    // Hidden only after its labels are in place; the caller activates the screen when its
    // condition applies.
    screen->SetActive(false);
    return screen;
}

}  // namespace

GameObject* BuildServersDownScreen(GameObject* parent) {
    return notice("ServersDown", parent, "TAKING A SHORT BREAK",
                  "Our servers are down for maintenance.\nPlease try again soon.");
}

GameObject* BuildUpdateVersionScreen(GameObject* parent) {
    return notice("UpdateVersion", parent, "UPDATE NEEDED",
                  "A new version of Trevolo is out.\nUpdate the app to keep playing.");
}

GameObject* BuildOfflineScreen(GameObject* parent) {
    return notice("OfflineScreen", parent, "NO CONNECTION",
                  "Trevolo needs an internet connection.\nCheck your connection and we will carry on.");
}

Image* BuildConnectionIndicator(GameObject* parent) {
    for (auto [name, color] : {std::pair{"PlatformConnected", Color{0.2f, 0.75f, 0.35f, 1}},
                               std::pair{"PlatformDisconnected", Color{0.55f, 0.55f, 0.6f, 1}}}) {
        // Sprites are registered by name, so a second build of the indicator, or art already
        // registered under that name, skips this step and keeps the existing sprite.
        if (Sprites::Has(name)) continue;
        PlaceholderArt art;
        art.shape = SpriteShape::Circle;
        art.color = color;
        Sprites::Register(name, art, {48, 48});
    }
    // In the screen's corner, above the token box of the top bar.
    auto* image = UiBuilder::Box("ConnectionIndicator", parent, {0, 0}, {28, 28}, Color::White());
    auto* rect = RectOf(image->gameObject());
    // Both anchors sit on the parent's top right corner, so the icon stays there at any screen
    // size; the negative offsets move it 24 units inward.
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetAnchoredPosition({-24, -24});
    // The icon is display only and must not take taps meant for what lies beneath it.
    image->raycastTarget = false;
    // Starts as disconnected until the caller sets the other sprite. The loop above has to run
    // first, so that the name is registered.
    image->sprite = Sprites::Get("PlatformDisconnected");
    return image;
}
