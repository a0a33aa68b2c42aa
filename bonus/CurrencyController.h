#pragma once
// The player's money currency: the currency cash prizes are paid and shown in. The list of
// currencies comes with the game rules, the player's choice is held by the backend; a player
// without one chooses it once in the currency popup.
#include "wire/bonus/WalletRecords.h"

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Sprite.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class Image;
}  // namespace Engine

class CurrencyController : public Engine::Component {
public:
    using CurrencyRequest = CurrencyControllerRecords::CurrencyRequest;

    static inline CurrencyController* instance = nullptr;  // set at its first frame
    // The player's currency is known, or has just been chosen.
    static inline Engine::Event<> OnCurrencyComplete;

    static constexpr const char* PopupTransition = "Currency_Popup";

    // Scene.
    Engine::Ref<Engine::GameObject> currenciesPopup;    // the choice popup
    Engine::Prefab currencyPrefab;                      // a row: children "Flag", "Text", "Selected"; a button
    Engine::Ref<Engine::GameObject> scrollViewContent;  // the rows' parent
    Engine::Ref<Engine::Button> play;                   // confirms the choice
    Engine::SpritePtr flagGBP, flagUSD, poundIcon, dollarIcon;
    Engine::Ref<Engine::Image> jackpot_icon, moneyWin_icon;  // show the currency icon
    Engine::EventList rulesController;                       // rewrites the prize table's cash rows
    Engine::EventList reloadState;                           // reloads the player's state
    std::string setCurrencyFunction = "Trevolo-setCurrency";

    std::string currentCurrency;  // the player's currency code; "" while unknown

    // The rules' list of currencies, replacing the previous one.
    void setCurrencies(std::vector<Currency> currencies) { _currencies = std::move(currencies); }
    const std::vector<Currency>& currencies() const { return _currencies; }
    // The start-up checks' currency: empty opens the choice (once the list is there), a code
    // becomes the player's currency and raises OnCurrencyComplete.
    void setCurrency(const std::string& currency);

    std::string getCurrencySymbol() const;      // "£" when the code is not in the list
    Engine::SpritePtr getCurrencyIcon() const;  // the dollar icon for "USD", else the pound icon
    Engine::SpritePtr getFlag(const std::string& currency) const;

    // The popup's controls: a row tapped, the confirm button tapped.
    void setSetected(const std::string& name);
    void currencyConfirmed();
    const std::string& selected() const { return _selected; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void showPopupIfNotSet();
    Engine::Routine popupRoutine();
    Engine::Routine currencyDisplay();
    void buildRows();
    Engine::GameObject* row(const std::string& name) const;

    std::vector<Currency> _currencies;
    std::string _selected;
};
