/*
 * Lays out the popups shown at the end of a draw and hands their labels, images and popup objects
 * to the popup host, which fills and shows them later. Small helpers make captions, figures, icons
 * and the drawn row; the popup functions place these in a window body by fixed coordinates, with y
 * growing upwards from the middle. BuildResultsPopups runs them in stacking order after the shared
 * line art is registered, and the coin shower comes last.
 */
#include "shell/screens/ResultsPopups.h"

#include "draws/screens/LinePrefab.h"

#include "draws/Line.h"
#include "shell/PopupsManager.h"

#include "shell/kit/PopupParts.h"
#include "shell/kit/UiBuilder.h"
#include "shell/kit/art/Art.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

using namespace Engine;
using namespace PopupParts;
namespace C = UiBuilder::Colors;

namespace {

// The box is 420 by 60 and centred on the given point; a longer caption needs its size delta
// widened afterwards, as the jackpot's players label does.
Text* Caption(const std::string& name, GameObject* body, const std::string& text, Vector2 at, int size = 36) {
    return UiBuilder::Label(name, body,
                            {.text = text, .position = at, .size = {420, 60}, .fontSize = size, .color = C::Ink});
}

// Created without text, since the value is known only once the host has a result to show.
Text* Figure(const std::string& name, GameObject* body, Vector2 at, Color color = C::Purple) {
    auto* label = UiBuilder::Label(name, body, {.position = at, .size = {300, 80}, .fontSize = 56, .color = color});
    label->fontStyle = FontStyle::Bold;
    return label;
}

Image* Icon(const std::string& name, GameObject* body, Vector2 at, float side) {
    auto* icon = UiBuilder::Box(name, body, at, {side, side}, Color::White());
    // Icons are decoration, so they are kept out of hit testing and a press goes through to what
    // lies behind.
    icon->raycastTarget = false;
    return icon;
}

// The drawn numbers and symbols in a row of seven balls at height y, named prefix + "Number1" ...
// prefix + "Bonus2".
void DrawnRow(const std::string& prefix, GameObject* body, float y, std::array<Text*, LineRules::Numbers>& numbers,
              Image*& bonus1, Image*& bonus2) {
    // Balls are 96 wide and 110 apart, starting at -330, so the fifth stands at -330 + 110 * 4 =
    // 110. The bonus symbols follow at 230 and 340, which leaves a slightly wider gap of 24 before
    // the first of them instead of 14.
    for (int i = 0; i < LineRules::Numbers; ++i) {
        auto* ball = Icon(prefix + "Ball" + std::to_string(i + 1), body, {-330.0f + 110 * i, y}, 96);
        ball->color = C::Navy;
        // The number is a child of its ball, so position zero centres it there and it moves with
        // the ball.
        numbers[i] = UiBuilder::Label(prefix + "Number" + std::to_string(i + 1), ball->gameObject(),
                                      {.position = {0, 0}, .size = {96, 96}, .fontSize = 44});
    }
    bonus1 = Icon(prefix + "Bonus1", body, {230, y}, 96);
    bonus2 = Icon(prefix + "Bonus2", body, {340, y}, 96);
}

// Coins falling from above the win popup on screen (the popups host moves the shower into it,
// behind its texts) for as long as the shower is shown.
GameObject* CoinShower(GameObject* parent) {
    auto* shower = UiBuilder::Stretch("CoinDrop", parent);
    // Registered under a fixed name only when missing, so building the popups again reuses the
    // sprite.
    if (!Sprites::Has("Popups/Coin")) Sprites::Register("Popups/Coin", Art::Coin());
    // The emitter is a thin strip near the top of the window area, and coins start along 880 of
    // its 900 units of width.
    auto* emitter = UiBuilder::Rect("CoinEmitter", shower, {0, 520}, {900, 10});
    auto* coins = emitter->AddComponent<ParticleSystem>();
    // The length comes from the host's own constant, so changing it there changes the shower too.
    coins->duration = static_cast<float>(PopupsManager::CoinDropSeconds);
    coins->playOnAwake = true;
    ParticleSettings& s = coins->settings;
    s.emissionRate = 14;
    s.burst = 8;
    // A cap with plenty of room: 14 coins a second living about 2.2 seconds makes some 31 at once,
    // plus the opening burst of 8.
    s.maxParticles = 120;
    s.lifetime = 2.2f;
    s.lifetimeSpread = 0.4f;
    s.startSpeed = 260;
    s.speedSpread = 120;
    s.direction = -90;
    s.spread = 14;
    // Gravity adds to the downward start speed. In 2.2 seconds a coin falls about 260 * 2.2 + 350
    // * 2.2 * 2.2, or some 2270 units, enough to cross even the 1560-high results popup.
    s.gravity = {0, -700};
    s.emitArea = {880, 0};
    s.rotationSpread = 180;
    s.angularSpread = 240;
    s.startSize = 64;
    s.endSize = 52;
    s.endColor = {1, 1, 1, 0.6f};
    s.sprite = Sprites::Get("Popups/Coin");
    // A fixed seed makes the scatter of the coins repeatable.
    s.randomSeed = 7;
    shower->SetActive(false);
    return shower;
}

// A win popup: its title, the amount label and the close button.
Text* WinPopup(const std::string& name, GameObject* parent, const std::string& title, Ref<GameObject>& popup) {
    // Returns the amount label and hands the popup object back through the reference argument, so
    // one call sets both of the host's fields. The names of the children are built from the
    // popup's name.
    Window w = PopupWindow(name, parent, 900, title);
    popup = w.popup;
    auto* amount = Figure(name + "Amount", w.body, {0, 150});
    // A figure is 300 by 80 by default, too narrow for a long prize at size 72, so the box grows
    // along with the font.
    RectOf(amount->gameObject())->SetSizeDelta({820, 110});
    amount->fontSize = 72;
    CloseButton(name + "CloseButton", w.body, w.popup, "CLOSE", -320);
    return amount;
}

// The results popup: the draw's summary (background, logo, date, drawn row), the winning lines
// with the best line's row, the lucky number, accuracy and biggest win, CONTINUE and SHARE.
void ResultsPopup(GameObject* parent, PopupsManager* host) {
    Window results = PopupWindow("ResultsPopup", parent, 1560, "");
    GameObject* body = results.body;
    host->resultsPopup = results.popup;
    // Built before the logo, date and drawn row so that it lies behind them. It spans y 340 to
    // 780, up to the top edge of the 1560-high window, and the row at 410 with its 96-high balls
    // fits inside.
    host->results_summaryBG = UiBuilder::Box("ResultsSummaryBG", body, {0, 560}, {900, 440}, Color::White());
    host->results_summaryBG->raycastTarget = false;
    host->resultsDrawLogo = Logo("ResultsDrawLogo", body, 650);
    host->results_date = Caption("ResultsDate", body, "", {0, 520}, 40);
    // The date stands on the summary picture, so it takes white in place of the caption's ink
    // colour.
    host->results_date->color = Color::White();
    DrawnRow("Results", body, 410, host->results_number, host->results_bonus1, host->results_bonus2);
    Caption("ResultsWinningLinesTitle", body, "WINNING LINES", {-120, 290});
    host->results_numberLines = Figure("ResultsNumberLines", body, {180, 290});
    auto* best = UiBuilder::Rect("ResultsBestLineRow", body, {0, 160}, {LinePrefab::Width, LinePrefab::Height});
    best->transform()->localScale = {0.86f, 0.86f, 1};
    host->results_bestLine = LinePrefab::BuildRow("ResultsBestLine", best);
    // The row starts as an empty line, so it holds no numbers until the host gives it the best
    // line.
    host->results_bestLine->setAsEmptyLine();

    Caption("ResultsLuckyNumberTitle", body, "LUCKY NUMBER", {-230, 10});
    host->results_luckyNumberImage = Icon("ResultsLuckyNumberImage", body, {-300, -90}, 110);
    host->results_luckyNumberImage->sprite = LinePrefab::GradientBg();  // deep under the white number
    host->results_luckyNumber = UiBuilder::Label("ResultsLuckyNumber", host->results_luckyNumberImage->gameObject(),
                                                 {.position = {0, 0}, .size = {110, 110}, .fontSize = 52});
    host->results_luckyNumberAmount = Figure("ResultsLuckyNumberAmount", body, {-150, -90});
    Caption("ResultsAccuracyTitle", body, "ACCURACY", {230, 10});
    host->results_accuracy = Figure("ResultsAccuracy", body, {230, -90});
    Caption("ResultsBiggestWinTitle", body, "BIGGEST WIN", {0, -220});
    host->results_biggestWinIcon = Icon("ResultsBiggestWinIcon", body, {-170, -310}, 80);
    host->results_biggestWin = Figure("ResultsBiggestWin", body, {40, -310});
    // Both buttons share this Ref by copy; if the host has been destroyed, a press is ignored.
    Ref<PopupsManager> self(host);
    WindowButton("ResultsContinueButton", body, "CONTINUE", -500)->onClick.AddListener([self] {
        if (self) self->ContinueResults();
    });
    WindowButton("ResultsShareButton", body, "SHARE", -650, UiBuilder::Colors::Purple)->onClick.AddListener([self] {
        if (self) self->shareResults();
    });
}

void NoWinPopup(GameObject* parent, PopupsManager* host) {
    Window none = PopupWindow("ResultsNoWinPopup", parent, 1000, "NO WIN THIS TIME");
    host->resultsNoWinPopup = none.popup;
    host->resultsNoWinDrawLogo = Logo("ResultsNoWinDrawLogo", none.body, 240);
    // The prefix keeps these object names apart from those of the results popup's row, while the
    // same helper fills the no-win arrays.
    DrawnRow("ResultsNoWin", none.body, 60, host->resultsNoWin_number, host->resultsNoWin_bonus1,
             host->resultsNoWin_bonus2);
    Message("ResultsNoWinMessage", none.body, "None of your lines won in this draw. Good luck in the next one!", -120);
    CloseButton("ResultsNoWinCloseButton", none.body, none.popup, "CLOSE", -380);
}

// The cash, tokens, tokens-multiply and jackpot popups (the jackpot's with its winners).
void WinPopups(GameObject* parent, PopupsManager* host) {
    host->moneyWin_amount = WinPopup("MoneyWinPopup", parent, "YOU WON!", host->moneyWinPopup);
    host->tokensWin_amount = WinPopup("TokensWinPopup", parent, "YOU WON TOKENS!", host->tokensWinPopup);
    host->tokensWinMultiply_amount =
        WinPopup("TokensWinMultiplyPopup", parent, "YOU WON TOKENS!", host->tokensWinMultiplyPopup);
    host->jackpotWin_amountCash = WinPopup("JackpotWinPopup", parent, "JACKPOT!", host->jackpotWinPopup);
    // The popup reference must already be set by the call above, and the child is looked up by the
    // popup's name plus "Window". Renaming the popup means changing this string as well.
    host->jackpotWin_amountPlayers =
        Caption("JackpotWinPopupPlayers", host->jackpotWinPopup->FindChild("JackpotWinPopupWindow"), "", {0, 20}, 40);
    RectOf(host->jackpotWin_amountPlayers->gameObject())->SetSizeDelta({820, 70});
}

}  // namespace

void BuildResultsPopups(GameObject* parent, PopupsManager* host) {
    // Comes before the sprites are taken here and before ResultsPopup, which uses the same
    // gradient for the lucky number.
    LinePrefab::RegisterArt();
    host->gradientBg = LinePrefab::GradientBg();
    host->whiteBg = LinePrefab::WhiteBg();
    if (!Sprites::Has("TokensIcon")) Sprites::Register("TokensIcon", Art::Token());
    host->tokensIcon = Sprites::Get("TokensIcon");
    ResultsPopup(parent, host);
    NoWinPopup(parent, host);
    WinPopups(parent, host);
    host->coinDrop = CoinShower(parent);
}
