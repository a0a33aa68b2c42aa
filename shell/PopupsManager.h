#pragma once
// The host of every game popup: the modal loading popup, the common error popup and the intro
// shown when a login starts. The panels are laid out in the scene; this component only switches
// them on and off.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"

class PopupsManager : public Engine::Component {
public:
    static inline PopupsManager* instance = nullptr;   // the last one woken

    static constexpr const char* DefaultLoadingText = "LOADING TREVOLO...";

    // Set in the scene.
    Engine::Ref<Engine::GameObject> loadingPopup;   // covers the screen and takes every tap below it
    Engine::Ref<Engine::GameObject> loadingText;    // label object with one text component
    Engine::Ref<Engine::GameObject> loadingBG;      // the loading popup's dark background
    Engine::Ref<Engine::GameObject> errorPopup;     // wording and close button are the panel's own
    Engine::Ref<Engine::GameObject> introPopup;

    // The label shows when asked for or when the text is not the default; the dark background
    // only when asked for. Not counted: one hideLoading ends any number of shows.
    void showLoading(bool showText, const std::string& textToShow);
    void hideLoading();
    void showLoadingNoText();      // showLoading(false, DefaultLoadingText)
    void showLoadingWithText();    // showLoading(true, DefaultLoadingText)
    using ErrorTicket = uint64_t;
    // Takes the loading popup down, shows the error popup and records "Error_Popup_Shown". onClose
    // (a failed step's retry) runs when the player closes the popup with its button.
    ErrorTicket showError(std::function<void()> onClose = {});
    // The failure behind a ticket is over: its onClose is dropped, and the popup closes unless
    // another shown error still holds it.
    void withdrawError(ErrorTicket ticket);
    // The popup's button: closes it and runs the onClose of every error it showed.
    void closeError();
    // The intro for 1.3 s, then the loading popup with its text unless the lobby is ready by then.
    void showIntroAndLoading();

    static constexpr double IntroSeconds = 1.3;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine introThenLoading();

    std::map<ErrorTicket, std::function<void()>> shownErrors;   // until the popup closes
    ErrorTicket nextTicket = 1;
};
