/*
 * Drives the consent centre: it copies the consent record into two static flags, lets the toggles
 * change those flags, and hands the result to the ConsentApplied listeners. The record is read
 * here but not written, so a choice lasts only if a listener applies it. Hiding the popup without
 * raising the event leaves the record as it was, and the next enabling reads the flags from it
 * again.
 */
#include "framework/ui/consent/ConsentManagementUI.h"

#include "framework/core/ZeltoGameManager.h"
#include "framework/core/modules/consent/ConsentManager.h"

#include "engine/Debug.h"

namespace Zelto::UI {

ConsentManagementUI::ConsentAppliedEvent& ConsentManagementUI::ConsentApplied() {
    static ConsentAppliedEvent event;
    return event;
}

std::string ConsentManagementUI::AcceptText() {
    return isAnalyticsConsentOn && isAdvertisementConsentOn ? "Start Playing" : "Continue";
}

void ConsentManagementUI::Awake() { readRecord(); }

// Opens the page named by the static page, which has to be set before the popup is enabled. Moving
// between pages does not change it, so the next showing starts there again.
void ConsentManagementUI::OnEnable() {
    readRecord();
    openPage(page);
}

void ConsentManagementUI::readRecord() {
    auto record = Modules::Consent::ConsentManager::LoadRecord();
    isAnalyticsConsentOn = record.AnalyticsConsent();
    isAdvertisementConsentOn = record.AdConsent();
    // Both flags are set before any toggle is touched, so a toggle that reports its change back
    // through SetAnalyticsConsent or SetAdvertisementConsent writes the value already there.
    for (auto* t : analyticsToggles)
        if (t) t->SetIsOn(isAnalyticsConsentOn);
    for (auto* t : advertisementToggles)
        if (t) t->SetIsOn(isAdvertisementConsentOn);
    updateAcceptText();
}

void ConsentManagementUI::updateAcceptText() {
    if (acceptButtonText) acceptButtonText->text = AcceptText();
}

void ConsentManagementUI::openPage(PageType which) {
    const std::pair<PageType, Engine::GameObject*> panels[] = {
        {PageType::Welcome, welcomePanel},           {PageType::Details, welcomeDetailsPanel},
        {PageType::Reconsider, reconsiderPanel},     {PageType::RequestDataPage, requestDataPanel},
        {PageType::DeleteDataPage, deleteDataPanel}, {PageType::Settings, settingsPanel}};
    // Every bound panel is visited, so opening one page also hides the others.
    for (auto [type, panel] : panels)
        if (panel) panel->SetActive(type == which);
}

void ConsentManagementUI::OpenWelcomePage() { openPage(PageType::Welcome); }
void ConsentManagementUI::OpenDetailsPage() { openPage(PageType::Details); }
void ConsentManagementUI::OpenReconsiderPage() { openPage(PageType::Reconsider); }
void ConsentManagementUI::OpenRequestDataPage() { openPage(PageType::RequestDataPage); }
void ConsentManagementUI::OpenDeleteDataPage() { openPage(PageType::DeleteDataPage); }
void ConsentManagementUI::OpenSettingsPage() { openPage(PageType::Settings); }

void ConsentManagementUI::SetAnalyticsConsent(bool isOn) {
    isAnalyticsConsentOn = isOn;
    updateAcceptText();
}

void ConsentManagementUI::SetAdvertisementConsent(bool isOn) {
    isAdvertisementConsentOn = isOn;
    updateAcceptText();
}

void ConsentManagementUI::hideAndRaise() {
    gameObject()->SetActive(false);
    // The listeners run after the popup is hidden and receive the reason along with both flags as
    // they stand now.
    ConsentApplied().Raise(PopupOpenReason, isAnalyticsConsentOn, isAdvertisementConsentOn);
}

void ConsentManagementUI::OnDetailsPageAcceptButtonClicked() {
    // One purpose switched off is enough to ask again. The reconsider page then either returns to
    // the details or raises the event with the same flags.
    if (!isAnalyticsConsentOn || !isAdvertisementConsentOn) {
        OpenReconsiderPage();
        return;
    }
    hideAndRaise();
}

void ConsentManagementUI::OnIamSureButtonClicked() { hideAndRaise(); }

// Sets the flags without moving the toggles, which catch up when the popup is next enabled.
void ConsentManagementUI::AutoGiveAllConsent() {
    SetAnalyticsConsent(true);
    SetAdvertisementConsent(true);
    hideAndRaise();
}

void ConsentManagementUI::CloseConsentPopup() { gameObject()->SetActive(false); }

namespace {
std::string textOf(Engine::InputField* field) { return field ? field->text() : std::string(); }
// Text made up of spaces, tabs or line breaks counts as blank, as does an empty string.
bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }
// Nothing is sent: the field is emptied and its placeholder says what is needed.
void showNeeded(Engine::InputField* field, const char* why) {
    Engine::Debug::LogWarning(std::string("[CONSENT] ") + why + "; nothing is sent.");
    if (!field) return;
    field->SetText("");
    if (field->placeholder) field->placeholder->text = why;
}
}  // namespace

const char* const ConsentManagementUI::RequestNeedsContact = "Enter your e-mail or phone number";
const char* const ConsentManagementUI::DeleteNeedsEmail = "Enter your e-mail";

void ConsentManagementUI::RequestModifyData() {
    // Either contact is enough, so a phone number alone passes. The hint appears in the e-mail
    // field even though both are blank.
    if (blank(textOf(requestEmail)) && blank(textOf(requestPhoneNumber))) {
        showNeeded(requestEmail, RequestNeedsContact);
        return;
    }
    if (auto* root = Common::ZeltoGameManager::Instance())
        root->RequestData(textOf(requestEmail), textOf(requestPhoneNumber), textOf(requestIdentifier));
    gameObject()->SetActive(false);
}

void ConsentManagementUI::DeleteData() {
    if (blank(textOf(deleteEmail))) {
        showNeeded(deleteEmail, DeleteNeedsEmail);
        return;
    }
    if (auto* root = Common::ZeltoGameManager::Instance())
        root->DeleteData(textOf(deleteEmail), textOf(deleteIdentifier));
    gameObject()->SetActive(false);
}

}  // namespace Zelto::UI
