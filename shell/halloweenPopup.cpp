/*
 * Tests only whether the key exists, so any stored value, even 0, keeps the popup from showing.
 */
#include "shell/halloweenPopup.h"

#include "engine/PlayerPrefs.h"

void halloweenPopup::showPopup() {
    if (popup && !Engine::PlayerPrefs::HasKey("Christmas")) popup->SetActive(true);
}

void halloweenPopup::hidePopup() {
    Engine::PlayerPrefs::SetInt("Christmas", 1);
    if (popup) popup->SetActive(false);
}
