/*
 * Builds four windows under one parent and gives the host the references it needs for two of them,
 * how to win and rate us. The logout popup is not stored on the host, so it has to be found by its
 * name, and the seasonal one belongs to a component added to the parent. Presses go to the host,
 * to that component or to a singleton. The host is captured as a bare pointer, so it must live as
 * long as these buttons.
 */
#include "shell/screens/GamePopups.h"

#include "backend/FacebookManager.h"
#include "shell/MenuAndSettings.h"
#include "shell/PopupsManager.h"
#include "shell/halloweenPopup.h"

#include "shell/kit/PopupParts.h"
#include "shell/kit/UiBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace Engine;
using namespace PopupParts;
namespace C = UiBuilder::Colors;

namespace {
constexpr Color Grey{0.8f, 0.8f, 0.84f, 1};

// Joins a window button and its press handler in one call; y is the button's height in the window
// body.
Engine::Button* Action(const std::string& name, GameObject* body, const std::string& caption, float y,
                       std::function<void()> pressed, Color color = C::Gold) {
    auto* b = WindowButton(name, body, caption, y, color);
    b->onClick.AddListener(std::move(pressed));
    return b;
}
}  // namespace

void BuildGamePopups(GameObject* parent, PopupsManager* host) {
    // How to win.
    Window how = PopupWindow("HowToWinPopup", parent, 1160, "HOW TO WIN");
    // The host's container sets the number of rows, so it must have its size before this runs; an
    // empty one gives no labels. Rows go down by 90: 330, 240, 150, 60. A fifth would sit at -30
    // and, being 80 high, run into the tick row at -90.
    for (size_t i = 0; i < host->howToWin_prizes.size(); ++i)
        host->howToWin_prizes[i] = UiBuilder::Label(
            "HowToWinPrize" + std::to_string(i + 1), how.body,
            {.position = {0, 330 - 90.0f * static_cast<float>(i)}, .size = {800, 80}, .fontSize = 52, .color = C::Ink});
    auto* tickBox = UiBuilder::Button("HowToWinTick", how.body,
                                      {.position = {-300, -90}, .size = {80, 80}, .color = Color::White()});
    auto* tick = UiBuilder::Box("Check", tickBox->gameObject(), {0, 0}, {56, 56}, C::Purple);
    // The mark is only a picture lying over the button, so taps are left to the tick box's own
    // image.
    tick->raycastTarget = false;
    tick->gameObject()->SetActive(false);
    host->howToWin_check = tick->gameObject();
    tickBox->onClick.AddListener([host] { host->toggleHowToWinCheck(); });
    UiBuilder::Label("HowToWinTickCaption", how.body,
                     {.text = "DON'T SHOW AGAIN",
                      .position = {60, -90},
                      .size = {600, 80},
                      .fontSize = 40,
                      .color = C::Ink,
                      .alignment = TextAnchor::MiddleLeft});
    // The prize table and the terms open over the popup, which waits under them.
    Action("HowToWinPrizesButton", how.body, "ALL PRIZES", -220, [] {
        // The menu is looked up at the press, not at build time, so it may be created after this
        // popup; with no menu the press does nothing.
        if (MenuAndSettings::instance) MenuAndSettings::instance->showCombosFromPopup();
    });
    Action("HowToWinTermsButton", how.body, "T&Cs", -360, [] {
        if (MenuAndSettings::instance) MenuAndSettings::instance->showTCsFromPopup();
    });
    Action("HowToWinCloseButton", how.body, "OK", -500, [host] { host->hideHowToWin(); });
    host->howToWinPopup = how.popup;

    // Rate us.
    Window rate = PopupWindow("RateUsPopup", parent, 700, "ENJOYING TREVOLO?");
    Action("RateUsRateButton", rate.body, "RATE US", -20, [host] { host->RatePressed(); });
    CloseButton("RateUsLaterButton", rate.body, rate.popup, "NOT NOW", -180);
    host->rateUsPopup = rate.popup;

    // Logout confirmation.
    Window logout = PopupWindow("LogoutPopup", parent, 700, "LOG OUT?");
    Ref<GameObject> logoutPopup(logout.popup);
    Action("LogoutConfirmButton", logout.body, "LOG OUT", -20, [logoutPopup] {
        // The popup is hidden before the logout starts, so it is closed whatever the logout does
        // next; without a FacebookManager the press only closes it.
        if (logoutPopup) logoutPopup->SetActive(false);
        if (FacebookManager::instance) FacebookManager::instance->logout();
    });
    // The close button is made without a colour argument, so its image is tinted afterwards to set
    // it apart from the gold LOG OUT.
    CloseButton("LogoutCancelButton", logout.body, logout.popup, "CANCEL", -180)->GetComponent<Image>()->color = Grey;

    // The seasonal popup.
    Window seasonal = PopupWindow("SeasonalPopup", parent, 700, "SEASON'S GREETINGS!");
    // On the parent the component does not go inactive with the popup it shows and hides.
    auto* season = parent->AddComponent<halloweenPopup>();
    season->popup = seasonal.popup;
    Action("SeasonalCloseButton", seasonal.body, "THANKS", -180, [season] { season->hidePopup(); });
}
