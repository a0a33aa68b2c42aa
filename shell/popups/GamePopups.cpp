/*
 * Builds four popups from the same parts: a dimmed panel, a titled window and buttons whose
 * handlers call the host, the menu or a manager. How to win and rate us are handed over through
 * the host's fields, the logout and seasonal popups through the returned struct. All are
 * deactivated once filled, and showing them is left to other code.
 */
#include "shell/popups/GamePopups.h"

#include "backend/FacebookManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/MenuAndSettings.h"
#include "shell/PopupFadeIn.h"
#include "shell/PopupsManager.h"
#include "shell/UiBuilder.h"
#include "shell/halloweenPopup.h"

using namespace Engine;
namespace C = UiBuilder::Colors;

namespace {
// Returns the window's body, to which the caller adds the contents. Positions count from the
// centre with y up, so the title sits 90 below the top edge: at 460 in a window 1100 high.
GameObject* Window(const std::string& name, GameObject* popup, float height, const std::string& title) {
    auto* body = UiBuilder::Box(name + "Window", popup, {0, 0}, {900, height}, C::Panel)->gameObject();
    UiBuilder::Label(name + "Title", body,
                     {.text = title, .position = {0, height / 2 - 90}, .size = {820, 110}, .fontSize = 64, .color = C::Purple})
        ->fontStyle = FontStyle::Bold;
    return body;
}

Engine::Button* Action(const std::string& name, GameObject* body, const std::string& caption, float y,
                       std::function<void()> pressed, Color color = C::Gold) {
    auto* b = UiBuilder::Button(name, body, {.caption = caption, .position = {0, y}, .size = {560, 120}, .color = color});
    b->onClick.AddListener(std::move(pressed));
    return b;
}

// The returned closure can be copied and called from other handlers, as the logout button does. It
// does nothing once the popup is gone.
std::function<void()> Hide(GameObject* popup) {
    Ref<GameObject> self(popup);
    return [self] {
        if (self) self->SetActive(false);
    };
}

// Looked up at each press and not while building, so the menu may be created after these popups.
// The callers test for null.
MenuAndSettings* Menu() { return MenuAndSettings::instance; }
}  // namespace

// The host must not be null and has to outlive the buttons, because their handlers keep its plain
// pointer.
GamePopups BuildGamePopups(GameObject* parent, PopupsManager* host) {
    GamePopups out;
    // How to win.
    auto* how = PopupFadeIn::Panel("HowToWinPopup", parent, C::Dim);
    auto* body = Window("HowToWin", how, 1100, "HOW TO WIN");
    // The host's container sets the number of rows. Four rows lie at 330, 240, 150 and 60; a fifth
    // at -30 would run into the tick row at -90.
    for (size_t i = 0; i < host->howToWin_prizes.size(); ++i)
        host->howToWin_prizes[i] = UiBuilder::Label("HowToWinPrize" + std::to_string(i + 1), body,
                                                    {.position = {0, 330 - 90.0f * static_cast<float>(i)},
                                                     .size = {800, 80},
                                                     .fontSize = 52,
                                                     .color = C::Ink});
    auto* tickBox = UiBuilder::Button("HowToWinTick", body, {.position = {-300, -90}, .size = {80, 80}, .color = Color::White()});
    auto* tick = UiBuilder::Box("Check", tickBox->gameObject(), {0, 0}, {56, 56}, C::Purple);
    // The mark lies on top of its button and must not take the presses meant for it.
    tick->raycastTarget = false;
    tick->gameObject()->SetActive(false);
    host->howToWin_check = tick->gameObject();
    tickBox->onClick.AddListener([host] { host->toggleHowToWinCheck(); });
    UiBuilder::Label("HowToWinTickCaption", body,
                     {.text = "DON'T SHOW AGAIN", .position = {60, -90}, .size = {600, 80}, .fontSize = 40, .color = C::Ink,
                      .alignment = TextAnchor::MiddleLeft});
    Action("HowToWinPrizesButton", body, "ALL PRIZES", -220, [] {
        if (auto* m = Menu()) m->showCombosFromPopup();
    });
    Action("HowToWinTermsButton", body, "T&Cs", -350, [] {
        if (auto* m = Menu()) m->showTCsFromPopup();
    });
    Action("HowToWinCloseButton", body, "OK", -480, [host] { host->hideHowToWin(); });
    how->SetActive(false);
    host->howToWinPopup = how;

    // Rate us.
    auto* rate = PopupFadeIn::Panel("RateUsPopup", parent, C::Dim);
    auto* rateBody = Window("RateUs", rate, 700, "ENJOYING TREVOLO?");
    Action("RateUsRateButton", rateBody, "RATE US", -20, [host] { host->RatePressed(); });
    Action("RateUsLaterButton", rateBody, "NOT NOW", -180, Hide(rate), Color{0.8f, 0.8f, 0.84f, 1});
    rate->SetActive(false);
    host->rateUsPopup = rate;

    // Logout confirmation.
    auto* logout = PopupFadeIn::Panel("LogoutPopup", parent, C::Dim);
    auto* logoutBody = Window("Logout", logout, 700, "LOG OUT?");
    auto hideLogout = Hide(logout);
    // The popup is hidden first, so it closes even when there is no FacebookManager to log out
    // from.
    Action("LogoutConfirmButton", logoutBody, "LOG OUT", -20, [hideLogout] {
        hideLogout();
        if (FacebookManager::instance) FacebookManager::instance->logout();
    });
    Action("LogoutCancelButton", logoutBody, "CANCEL", -180, hideLogout, Color{0.8f, 0.8f, 0.84f, 1});
    logout->SetActive(false);
    out.logoutPopup = logout;

    // The seasonal popup.
    auto* seasonal = PopupFadeIn::Panel("SeasonalPopup", parent, C::Dim);
    auto* seasonalBody = Window("Seasonal", seasonal, 700, "SEASON'S GREETINGS!");
    // The component sits on the parent and not on the popup it controls, so hiding the popup does
    // not deactivate the component's own object.
    auto* season = parent->AddComponent<halloweenPopup>();
    season->popup = seasonal;
    Action("SeasonalCloseButton", seasonalBody, "THANKS", -180, [season] { season->hidePopup(); });
    seasonal->SetActive(false);
    out.seasonalPopup = seasonal;
    return out;
}
