#include "shell/PopupsManager.h"

#include "backend/AWS.h"
#include "draws/LinesManager.h"
#include "engine/Debug.h"
#include "engine/ui/Text.h"

using namespace Engine;

void PopupsManager::Awake() { instance = this; }

void PopupsManager::OnDestroy() {
    // Callers reach the host through `instance`: it must not outlive the scene that owns it.
    if (instance == this) instance = nullptr;
}

void PopupsManager::showLoading(bool showText, const std::string& textToShow) {
    if (!loadingPopup) {
        Debug::LogWarning("PopupsManager: no loading popup in the scene");
        return;
    }
    if (auto* label = loadingText.get()) {
        if (auto* text = label->GetComponent<Text>()) text->SetText(textToShow);
        label->SetActive(showText || textToShow != DefaultLoadingText);
    }
    if (auto* bg = loadingBG.get()) bg->SetActive(showText);
    loadingPopup->SetActive(true);
}

void PopupsManager::hideLoading() {
    if (auto* popup = loadingPopup.get()) popup->SetActive(false);
}

void PopupsManager::showLoadingNoText() { showLoading(false, DefaultLoadingText); }

void PopupsManager::showLoadingWithText() { showLoading(true, DefaultLoadingText); }

PopupsManager::ErrorTicket PopupsManager::showError(std::function<void()> onClose) {
    hideLoading();
    if (auto* popup = errorPopup.get()) popup->SetActive(true);
    if (AWS::Instance) AWS::Instance->RecordEvent("Error_Popup_Shown", " ", 0, 0, "");
    ErrorTicket ticket = nextTicket++;
    shownErrors.emplace(ticket, std::move(onClose));
    return ticket;
}

void PopupsManager::withdrawError(ErrorTicket ticket) {
    if (!shownErrors.erase(ticket) || !shownErrors.empty()) return;
    if (auto* popup = errorPopup.get()) popup->SetActive(false);
}

void PopupsManager::closeError() {
    if (auto* popup = errorPopup.get()) popup->SetActive(false);
    auto closed = std::move(shownErrors);
    shownErrors.clear();
    for (auto& [ticket, onClose] : closed)
        if (onClose) onClose();
}

void PopupsManager::showIntroAndLoading() { StartRoutine(introThenLoading()); }

Routine PopupsManager::introThenLoading() {
    if (auto* intro = introPopup.get()) intro->SetActive(true);
    co_await WaitForSeconds(IntroSeconds);
    if (auto* intro = introPopup.get()) intro->SetActive(false);
    if (!(LinesManager::instance && LinesManager::instance->lobbyReady)) showLoadingWithText();
}
