#pragma once
// The player's VIP state and whether interstitials between lines are shown, the VIP bonus, the
// seven-day no-ads period the backend holds, and the objects of the header, the lines page, the
// side menu and the popups that show them.
#include "backend/AWS.h"

#include "wire/bonus/VIPRecords.h"

#include "engine/Object.h"
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <string>

namespace Engine {
class CanvasGroup;
class HorizontalLayoutGroup;
class Image;
class Text;
}  // namespace Engine
class ShareScript;

class VIPController : public Engine::Component {
public:
    static inline VIPController* instance = nullptr;

    using CheckVIPRequest = VIPControllerRecords::CheckVIPRequest;
    using CheckVIPBonusResponse = VIPControllerRecords::CheckVIPBonusResponse;
    using CheckNoAdsResponse = VIPControllerRecords::CheckNoAdsResponse;

    static constexpr const char* ConfirmedKey = "VIPConfirmed";  // 1: the confirmation popup has been shown
    static constexpr const char* ShareText = "Check this out! I am a VIP in Trevolo!";
    static constexpr int64_t NoAdsPeriodMs = 7 * 86'400'000LL;
    static constexpr double BonusAfterSeconds = 30;    // fixed game time since the start before a VIP start pays
    static constexpr double RecheckAfterSeconds = 30;  // after a period's end, its check again
    static constexpr const char* RecheckName = "checkIfNoAds";

    bool isVIP = false;              // off at every start; subscriptionPurchased turns it on
    bool showAds = true;             // false while the player is VIP or a no-ads period runs
    int64_t timeNoAdsPurchased = 0;  // Unix ms: start of the running no-ads period as last reported
    bool buying = false;             // a VIP start in this run: bonus replies show no bonus popup
    bool buyingnoAds = false;        // noAds() in this run: every later no-ads reply closes the loading popup
    std::string checkVIPBonusfunction = "Trevolo-VIPSignUpBonus";
    std::string checkNoAdsfunction = "Trevolo-NoAdsPurchased";

    // Scene objects (any may be missing).
    Engine::Ref<Engine::CanvasGroup> LuckyLinesButton;  // the picker's lucky-lines button
    Engine::Ref<Engine::CanvasGroup> AutoLines;         // the lines page's auto-lines button
    Engine::Ref<Engine::GameObject> vipBanner;          // the lines page's offer, for a player who is not VIP
    Engine::Ref<Engine::GameObject> profileVIP;         // the side menu's badge, for a VIP
    Engine::Ref<Engine::GameObject> VIPButton_lines, VIPButton_draws;
    Engine::Ref<Engine::HorizontalLayoutGroup> headerButtonsLayout_draws, headerButtonsLayout_lines;
    Engine::Ref<Engine::GameObject> vipBonus, vipBonusBG;  // the bonus popup and its background
    Engine::Ref<Engine::GameObject> VIPConfirmationPopup;
    Engine::Ref<Engine::Image> noAdsHeaderButton;
    Engine::SpritePtr noAdsPurchased;             // the header button's picture while a period runs...
    Engine::SpritePtr noAdsOffered;               // ...and while none does
    Engine::Ref<Engine::GameObject> noAdsPanel;   // opened by noAdsHeaderButton
    Engine::Ref<Engine::GameObject> noAdsBought;  // the no-ads panel's running period
    Engine::Ref<Engine::GameObject> noAdsOffer;   // the no-ads panel's offer, while no period runs
    Engine::Ref<Engine::Text> noAdsRemainingDays;
    Engine::Ref<ShareScript> share;

    // Dims the lucky-lines and auto-lines buttons for a player who is not VIP, shows the VIP
    // objects, folds VIP into showAds (a false showAds stays false) and sets the header paddings.
    void refreshVIPUI();
    void checkVIPBonus();  // start 0: the day's bonus of a VIP
    // VIP on. More than BonusAfterSeconds into the run: the bonus with start 1 (and this receipt
    // of the purchase) and the confirmation popup once per install. The promo cards go.
    void subscriptionPurchased(const std::string& receipt = {});
    void GetVIPBonus();  // sets buying; start 1
    void OnInitCheckReturned(const AWS::ErrorText& err, const CheckVIPBonusResponse& response);
    // A period begins now (start 1 with this receipt of the purchase), behind the loading popup.
    void noAds(const std::string& receipt = {});
    void checkIfNoAds();  // start 0
    void OnCheckNoAdsReturned(const AWS::ErrorText& err, const CheckNoAdsResponse& response);
    // The panel's remaining time; with the period over (or none) the panel shows the offer.
    void updateDaysRemaining();
    void showNoAdsPanel();  // updateDaysRemaining, then the panel
    void shareScreenshot();

    // "FOR ANOTHER <color=#56B101FF>4 DAYS!</color>", "...DAY!...", "...20 HOURS!..." for a
    // positive remaining time.
    static std::string RemainingText(int64_t remainingMs);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void askBonus(int start);
    void askNoAds(int start, const std::string& receipt);
    void showNoAdsPeriod(bool running);
    bool periodRuns(int64_t periodStart, int64_t now) const;

    std::string vipReceipt;  // of the last VIP start
    Engine::Event<>::Handle onChecks = 0, onChecksNoAds = 0;
};
