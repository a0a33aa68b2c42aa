/*
 * Applies a currency code, which comes from the start-up checks or from the player's choice in the
 * popup. Both ways set currentCurrency, start currencyDisplay and raise OnCurrencyComplete. The
 * coroutines wait until setCurrencies has brought a non-empty list, so code and list may arrive in
 * either order. In the popup, buildRows makes the rows, setSetected marks the tapped one and
 * currencyConfirmed sends it to the backend. The stored CurrencySet is 0 while a choice is open
 * and becomes 1 when the backend call succeeds.
 */
#include "bonus/CurrencyController.h"

#include "backend/AWS.h"
#include "backend/FacebookManager.h"
#include "shell/PopupsManager.h"

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using Engine::GameObject;
using Engine::PlayerPrefs;

void CurrencyController::Start() {
    instance = this;
    FacebookManager::OnInitComplete.Add(this, &CurrencyController::showPopupIfNotSet);
}

void CurrencyController::OnDestroy() {
    FacebookManager::OnInitComplete.RemoveTarget(this);
    if (instance == this) instance = nullptr;
}

// A Facebook login became ready while the player still has to choose.
void CurrencyController::showPopupIfNotSet() {
    // Only a stored 0 opens the popup; a missing key means that no choice has been asked for.
    if (PlayerPrefs::HasKey("CurrencySet") && PlayerPrefs::GetInt("CurrencySet", 1) == 0) StartRoutine(popupRoutine());
}

void CurrencyController::setCurrency(const std::string& currency) {
    if (currency.empty()) {
        PlayerPrefs::SetInt("CurrencySet", 0);
        StartRoutine(popupRoutine());
        return;
    }
    currentCurrency = currency;
    StartRoutine(currencyDisplay());
    // Raised without waiting for the list, so a listener may still find currencies() empty.
    OnCurrencyComplete.Raise();
}

Engine::Routine CurrencyController::popupRoutine() {
    while (_currencies.empty()) co_await Engine::NextFrame();
    // The confirm button stays off until a row is tapped; setSetected turns it on again.
    if (auto* p = play.get()) p->interactable = false;
    buildRows();
    if (auto* popup = currenciesPopup.get()) popup->SetActive(true);
    // The rows take their places now, not at the end of the frame: the player may tap at once.
    if (auto* content = scrollViewContent.get())
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(Engine::RectOf(content));
    if (AWS::Instance) AWS::Instance->RecordTransition(PopupTransition);
}

Engine::Routine CurrencyController::currencyDisplay() {
    while (_currencies.empty()) co_await Engine::WaitForSeconds(0.1);
    auto icon = getCurrencyIcon();
    for (auto* image : {jackpot_icon.get(), moneyWin_icon.get()})
        if (image) image->sprite = icon;
    rulesController.Invoke();
}

void CurrencyController::buildRows() {
    auto* content = scrollViewContent.get();
    if (!content || !currencyPrefab) return;
    // The index loop relies on Destroy leaving the children in place for now; that is also why
    // row() has to skip destroyed ones.
    for (int i = 0; i < content->childCount(); ++i) Engine::Destroy(content->GetChild(i));
    Engine::Ref<CurrencyController> self(this);
    for (const auto& c : _currencies) {
        GameObject* r = Engine::Instantiate(currencyPrefab, content);
        r->SetName(c.name);
        if (auto* flag = r->FindChild("Flag"); flag && flag->GetComponent<Engine::Image>())
            flag->GetComponent<Engine::Image>()->sprite = getFlag(c.name);
        if (auto* text = r->FindChild("Text"); text && text->GetComponent<Engine::Text>())
            text->GetComponent<Engine::Text>()->SetText(c.symbol + " " + c.name);
        if (auto* selected = r->FindChild("Selected")) selected->SetActive(false);
        if (auto* button = r->GetComponentInChildren<Engine::Button>(true)) {
            // The name is captured by value because c refers into _currencies, which setCurrencies
            // can replace while the rows live. The Ref covers a tap that comes after the
            // controller is gone.
            button->onClick.AddListener([self, name = c.name] {
                if (auto* me = self.get()) me->setSetected(name);
            });
        }
    }
}

// The live row of that name (rows being replaced are skipped).
GameObject* CurrencyController::row(const std::string& name) const {
    auto* content = scrollViewContent.get();
    if (!content) return nullptr;
    for (int i = 0; i < content->childCount(); ++i) {
        auto* child = content->GetChild(i);
        if (!child->IsDestroyed() && child->name() == name) return child;
    }
    return nullptr;
}

// Unmarks the old row before marking the new one, so a second tap on the same row leaves it
// marked. Tapping GBP and then USD hides the mark on GBP, stores USD and shows its mark.
void CurrencyController::setSetected(const std::string& name) {
    if (!_selected.empty()) {
        if (auto* r = row(_selected); r && r->FindChild("Selected")) r->FindChild("Selected")->SetActive(false);
    }
    _selected = name;
    if (auto* r = row(_selected); r && r->FindChild("Selected")) r->FindChild("Selected")->SetActive(true);
    if (auto* p = play.get()) p->interactable = true;
}

void CurrencyController::currencyConfirmed() {
    if (_selected.empty()) {
        Engine::Debug::LogWarning("[CURRENCY] no currency selected");
        return;
    }
    // The choice takes effect here before the backend answers. Only a successful reply writes
    // CurrencySet 1, closes the popup and reloads the state; after a failure a stored 0 remains,
    // and the next showPopupIfNotSet asks again.
    currentCurrency = _selected;
    StartRoutine(currencyDisplay());
    if (AWS::Instance) {
        Engine::Ref<CurrencyController> self(this);
        AWS::Instance->CallLambdaFunctionWithCallbackIfSuccess(
            setCurrencyFunction, CurrencyRequest{FacebookManager::FBid(), currentCurrency}, [self](const std::string&) {
                auto* me = self.get();
                if (!me) return;
                PlayerPrefs::SetInt("CurrencySet", 1);
                if (auto* popup = me->currenciesPopup.get()) popup->SetActive(false);
                me->reloadState.Invoke();
            });
    }
    if (PopupsManager::instance) PopupsManager::instance->showLoading(false, PopupsManager::DefaultLoadingText);
    if (AWS::Instance)
        AWS::Instance->RecordEvent("Currency_Selected", "Currency Selection Page", 0, 0, currentCurrency);
    OnCurrencyComplete.Raise();
}

std::string CurrencyController::getCurrencySymbol() const {
    for (const auto& c : _currencies)
        if (c.name == currentCurrency) return c.symbol;
    return "£";
}

Engine::SpritePtr CurrencyController::getCurrencyIcon() const {
    return currentCurrency == "USD" ? dollarIcon : poundIcon;
}

// Every code other than "USD" gets the GBP flag, so a further currency needs its own case here.
Engine::SpritePtr CurrencyController::getFlag(const std::string& currency) const {
    return currency == "USD" ? flagUSD : flagGBP;
}
