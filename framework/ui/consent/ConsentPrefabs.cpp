/*
 * Builds the two consent popups in code and registers them as resources. Small helpers make the
 * buttons, switches, input fields and pages, and each control is tied to a member function of the
 * popup's component through a Ref. The centre's pages are siblings in one box that start hidden,
 * and the component's panel pointers decide which is shown. Both popups are left inactive for
 * whoever shows them.
 */
#include "framework/ui/consent/ConsentPrefabs.h"

#include "framework/ui/UIParts.h"
#include "framework/ui/consent/ConsentManagementUI.h"
#include "framework/ui/consent/NewConsentPopUp.h"

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <string>

namespace Zelto::UI {

using namespace Engine;

namespace {
constexpr Color Dim{0, 0, 0, 0.7f};
constexpr Color Paper{0.97f, 0.97f, 0.95f, 1};
constexpr Color Accept{0.13f, 0.48f, 0.26f, 1};  // white reads on it at 4.5:1 and more
constexpr Color Decline{0.45f, 0.45f, 0.5f, 1};

using Parts::Box;
using Parts::Fill;
using Parts::Label;

// Makes the 420 by 150 button both popups use. The created caption is handed back through the
// pointer so its text can be changed later.
Button* button(const std::string& name, GameObject* parent, Vector2 position, Color color, Text** caption,
               const std::string& text) {
    return Parts::ButtonBox(name, parent, position, {420, 150}, color, text, 52, caption);
}

// A button of the consent centre calling one of its operations.
void centreButton(const std::string& name, GameObject* page, Vector2 position, const std::string& text,
                  Ref<ConsentManagementUI> centre, void (ConsentManagementUI::*operation)(), Color color = Accept,
                  Text** caption = nullptr) {
    Text* made = nullptr;
    auto* b = button(name, page, position, color, &made, text);
    if (caption) *caption = made;
    // The listener keeps a Ref and asks it at each click, so a click does nothing once the Ref no
    // longer yields a centre.
    b->onClick.AddListener([centre, operation] {
        if (auto* c = centre.get()) (c->*operation)();
    });
}

// Makes a labelled switch. In the 800 wide row the label covers x from -390 to 150 and the switch
// from 220 to 380, so they do not overlap.
Toggle* centreToggle(const std::string& name, GameObject* page, float y, const std::string& text,
                     Ref<ConsentManagementUI> centre, void (ConsentManagementUI::*operation)(bool)) {
    auto* row = Parts::Rect(name, page, {0, y}, {800, 120});
    Label("Label", row, text, {-120, 0}, {540, 110}, 44);
    auto* image = Box("Switch", row, {300, 0}, {160, 90}, Decline);
    auto* toggle = image->gameObject()->AddComponent<Toggle>();
    toggle->targetGraphic = image;
    auto* mark = Box("On", image->gameObject(), {35, 0}, {80, 80}, Accept);
    // The mark lies over the right half of the switch and must not take the press, which belongs
    // to the image carrying the toggle.
    mark->raycastTarget = false;
    toggle->graphic = mark->gameObject();
    toggle->onValueChanged.AddListener([centre, operation](bool on) {
        if (auto* c = centre.get()) (c->*operation)(on);
    });
    return toggle;
}

// Makes an input field whose text and hint share one rectangle inside a white box. The hint label
// is also where the centre writes what is needed when a request has no contact.
InputField* centreInput(const std::string& name, GameObject* page, float y, const std::string& hint) {
    auto* image = Box(name, page, {0, y}, {800, 110}, Color::White());
    auto* field = image->gameObject()->AddComponent<InputField>();
    field->targetGraphic = image;
    field->textComponent = Label("Text", image->gameObject(), "", {0, 0}, {760, 100}, 40);
    field->placeholder = Label("Placeholder", image->gameObject(), hint, {0, 0}, {760, 100}, 40, Decline);
    return field;
}

// Makes a hidden page as large as the box, with its title at the top. The body text covers y from
// 270 to 530, where a switch or field placed at 300 would collide with it, so pages with such
// controls pass an empty text and get no body label.
GameObject* centrePage(const std::string& name, GameObject* box, const std::string& title, const std::string& text) {
    auto* page = Parts::Rect(name, box, {0, 0}, {940, 1400});
    Label("Title", page, title, {0, 590}, {860, 110}, 60);
    if (!text.empty()) Label("Text", page, text, {0, 400}, {820, 260}, 38);
    page->SetActive(false);
    return page;
}

GameObject* buildConsentManagementPopup(GameObject* parent) {
    using C = ConsentManagementUI;
    auto* root = Parts::Rect(ConsentManagementResource, parent, {0, 0}, {0, 0});
    // Anchoring to opposite corners with no size of its own makes the root fill its parent. This
    // popup brings no canvas, unlike the other one.
    RectOf(root)->SetAnchors({0, 0}, {1, 1});
    RectOf(root)->SetSizeDelta({0, 0});
    Fill("Dim", root, Dim);
    auto* panel = Box("CentreBox", root, {0, 0}, {940, 1400}, Paper)->gameObject();
    root->SetActive(false);  // wakes when the UI module shows it, with its pages in place
    // The component exists before the pages because the button and switch listeners made below
    // need a Ref to it.
    auto* centre = root->AddComponent<ConsentManagementUI>();
    Ref<ConsentManagementUI> self(centre);

    centre->welcomePanel = centrePage("WelcomePage", panel, "YOUR DATA, YOUR CHOICE",
                                      "We measure how the game is played and show ads that suit you. You can "
                                      "accept both, or choose in the details.");
    // Accepting here skips the details and reconsider pages: both flags go on, the popup hides and
    // the event is raised.
    centreButton("AcceptAllButton", centre->welcomePanel, {0, 0}, "ACCEPT ALL", self, &C::AutoGiveAllConsent);
    centreButton("DetailsButton", centre->welcomePanel, {0, -200}, "DETAILS", self, &C::OpenDetailsPage, Decline);
    centreButton("SettingsButton", centre->welcomePanel, {0, -400}, "SETTINGS", self, &C::OpenSettingsPage, Decline);

    centre->welcomeDetailsPanel = centrePage("DetailsPage", panel, "PRIVACY CHOICES", "");
    // The toggle is also added to the list the centre reads, so it shows the stored choice when
    // the popup is enabled. A switch left out of the list would still change the flag but would
    // not follow the record.
    centre->analyticsToggles.push_back(centreToggle("AnalyticsToggle", centre->welcomeDetailsPanel, 300,
                                                    "Game analytics", self, &C::SetAnalyticsConsent));
    centre->advertisementToggles.push_back(centreToggle("AdsToggle", centre->welcomeDetailsPanel, 150,
                                                        "Ads that suit you", self, &C::SetAdvertisementConsent));
    // The caption's address is kept in acceptButtonText, so the wording follows the two switches.
    // The text given here is just the starting one.
    centreButton("AcceptButton", centre->welcomeDetailsPanel, {0, -400}, C::AcceptText(), self,
                 &C::OnDetailsPageAcceptButtonClicked, Accept, &centre->acceptButtonText);

    centre->reconsiderPanel = centrePage("ReconsiderPage", panel, "ARE YOU SURE?",
                                         "Without your consent the game cannot be measured and its ads will not "
                                         "suit you.");
    // Confirms the refusal with the flags as they are, while the button below returns to the
    // details without losing them.
    centreButton("SureButton", centre->reconsiderPanel, {0, 0}, "I AM SURE", self, &C::OnIamSureButtonClicked, Decline);
    centreButton("BackButton", centre->reconsiderPanel, {0, -200}, "BACK", self, &C::OpenDetailsPage);

    centre->settingsPanel = centrePage("SettingsPage", panel, "PRIVACY SETTINGS", "");
    centreButton("ChoicesButton", centre->settingsPanel, {0, 300}, "CHOICES", self, &C::OpenDetailsPage);
    centreButton("RequestButton", centre->settingsPanel, {0, 100}, "MY DATA", self, &C::OpenRequestDataPage, Decline);
    centreButton("DeleteButton", centre->settingsPanel, {0, -100}, "DELETE", self, &C::OpenDeleteDataPage, Decline);
    // Hides the centre without raising ConsentApplied, so switches changed on the details page are
    // not passed on.
    centreButton("CloseButton", centre->settingsPanel, {0, -400}, "CLOSE", self, &C::CloseConsentPopup, Decline);

    centre->requestDataPanel = centrePage("RequestDataPage", panel, "REQUEST MY DATA", "");
    centre->requestEmail = centreInput("Email", centre->requestDataPanel, 300, "E-mail");
    centre->requestPhoneNumber = centreInput("Phone", centre->requestDataPanel, 150, "Phone number");
    centre->requestIdentifier = centreInput("Identifier", centre->requestDataPanel, 0, "Player id");
    // At x -230 and 230 the two 420 wide buttons cover -440 to -20 and 20 to 440, which leaves a
    // gap of 40 and stays within the 940 wide page.
    centreButton("SendButton", centre->requestDataPanel, {-230, -400}, "SEND", self, &C::RequestModifyData);
    centreButton("BackButton", centre->requestDataPanel, {230, -400}, "BACK", self, &C::OpenSettingsPage, Decline);

    centre->deleteDataPanel = centrePage("DeleteDataPage", panel, "DELETE MY DATA", "");
    // These are fields of their own, separate from those on the request page, so text typed there
    // is not carried over.
    centre->deleteEmail = centreInput("Email", centre->deleteDataPanel, 300, "E-mail");
    centre->deleteIdentifier = centreInput("Identifier", centre->deleteDataPanel, 150, "Player id");
    centreButton("SendButton", centre->deleteDataPanel, {-230, -400}, "DELETE", self, &C::DeleteData);
    centreButton("BackButton", centre->deleteDataPanel, {230, -400}, "BACK", self, &C::OpenSettingsPage, Decline);
    return root;
}

// Builds the accept or decline popup on its own canvas. The component is added before the buttons
// because they store their captions in it, which is what lets SetButtonTexts replace the wording
// later.
GameObject* buildConsentPopup(GameObject* parent) {
    auto* root = CreateCanvas(ConsentPopupResource, 29000, parent);
    Fill("Dim", root, Dim);
    auto* panel = Box("ConsentBox", root, {0, 0}, {940, 1000}, Paper)->gameObject();
    Label("Title", panel, "YOUR PRIVACY", {0, 390}, {860, 110}, 64);
    auto* popup = root->AddComponent<NewConsentPopUp>();
    popup->_description = Label("Description", panel,
                                "We use data from this device to measure how the game is played and to show ads "
                                "that suit you. Accept to agree, or decline and play with ads that do not use "
                                "your data.",
                                {0, 80}, {820, 460}, 40);
    auto* yes = button("AcceptButton", panel, {-230, -360}, Accept, &popup->_yesButtonText, "ACCEPT");
    auto* no = button("DeclineButton", panel, {230, -360}, Decline, &popup->_noButtonText, "DECLINE");
    Ref<NewConsentPopUp> self(popup);
    yes->onClick.AddListener([self] {
        if (auto* p = self.get()) p->OnYesButtonClick();
    });
    no->onClick.AddListener([self] {
        if (auto* p = self.get()) p->OnNoButtonClick();
    });
    root->SetActive(false);
    return root;
}
}  // namespace

void RegisterConsentPrefabs() {
    // Loading by name serves as the test for an earlier registration, so a resource that is
    // already found is left alone and a repeated call does not replace it.
    if (!Resources::Load(ConsentPopupResource)) Resources::RegisterPrefab(ConsentPopupResource, buildConsentPopup);
    if (!Resources::Load(ConsentManagementResource))
        Resources::RegisterPrefab(ConsentManagementResource, buildConsentManagementPopup);
}

}  // namespace Zelto::UI
