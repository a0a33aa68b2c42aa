/*
 * Drives the settings page by redrawing rows from state kept elsewhere: login from the login
 * managers, ads consent from AdController, sound from AudioController. Enabling the page refreshes
 * all three rows, and a press or the consent event refreshes its own row later. The account check
 * only fills in an AccountUpgrade and hands control to it.
 */
#include "shell/SettingsController.h"

#include "ads/AdController.h"
#include "backend/AccountUpgrade.h"
#include "backend/AppleLoginController.h"
#include "backend/FacebookManager.h"
#include "shell/AudioController.h"
#include "shell/PopupsManager.h"

#include "engine/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void SettingsController::Awake() {
    instance = this;
    // The lambda holds a bare this, so the handle is kept for OnDestroy to unsubscribe with;
    // without that the event would call into a destroyed page.
    gdprHandle = AdController::OnGDPRPopupComplete.Add([this](bool enabled) { refreshGDPRToggle(enabled); });
}

void SettingsController::OnEnable() {
    refreshFBToggle();
    refreshGDPRToggle(AdController::TargettedAdsEnabled());
    refreshSoundToggle();
}

void SettingsController::OnDestroy() {
    AdController::OnGDPRPopupComplete.Remove(gdprHandle);
    // A newer page may already have taken over instance, so only the current holder clears it.
    if (instance == this) instance = nullptr;
}

bool SettingsController::LoggedIn() {
    // Apple login wins over the guest flag: with both set the player still counts as logged in.
    return !FacebookManager::usedGuestLogin() || AppleLoginController::usedAppleLogin();
}

void SettingsController::refreshFBToggle() {
    if (auto* label = loginText.get()) label->SetText(LoggedIn() ? "Log out" : "Log in");
}

void SettingsController::showToggle(Engine::Image* row, bool on) const {
    if (row) row->sprite = on ? toggleON : toggleOFF;
}

void SettingsController::refreshGDPRToggle(bool enabled) { showToggle(GDPRToggle.get(), enabled); }

void SettingsController::refreshSoundToggle() { showToggle(SoundToggle.get(), AudioController::SoundOn()); }

void SettingsController::FBTogglePressed() {
    if (LoggedIn()) {
        if (auto* popup = logoutPopup.get()) popup->SetActive(true);
    } else if (PopupsManager::instance) {
        PopupsManager::instance->showLogin();
    }
}

void SettingsController::SoundTogglePressed() {
    if (AudioController::SoundOn()) {
        Engine::PlayerPrefs::SetInt("Audio", 0);
        if (auto* audio = audioController.get()) audio->stopSoundIfPlaying();
    } else {
        Engine::PlayerPrefs::SetInt("Audio", 1);
    }
    // The row is drawn from SoundOn(), not from the value just written, so this must come after
    // the store.
    refreshSoundToggle();
}

void SettingsController::CheckIfAlreadyExsistingAccount(const std::string& FBid, const std::string& email) {
    AccountUpgrade upgrade;
    upgrade.checkFunction = checkAccountFunction;
    upgrade.mergeFunction = mergeAccountFunction;
    upgrade.socialId = FBid;
    upgrade.email = email;
    upgrade.loadingPopupFirst = false;
    upgrade.accountFoundPopup = accountFoundPopup;
    // Captures nothing and looks the manager up when called, so it does not depend on this page
    // still existing.
    upgrade.onSocialAccount = [] {
        if (FacebookManager::instance) FacebookManager::instance->loginFromGuestSuccess();
    };
    upgrade.Run();
}
