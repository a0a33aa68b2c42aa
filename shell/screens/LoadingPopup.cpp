/*
 * Builds a clear full-screen panel with a dim panel and a gold label inside, and returns the three
 * objects separately so that the dimming or the text can be switched off while the tap blocker
 * stays.
 */
#include "shell/screens/LoadingPopup.h"

#include "shell/PopupsManager.h"

#include "shell/kit/UiBuilder.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;

LoadingPopupParts BuildLoadingPopup(GameObject* parent) {
    LoadingPopupParts parts;
    // Clear but a raycast target: it swallows taps even without its background.
    parts.popup = UiBuilder::Panel("LoadingPopup", parent, Color::Clear())->gameObject();
    // Made before the label, so the text draws over it.
    parts.background = UiBuilder::Panel("LoadingBG", parts.popup, UiBuilder::Colors::Dim)->gameObject();
    parts.text = UiBuilder::Label("LoadingText", parts.popup,
                                  {.text = PopupsManager::DefaultLoadingText,
                                   .size = {960, 120},
                                   .fontSize = 64,
                                   .color = UiBuilder::Colors::Gold})
                     ->gameObject();
    parts.popup->SetActive(false);
    return parts;
}
