/*
 * Builds the lobby under one canvas and returns pointers to the parts a caller may wire further.
 * BuildLobby runs the helpers in a fixed order, because later ones read what earlier ones stored:
 * managers, tab areas, home screens, top bar, side menu pages, bottom bar and last the screen
 * hooks. The small structs carry raw pointers from step to step. LinesManager and PickNumbers are
 * the shared hubs, as the screens store their headers, lists and buttons in their fields. Once
 * built, control runs through button listeners and the screens' onEnter and onExit handlers.
 */
#include "draws/screens/Lobby.h"

#include "bonus/screens/VIPScreens.h"
#include "draws/screens/DrawCardPrefab.h"
#include "draws/screens/HistoryScreens.h"
#include "draws/screens/LinePrefab.h"
#include "draws/screens/PickNumbersScreen.h"
#include "shell/screens/SideMenu.h"

#include "backend/DeviceChecker.h"
#include "bonus/TokensAnimation.h"
#include "draws/BonusSprites.h"
#include "draws/Countdown.h"
#include "draws/CurrentTime.h"
#include "draws/DrawCountdown.h"
#include "draws/DrawResults.h"
#include "draws/DrawsAssets.h"
#include "draws/DrawsPageRefresh.h"
#include "draws/GameRules.h"
#include "draws/InfoButtonZOZ.h"
#include "draws/LinesManager.h"
#include "draws/PickNumbers.h"
#include "draws/Timer.h"
#include "draws/WinnersGalleryController.h"
#include "draws/WinningCombosController.h"
#include "draws/ZOZInfoController.h"
#include "shell/AudioController.h"
#include "shell/BottomBarController.h"
#include "shell/GameMusic.h"
#include "shell/HeaderButtonsController.h"
#include "shell/HeaderController.h"
#include "shell/InitiateMenuStates.h"
#include "shell/MenuAndSettings.h"
#include "shell/PopupsManager.h"
#include "shell/SettingsController.h"
#include "shell/UiStateMachine.h"
#include "shell/bottomBarIcon.h"

#include "shell/kit/AnimationSequence.h"
#include "shell/kit/ReadableColors.h"
#include "shell/kit/UiBuilder.h"
#include "shell/kit/art/Art.h"

#include "wire/draws/PrizeTable.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/StateMachine.h"
#include "engine/ui/Text.h"

using namespace Engine;
namespace C = UiBuilder::Colors;

namespace {
constexpr float BarHeight = 180;  // top bar and bottom bar
// On the 1920 high layout this is 1920 - 2 * 180 = 1560, so y on a page runs from 780 at the top
// to -780 at the bottom. A new BarHeight moves what is placed through PageHeight or Top(), but not
// what has a plain number, such as the line buttons at -660.
constexpr float PageHeight = 1920 - 2 * BarHeight;
constexpr float HeaderEntranceSeconds = 0.4f;

// A rectangle between the top bar and the bottom bar.
GameObject* TabArea(const std::string& name, GameObject* parent) {
    // The offsets count from the parent's edges, so the upper one is negative to pull the area
    // inwards. On a 1920 high canvas this leaves exactly PageHeight.
    auto* go = UiBuilder::Stretch(name, parent);
    RectOf(go)->SetOffsetMin({0, BarHeight});
    RectOf(go)->SetOffsetMax({0, -BarHeight});
    return go;
}

// Each home screen is a full-size child of the machine's object with its own State, which the
// caller hooks through onEnter and onExit.
State* Screen(const std::string& name, GameObject* machine) {
    return UiBuilder::Stretch(name, machine)->AddComponent<State>();
}

// The label at the top of a page, centred `fromTop` below its upper edge.
Vector2 Top(float fromTop) { return {0, PageHeight / 2 - fromTop}; }

// The lines entered, on a bar of the draw's colour, in ink or white as reads better on it.
void LinesEntered(HeaderController* header, GameObject* box, float y) {
    header->linesEnteredBG = UiBuilder::Box("LinesEnteredBG", box, {0, y}, {760, 56}, C::Gold);
    header->linesEnteredBG->sprite = Sprites::Get("Lobby/Bar");
    header->linesEnteredBG->raycastTarget = false;
    header->linesEnteredText = UiBuilder::Label("LinesEntered", header->linesEnteredBG->gameObject(),
                                                {.size = {760, 56}, .fontSize = 36, .color = C::Ink});
    // ReadableText needs both the label and the bar behind it, so it is added after both exist.
    // The gold and the ink given above are only starting colours.
    auto* readable = header->linesEnteredText->gameObject()->AddComponent<ReadableText>();
    readable->text = header->linesEnteredText;
    readable->background = header->linesEnteredBG;
}

// A plate under a label that takes a draw's colour, light or dark as the colour reads better on.
void Plate(GameObject* parent, Vector2 at, float height) {
    // Made before its label, so that it comes earlier among the parent's children and lies beneath
    // the text. PlateFor() joins the two once the label exists.
    auto* plate = UiBuilder::Box("TimePlate", parent, at, {100, height}, Color::White());
    plate->sprite = Sprites::Get("Lobby/Bar");
    plate->raycastTarget = false;
}
// Finds the plate by the name that Plate() gave it and uses the result directly, so Plate() must
// have run on the same parent first. Renaming the box in one place means renaming it in the other.
void PlateFor(GameObject* parent, Text* label) {
    auto* plate = parent->FindChild("TimePlate");
    plate->AddComponent<ContrastPlate>()->text = label;
}

HeaderController* DrawsHeader(GameObject* page) {
    // Centred 120 below the page's top and 220 high, the box covers 10 to 230 from the top.
    // DrawsScreen starts its list at 240, so a taller header needs a lower list.
    auto* box = UiBuilder::Box("DrawsHeader", page, Top(120), {1040, 220}, C::Purple);
    box->sprite = Sprites::Get("Lobby/Header");
    auto* header = box->gameObject()->AddComponent<HeaderController>();
    // Set on this header alone; the two headers from DrawHeader() keep the field's default.
    header->isDrawsPage = true;
    header->timeText = UiBuilder::Label("Time", box->gameObject(),
                                        {.position = {0, 70}, .size = {1000, 60}, .fontSize = 44, .color = C::Gold});
    header->countdownText = UiBuilder::Label("Countdown", box->gameObject(), {.size = {1000, 80}, .fontSize = 72});
    header->countdownText->fontStyle = FontStyle::Bold;
    LinesEntered(header, box->gameObject(), -72);
    VIPScreens::DrawsHeaderButtons(box->gameObject());
    return header;
}

// Called once for the lines page and once for the picker, so a layout change here shows on both.
// The logo spans x -480 to -180 and the right-aligned texts -150 to 490, which keeps them apart.
HeaderController* DrawHeader(const std::string& name, GameObject* page) {
    auto* box = UiBuilder::Box(name, page, Top(150), {1040, 280}, C::Navy);
    auto* header = box->gameObject()->AddComponent<HeaderController>();
    header->drawLogo = UiBuilder::Box("DrawLogo", box->gameObject(), {-330, 30}, {300, 150}, Color::White());
    header->drawLogo->raycastTarget = false;
    Plate(box->gameObject(), {170, 70}, 58);
    header->timeText = UiBuilder::Label("Time", box->gameObject(),
                                        {.position = {170, 70},
                                         .size = {640, 60},
                                         .fontSize = 40,
                                         .color = C::Gold,
                                         .alignment = TextAnchor::MiddleRight});
    header->countdownText = UiBuilder::Label(
        "Countdown", box->gameObject(),
        {.position = {170, 0}, .size = {640, 80}, .fontSize = 64, .alignment = TextAnchor::MiddleRight});
    header->countdownText->fontStyle = FontStyle::Bold;
    PlateFor(box->gameObject(), header->timeText);
    LinesEntered(header, box->gameObject(), -100);
    return header;
}

// The entrance of a draw's page: its header drops in from above as it fades in. Leaving the page
// puts the header back where it rests.
void HeaderEntrance(State* page, HeaderController* header) {
    Transform* box = header->transform();
    // The alpha tween below needs a CanvasGroup on its target, so that the header fades as a whole
    // with its logo, texts and bar.
    header->gameObject()->AddComponent<CanvasGroup>();
    // The sequence sits on the page and not on the header, so it is the page being enabled or
    // disabled that plays or resets it.
    auto* entrance = page->gameObject()->AddComponent<AnimationSequence>();
    entrance->_playOnEnable = true;
    entrance->_resetOnDisable = true;
    // Both tweens share one step, so they run side by side for the same 0.4 seconds. The move is
    // relative: it goes from 300 above the resting place to an offset of 0, so the position set in
    // DrawHeader() is not repeated here.
    entrance->_steps = {{.TweenData = {{.Target = box,
                                        .TweenType = TweenType::AnchoredPositionRelative,
                                        .Curve = UiBuilder::EaseOut(),
                                        .Duration = HeaderEntranceSeconds,
                                        .StartPos = {0, 300},
                                        .EndPos = {0, 0}},
                                       {.Target = box,
                                        .TweenType = TweenType::Alpha,
                                        .Curve = UiBuilder::EaseOut(),
                                        .Duration = HeaderEntranceSeconds,
                                        .StartAlpha = 0,
                                        .EndAlpha = 1}}}};
}

// The tint behind a draw's pages.
Image* Tint(GameObject* page) {
    // White at 15% opacity until a draw's colour is put in; the alpha keeps the page readable. It
    // takes no raycasts, so it cannot swallow presses meant for the page.
    auto* tint = UiBuilder::Panel("ColorBG", page, Color{1, 1, 1, 0.15f});
    tint->raycastTarget = false;
    return tint;
}

// What prize entry k pays for, e.g. "5 NUMBERS + 1 BONUS".
std::string EntryCaption(int entry) {
    // Inverts PrizeTable::EntryFor by trying the pairs from the highest counts down. If several
    // pairs share an entry, the one with the most numbers wins, then the one with the most
    // symbols. A pair of 1 and 0 gives "1 NUMBER", and 0 and 1 gives "0 NUMBERS + 1 BONUS".
    for (int n = LineRules::Numbers; n >= 0; --n)
        for (int s = LineRules::Symbols; s >= 0; --s)
            if (PrizeTable::EntryFor(n, s) == entry)
                return std::to_string(n) + (n == 1 ? " NUMBER" : " NUMBERS") +
                       (s ? " + " + std::to_string(s) + " BONUS" : "");
    // No pair maps to this entry, so its row shows an empty caption.
    return "";
}

// One row per prize entry: what it pays for and the prize, filled by the controller.
WinningCombosController* PrizeTableRows(GameObject* page) {
    // The height allows 14 rows at a pitch of 58, which is a 54 high row plus the spacing of 4:
    // 812 in all. Centred 640 below the top, the table runs from 234 to 1046, between the
    // countdown and the costs. A change to the row height or spacing must be carried into this
    // figure.
    auto* table = UiBuilder::Rect("PrizeTable", page, {0, PageHeight / 2 - 640}, {1000, 14 * 58});
    auto* combos = table->AddComponent<WinningCombosController>();
    combos->_container = table;
    auto* layout = table->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 4;
    layout->childForceExpandHeight = false;
    layout->childForceExpandWidth = false;
    // Entry 0 gets no row. The object names run one ahead of the entries, so entry 1 is "Combo2",
    // and the shading alternates with odd rows fainter than even ones.
    for (int k = 1; k < PrizeTable::EntryCount; ++k) {
        auto* row = UiBuilder::Box("Combo" + std::to_string(k + 1), table, {0, 0}, {1000, 54},
                                   k % 2 ? Color{1, 1, 1, 0.08f} : Color{1, 1, 1, 0.16f});
        row->raycastTarget = false;
        UiBuilder::Label("Caption", row->gameObject(),
                         {.text = EntryCaption(k),
                          .position = {-220, 0},
                          .size = {540, 54},
                          .fontSize = 32,
                          .alignment = TextAnchor::MiddleLeft});
        auto* line = UiBuilder::Rect("Line", row->gameObject(), {270, 0}, {420, 54});
        // The dash holds the place until a prize is filled in.
        UiBuilder::Label(
            "Prize", line,
            {.text = "-", .size = {420, 54}, .fontSize = 34, .color = C::Gold, .alignment = TextAnchor::MiddleRight})
            ->fontStyle = FontStyle::Bold;
    }
    return combos;
}

// The combinations page: how to win, the countdown, the prize table, the costs and the rules.
WinningCombosController* MenuPage(GameObject* page, GameRules* rules) {
    UiBuilder::Panel("Background", page, C::Navy)->raycastTarget = false;
    UiBuilder::Label("Title", page,
                     {.text = "HOW TO WIN", .position = Top(50), .size = {1000, 70}, .fontSize = 56, .color = C::Gold});
    // The text is made from the line limit the rules hold at build time. The label is also handed
    // to GameRules, as are the cost and rules labels below, so the rules object can reach them
    // later.
    rules->_maxLinesPerDayHowTo = UiBuilder::Label(
        "HowTo", page,
        {.text = GameRules::HowToText(rules->getMaxLines()), .position = Top(115), .size = {1000, 50}, .fontSize = 34});
    // The caption is right-aligned and ends at x = 30, while the timer is left-aligned and starts
    // at x = 70. The pair therefore reads as one line with a gap of 40, however wide the time
    // gets.
    auto* next = UiBuilder::Label(
        "NextDrawCaption", page,
        {.text = "NEXT DRAW IN", .position = {-150, PageHeight / 2 - 170}, .size = {360, 50}, .fontSize = 34});
    next->alignment = TextAnchor::MiddleRight;
    auto* timer = UiBuilder::Rect("Timer", page, {250, PageHeight / 2 - 170}, {360, 50});
    auto* timerText = timer->AddComponent<Text>();
    timerText->fontSize = 34;
    timerText->alignment = TextAnchor::MiddleLeft;
    timerText->raycastTarget = false;
    timer->AddComponent<Timer>()->text = timerText;

    auto* combos = PrizeTableRows(page);

    // 780 - 1130 = -350, the line of both cost captions. The amounts sit 46 lower at -396, and the
    // rules text is centred 170 lower at -520.
    const float costsY = PageHeight / 2 - 1130;
    UiBuilder::Label("LinesCostCaption", page,
                     {.text = "MORE LINES", .position = {-250, costsY}, .size = {460, 50}, .fontSize = 32});
    rules->_getLinesCost = UiBuilder::Label(
        "LinesCost", page, {.position = {-250, costsY - 46}, .size = {460, 50}, .fontSize = 40, .color = C::Gold});
    // The group is centred at costsY - 23, and its two labels sit 23 above and below that. They
    // land on costsY and costsY - 46, level with the caption and amount on the left.
    auto* cards = UiBuilder::Rect("CardsCost", page, {250, costsY - 23}, {460, 100});
    UiBuilder::Label("Caption", cards,
                     {.text = "SCRATCH CARDS", .position = {0, 23}, .size = {460, 50}, .fontSize = 32});
    rules->_moreCardsCount =
        UiBuilder::Label("Cost", cards, {.position = {0, -23}, .size = {460, 50}, .fontSize = 40, .color = C::Gold});
    rules->_rulesText = UiBuilder::Label("RulesText", page,
                                         {.text = GameRules::RulesText(rules->getMaxLines()),
                                          .position = {0, costsY - 170},
                                          .size = {1000, 180},
                                          .fontSize = 26});
    rules->_rulesText->wrap = true;
    return combos;
}

bottomBarIcon* TabIcon(const std::string& name, const std::string& caption, GameObject* bar, float x,
                       BottomBarController* controller) {
    auto* button =
        UiBuilder::Button(name, bar, {.caption = caption, .position = {x, 0}, .size = {320, 140}, .color = C::Navy});
    // The caption is a child named "Label" made by the button builder; it is turned white to stand
    // out on the navy button.
    button->gameObject()->FindChild("Label")->GetComponent<Text>()->color = Color::White();
    auto* icon = button->gameObject()->AddComponent<bottomBarIcon>();
    icon->controller = controller;
    // A thin gold strip near the button's lower edge, handed to the icon as its marker for the
    // active tab. It ignores raycasts, so a press on it still reaches the button.
    auto* highlight = UiBuilder::Box("Active", button->gameObject(), {0, -58}, {220, 12}, C::Gold);
    highlight->raycastTarget = false;
    icon->active = highlight->gameObject();
    button->onClick.AddListener([icon] { icon->pressed(); });
    return icon;
}

// The header buttons are all placed at x = -400 and share that one slot, so they start hidden and
// the screen's handler picks which to show.
GameObject* HeaderButton(const std::string& name, const std::string& caption, GameObject* bar) {
    auto* button =
        UiBuilder::Button(name, bar, {.caption = caption, .position = {-400, 0}, .size = {220, 110}, .color = C::Gold});
    button->gameObject()->SetActive(false);
    return button->gameObject();
}

// The lines page's rows in a scroll view, and the three buttons below them.
void LineSlots(GameObject* page, LinesManager* lines, PickNumbers* picker) {
    // The list is 900 high around y = -110, so it runs from 340 down to -560. That leaves room for
    // the page's title above and for the buttons, whose upper edge is at -600.
    lines->scroll = UiBuilder::ScrollList("LineSlots", page,
                                          {.position = {0, -110}, .size = {1000, 900}, .content = "LinesContainer"});
    lines->_linesContainer = lines->scroll->content->gameObject();
    // The manager gets the function that builds a row, not a finished row, so no template object
    // has to sit hidden in the list.
    lines->_lineTemplate = LinePrefab::Build;

    auto* add = UiBuilder::Button("AddLineButton", page,
                                  {.caption = "ADD A LINE", .position = {-250, -660}, .size = {460, 120}});
    add->onClick.AddListener([picker] { picker->goToState(); });
    auto* autoLines = UiBuilder::Button("AutoLinesButton", page,
                                        {.caption = "AUTO LINES", .position = {250, -660}, .size = {460, 120}});
    autoLines->onClick.AddListener([picker] { picker->AutoLines(); });
    // This button spans x -280 to 280 and so lies over parts of the other two, which share its
    // height. It is meant to be shown in their place, not next to them.
    auto* more = UiBuilder::Button("MoreLinesButton", page,
                                   {.caption = "MORE LINES", .position = {0, -660}, .size = {560, 120}});
    more->onClick.AddListener([] {
        // The instance is looked up at the press and not while building, so the popups may be
        // created after the lobby. With none present the press does nothing.
        if (PopupsManager::instance) PopupsManager::instance->OutOfLines();
    });
    lines->_addLineButton = add->gameObject();
    lines->_autoLinesButton = autoLines->gameObject();
    lines->_moreLinesButton = more->gameObject();
    // Called after the three button fields are filled, so the manager already knows the buttons it
    // is to hide.
    lines->hideButtons();
    VIPScreens::AutoLinesGroup(autoLines->gameObject());
    // Reads LinesHeader, so the caller must have set it before calling LineSlots(); MyLinesScreen
    // does this.
    VIPScreens::LinesHeaderButtons(lines->LinesHeader->gameObject());
    VIPScreens::LinesBanner(page);
}

// The draw game's managers on one object.
struct Managers {
    GameObject* object = nullptr;
    GameRules* rules = nullptr;
    LinesManager* lines = nullptr;
    PickNumbers* picker = nullptr;
};

void DrawArt(DrawsAssets* assets) {
    // Sprites are looked up by name here and now, so the art has to be registered before the
    // managers are built. Each of the three draw lengths has a plain and a dollars logo, a
    // background and a summary background.
    assets->logoTwohours = Sprites::Get("Draws/logoTwohours");
    assets->logoSixhours = Sprites::Get("Draws/logoSixhours");
    assets->logoTwelvehours = Sprites::Get("Draws/logoTwelvehours");
    assets->logoTwohours_dollars = Sprites::Get("Draws/logoTwohours_dollars");
    assets->logoSixhours_dollars = Sprites::Get("Draws/logoSixhours_dollars");
    assets->logoTwelvehours_dollars = Sprites::Get("Draws/logoTwelvehours_dollars");
    assets->logo_scratch = Sprites::Get("Draws/logo_scratch");
    assets->bgTwohours = Sprites::Get("Draws/bgTwohours");
    assets->bgSixhours = Sprites::Get("Draws/bgSixhours");
    assets->bgTwelvehours = Sprites::Get("Draws/bgTwelvehours");
    assets->bgTwohours_summary = Sprites::Get("Draws/bgTwohours_summary");
    assets->bgSixhours_summary = Sprites::Get("Draws/bgSixhours_summary");
    assets->bgTwelvehours_summary = Sprites::Get("Draws/bgTwelvehours_summary");
}

// Draw assets, rules, server clock, countdowns, lines manager, symbol sprites, number picker.
Managers BuildManagers(GameObject* canvas, const LobbySettings& settings) {
    Managers m;
    m.object = GameObject::Create("Lobby", canvas);
    DrawArt(m.object->AddComponent<DrawsAssets>());
    m.rules = m.object->AddComponent<GameRules>();
    m.rules->_deviceChecker = settings.deviceChecker;
    auto* clock = m.object->AddComponent<CurrentTime>();
    // An empty host leaves the clock's own default address in place rather than overwriting it
    // with nothing.
    if (!settings.timeHost.empty()) clock->timeHost = settings.timeHost;
    m.object->AddComponent<Countdown>();
    m.object->AddComponent<DrawCountdown>();
    m.lines = m.object->AddComponent<LinesManager>();
    auto* symbols = m.object->AddComponent<BonusSprites>();
    // Both symbol sets are made up front, so choosing between them later needs no further drawing.
    symbols->normal = BonusSprites::DrawnSet(false);
    symbols->christmas = BonusSprites::DrawnSet(true);
    m.picker = m.object->AddComponent<PickNumbers>();
    return m;
}

// The three tabs between the bars; the home tab holds the machine of the home screens.
struct Tabs {
    GameObject* winners = nullptr;
    GameObject* scratch = nullptr;
    GameObject* home = nullptr;
    GameObject* machineObject = nullptr;
    UiStateMachine* machine = nullptr;
    WinnersGalleryController* gallery = nullptr;
};

// A tab's area with its background and title, hidden until its tab is chosen.
GameObject* TitledTab(const std::string& name, const std::string& title, GameObject* canvas) {
    auto* tab = TabArea(name, canvas);
    UiBuilder::Panel("Background", tab, C::Navy)->raycastTarget = false;
    UiBuilder::Label("Title", tab,
                     {.text = title, .position = Top(80), .size = {1000, 80}, .fontSize = 60, .color = C::Gold});
    return tab;
}

Tabs BuildTabAreas(GameObject* canvas, const Managers& m) {
    Tabs t;
    t.winners = TitledTab("WinnersGallery", "WINNERS GALLERY", canvas);
    // The gallery is built while its tab is still active and only then hidden. The managers'
    // object is passed along as the second argument.
    t.gallery = BuildWinnersGallery(t.winners, m.object);
    t.winners->SetActive(false);
    t.scratch = TitledTab("BonusScratch", "BONUS SCRATCH", canvas);
    UiBuilder::Label("NoCards", t.scratch,
                     {.text = "NO SCRATCH CARDS YET", .position = Top(300), .size = {1000, 80}, .fontSize = 40});
    t.scratch->SetActive(false);
    // Managers is const here, but that guards only the pointers; the LinesManager behind them can
    // still be filled in.
    m.lines->bonusScratchScreen = t.scratch;

    t.home = TabArea("HomeScreen", canvas);
    UiBuilder::Panel("Background", t.home, C::Navy)->raycastTarget = false;
    // The machine sits on a child of the tab, beside the background, so its children are just the
    // screens. The home tab is not deactivated, unlike the other two, which makes it the one shown
    // at the start.
    t.machineObject = UiBuilder::Stretch("HomeScreens", t.home);
    t.machine = t.machineObject->AddComponent<UiStateMachine>();
    return t;
}

// The home tab's screens: the draws page, the lines page, the picker and the side menu's screen.
struct HomeScreens {
    State* draws = nullptr;
    State* myLines = nullptr;
    State* pick = nullptr;
    State* menu = nullptr;
};

State* DrawsScreen(GameObject* machine, LinesManager* lines) {
    State* draws = Screen(LobbyScreens::Draws, machine);
    draws->gameObject()->AddComponent<DrawsPageRefresh>();
    lines->DrawsHeader = DrawsHeader(draws->gameObject());
    // The list is 1560 - 240 = 1320 high, centred at -120, so it reaches from 240 below the page's
    // top right down to its lower edge. With the top padding of 20 the first card starts at 260.
    auto* list = UiBuilder::Rect("DrawsList", draws->gameObject(), {0, -120}, {1040, PageHeight - 240});
    auto* listLayout = list->AddComponent<VerticalLayoutGroup>();
    listLayout->spacing = 20;
    listLayout->padding.top = 20;
    listLayout->childAlignment = TextAnchor::UpperCenter;
    listLayout->childForceExpandWidth = false;
    listLayout->childForceExpandHeight = false;
    // LinesManager fills the draws page itself: it is given the container, the function that
    // builds a card and the State of the page.
    lines->drawsContainer = list;
    lines->drawTemplate = DrawCardPrefab::Build;
    lines->drawsPage = draws;
    return draws;
}

State* MyLinesScreen(GameObject* machine, LinesManager* lines, PickNumbers* picker) {
    State* myLines = Screen(LobbyScreens::MyLines, machine);
    lines->colorBG_lines = Tint(myLines->gameObject());
    // The header must be stored before LineSlots() runs below, because that reads
    // lines->LinesHeader to add its buttons.
    lines->LinesHeader = DrawHeader("LinesHeader", myLines->gameObject());
    HeaderEntrance(myLines, lines->LinesHeader);
    UiBuilder::Label(
        "SlotsTitle", myLines->gameObject(),
        {.text = "YOUR LINES", .position = Top(340), .size = {1000, 60}, .fontSize = 44, .color = C::Gold});
    LineSlots(myLines->gameObject(), lines, picker);
    UiBuilder::Button("HowToWinButton", myLines->gameObject(),
                      {.caption = "?", .position = {440, PageHeight / 2 - 340}, .size = {100, 80}})
        ->onClick.AddListener([] {
            if (PopupsManager::instance) PopupsManager::instance->showHowToWin();
        });
    lines->Lines = myLines;
    // Runs on each way out of the page, whether by a back button or by a move to another screen,
    // so the manager's clean-up does not depend on who left it.
    myLines->onExit.Add([lines] { lines->DisablingScreen(); });
    return myLines;
}

State* PickScreen(GameObject* machine, LinesManager* lines, PickNumbers* picker) {
    State* pick = Screen(LobbyScreens::PickNumbers, machine);
    // The picker has its own tint and header, kept in separate fields from those of the lines
    // page, so LinesManager can dress both pages for the same draw.
    lines->colorBG_numbers = Tint(pick->gameObject());
    lines->PickNumbersHeader = DrawHeader("PickNumbersHeader", pick->gameObject());
    HeaderEntrance(pick, lines->PickNumbersHeader);
    BuildPickNumbersScreen(pick->gameObject(), picker);
    picker->PickNumbersScreen = pick;
    // Entering the picker starts a new line.
    pick->onEnter.Add([picker] { picker->resetAll(); });
    return pick;
}

HomeScreens BuildHomeScreens(const Tabs& tabs, const Managers& m) {
    HomeScreens h;
    h.draws = DrawsScreen(tabs.machineObject, m.lines);
    h.myLines = MyLinesScreen(tabs.machineObject, m.lines, m.picker);
    h.pick = PickScreen(tabs.machineObject, m.lines, m.picker);
    // Only the empty screen is made here. BuildSideMenuPages() fills it later, since the menu
    // needs the header buttons, which do not exist yet.
    h.menu = Screen(LobbyScreens::Menu, tabs.machineObject);
    // The machine starts on the draws page.
    tabs.machine->defaultState = h.draws;
    return h;
}

// The top bar: the logo, the tokens counter and the header buttons (all hidden at first).
struct TopBar {
    GameObject* bar = nullptr;
    HeaderButtonsController* buttons = nullptr;
};

TopBar BuildTopBar(GameObject* canvas, GameObject* home) {
    auto* top = UiBuilder::Box("TopBar", canvas, {0, 0}, {0, BarHeight}, C::Purple);
    // Anchored to both upper corners, the bar takes the canvas's full width, with its given width
    // of 0 as the amount added to that. The pivot on the upper edge makes it hang down 180 from
    // the top.
    RectOf(top->gameObject())->SetAnchors({0, 1}, {1, 1});
    RectOf(top->gameObject())->SetPivot({0.5f, 1});
    RectOf(top->gameObject())->SetAnchoredPosition({0, 0});
    UiBuilder::Label("Logo", top->gameObject(),
                     {.text = "TREVOLO", .size = {500, 120}, .fontSize = 72, .color = C::Gold})
        ->fontStyle = FontStyle::Bold;
    // The tokens: the token's picture and the amount, room for "10,000,000" at the bar's right, under
    // the connection dot's corner.
    auto* tokens = UiBuilder::Box("Tokens", top->gameObject(), {362, 0}, {300, 86}, C::Navy);
    tokens->sprite = Sprites::Get("Lobby/Bar");
    tokens->raycastTarget = false;
    auto* icon = UiBuilder::Box("Icon", tokens->gameObject(), {-114, 0}, {60, 60}, Color::White());
    icon->sprite = Sprites::Get("TokensIcon");
    icon->raycastTarget = false;
    auto* counter = top->gameObject()->AddComponent<TokensAnimation>();
    counter->_tokensText =
        UiBuilder::Label("Amount", tokens->gameObject(),
                         {.text = "0", .position = {30, 0}, .size = {224, 86}, .fontSize = 36, .color = C::Gold});
    // Keeps a long amount on one line; the label is only 86 high.
    counter->_tokensText->wrap = false;
    counter->_tokensText->fontStyle = FontStyle::Bold;
    auto* buttons = top->gameObject()->AddComponent<HeaderButtonsController>();
    buttons->back_menus = HeaderButton("BackMenusButton", "BACK", top->gameObject());
    buttons->menu = HeaderButton("MenuButton", "MENU", top->gameObject());
    buttons->back = HeaderButton("BackButton", "BACK", top->gameObject());
    buttons->close = HeaderButton("CloseButton", "CLOSE", top->gameObject());
    buttons->back_tc_faq = HeaderButton("BackTcFaqButton", "BACK", top->gameObject());
    buttons->back_single = HeaderButton("BackSingleButton", "BACK", top->gameObject());
    buttons->back_lines = HeaderButton("BackLinesButton", "BACK", top->gameObject());
    buttons->homeScreen = home;
    return {top->gameObject(), buttons};
}

// The side menu on the menu screen, and what its pages hold.
struct SideMenuPages {
    SideMenuObjects side;
    WinningCombosController* prizes = nullptr;
    DrawResults* history = nullptr;
    ZOZInfoController* zoz = nullptr;
};

// The rules and the prize table on the combinations page; the draw history (loaded each time its
// page opens) and the ZOZ page, whose menu button shows with the rules' flag each time the menu
// opens and whose info button sits on the lines header.
SideMenuPages BuildSideMenuPages(const HomeScreens& h, HeaderButtonsController* buttons, const Managers& m,
                                 const LobbySettings& settings) {
    SideMenuPages p;
    // Needs the menu screen and the header buttons, so both the home screens and the top bar come
    // first. The lines below use the pages and the menu it returns.
    p.side = BuildSideMenu(h.menu, buttons, settings.settings);
    p.prizes = MenuPage(p.side.combosPage, m.rules);
    p.side.menu->pickNumbersScreen = h.pick->gameObject();
    p.side.menu->linesScreen = h.myLines->gameObject();
    p.history = BuildHistoryPage(p.side.historyPage->gameObject());
    // The handler copies the pointer out of p. A reference to p would be left dangling, as p is a
    // local that ends with this function while the handler lives on.
    p.side.historyPage->onEnter.Add([history = p.history] { history->getHistoryResults(); });
    p.zoz = BuildZOZInfoPage(p.side.zozPage->gameObject(), settings.contentURL);
    p.zoz->ZOZButtonMenu = p.side.zozEntry;
    p.side.zozPage->onEnter.Add([zoz = p.zoz] { zoz->refresh(); });
    // Hooked to the menu screen and not to the ZOZ page, because the entry button must be right
    // before the player can choose that page.
    h.menu->onEnter.Add([zoz = p.zoz] { zoz->checkIfShowingButton(); });
    // A round "i" beside the logo, clear of the header's time.
    auto* info = UiBuilder::Button("InfoButtonZOZ", m.lines->LinesHeader->gameObject(),
                                   {.caption = "i", .position = {-120, 95}, .size = {64, 64}});
    info->GetComponent<Image>()->sprite = Sprites::Get("Lobby/Info");
    info->gameObject()->AddComponent<InfoButtonZOZ>();
    info->onClick.AddListener([menu = p.side.menu] { menu->showZOZInfoFromPopup(); });
    // Given the menu screen and its Information object, both of which exist only after
    // BuildSideMenu() has run.
    auto* wake = m.object->AddComponent<InitiateMenuStates>();
    wake->sideMenu = h.menu->gameObject();
    wake->information = p.side.menu->Information->gameObject();
    return p;
}

// The background music.
void LobbyMusic(GameObject* managers, const LobbySettings& settings) {
    auto* music = managers->AddComponent<AudioSource>();
    music->clip = GameMusic::Lobby();
    music->loop = true;
    auto* audio = managers->AddComponent<AudioController>();
    // The settings controller is optional, and without one the audio controller is simply not
    // linked to it.
    if (settings.settings) settings.settings->audioController = audio;
}

// MENU opens the side menu, the back buttons step the home machine back; a blocker holds the back
// buttons while the picker saves and animates a line.
void HeaderButtonActions(const TopBar& top, State* menu, UiStateMachine* machine, PickNumbers* picker) {
    // The one header button shown from the start; HeaderButton() left the others hidden.
    top.buttons->menu->SetActive(true);
    top.buttons->menu->GetComponent<Engine::Button>()->onClick.AddListener([menu] { menu->ChangeState(); });
    // These three step back within the home machine. The other back buttons get no listener here;
    // the whole button set was already passed to BuildSideMenu().
    for (auto* back : {top.buttons->back, top.buttons->close, top.buttons->back_lines})
        back->GetComponent<Engine::Button>()->onClick.AddListener([machine] { machine->GoBack(); });
    // An unseen box that still takes raycasts, unlike the decorative boxes. At 240 by 130 it
    // covers the 220 by 110 button slot with 10 to spare on each side, and as a later child of the
    // bar it lies on top. The picker switches it on and off.
    auto* blocker = UiBuilder::Box("BackButtonBlocker", top.bar, {-400, 0}, {240, 130}, Color::Clear());
    blocker->gameObject()->SetActive(false);
    picker->backbuttonBlocker = blocker->gameObject();
}

// The bottom bar with the three tabs; the rules page's buttons to the scratch tab and the terms.
BottomBarController* BuildBottomBar(GameObject* canvas, const Tabs& tabs, const SideMenuPages& p, const Managers& m,
                                    HeaderButtonsController* buttons) {
    auto* barImage = UiBuilder::Box("BottomBar", canvas, {0, 0}, {0, BarHeight}, C::Navy);
    auto* barRect = RectOf(barImage->gameObject());
    // The mirror image of the top bar: anchored to both lower corners with the pivot on the lower
    // edge, so it stands 180 high across the full width.
    barRect->SetAnchors({0, 0}, {1, 0});
    barRect->SetPivot({0.5f, 0});
    barRect->SetAnchoredPosition({0, 0});
    barImage->gameObject()->AddComponent<CanvasGroup>();
    auto* bar = barImage->gameObject()->AddComponent<BottomBarController>();
    bar->bottomBar = barImage->gameObject();
    bar->winnersGallery = tabs.winners;
    bar->homeScreen = tabs.home;
    bar->scratchScreen = tabs.scratch;
    bar->icon_Winners = TabIcon("Winners_Gallery", "WINNERS", barImage->gameObject(), -350, bar);
    bar->icon_Home = TabIcon("Home", "HOME", barImage->gameObject(), 0, bar);
    bar->icon_Scratch = TabIcon("bonusScratch", "SCRATCH", barImage->gameObject(), 350, bar);
    // 780 - 1500 = -720, so the button runs from -675 to -765. That is below the rules text, which
    // ends at -610, and 15 above the page's edge. The terms button shares the row, starting at x =
    // 330 where this one ends at 260.
    auto* bonusMenu = UiBuilder::Button(
        "BonusMenuButton", p.side.combosPage,
        {.caption = "BONUS SCRATCH", .position = {0, PageHeight / 2 - 1500}, .size = {520, 90}, .color = C::Gold});
    // The icon is read from the bar at the press, and the same pressed() call that the tab's own
    // button makes opens the scratch tab.
    bonusMenu->onClick.AddListener([bar] { bar->icon_Scratch->pressed(); });
    m.rules->bonusMenuButton = bonusMenu->gameObject();
    auto* terms = UiBuilder::Button("RulesTermsButton", p.side.combosPage,
                                    {.caption = "T&Cs", .position = {420, PageHeight / 2 - 1500}, .size = {180, 90}});
    terms->onClick.AddListener([menu = p.side.menu] { menu->TcsFromRules(); });
    // Added on top of the listener from TabIcon(), so each press of WINNERS both chooses the tab
    // and loads the winners anew.
    bar->icon_Winners->GetComponent<Engine::Button>()->onClick.AddListener(
        [gallery = tabs.gallery] { gallery->loadWinners(); });
    // The header buttons belong to the home screens, so the controller is told when another tab
    // takes over and, below, when the home tab returns.
    for (auto* icon : {bar->icon_Winners, bar->icon_Scratch})
        icon->GetComponent<Engine::Button>()->onClick.AddListener([buttons] { buttons->bottomBarNotHomescreen(); });
    bar->icon_Home->GetComponent<Engine::Button>()->onClick.AddListener([buttons] { buttons->backToHomescreen(); });
    return bar;
}

// Which header buttons and bar each screen shows.
void ScreenButtons(const HomeScreens& h, HeaderButtonsController* buttons, BottomBarController* bar,
                   const SideMenuObjects& side) {
    // One row of the table: a screen, the controller method that picks its header buttons, and
    // whether the bottom bar stays. A new home screen needs a row here to get its buttons.
    struct Shows {
        State* screen;
        void (HeaderButtonsController::*select)();
        bool withBar;
    };
    // The handler copies select and withBar instead of holding on to s, because the list of rows
    // is a temporary that is gone after the loop, long before a screen is entered.
    for (const Shows& s : {Shows{h.draws, &HeaderButtonsController::SelectDraw, true},
                           Shows{h.myLines, &HeaderButtonsController::MyLines, false},
                           Shows{h.pick, &HeaderButtonsController::PickNumbers, false},
                           Shows{h.menu, &HeaderButtonsController::menus, true}})
        s.screen->onEnter.Add([buttons, bar, select = s.select, withBar = s.withBar] {
            (buttons->*select)();
            // Draws and the menu keep the bar; the lines page and the picker hide it, so there a
            // player leaves by the header's back button.
            if (withBar) bar->showBar();
            else bar->hideBar();
        });
    // Copies side, a handful of pointers, since the reference passed in belongs to a local of
    // BuildLobby().
    h.menu->onExit.Add([side] { side.menu->showBottomBar(); });
    // The bar is built after the menu, so the link is made here. The handler above still sees it,
    // as its copy points to the same menu object.
    side.menu->bottomBarController = bar;
}
// The lobby's own pictures: headers' and bars' rounded plates, the info button's disc, the token.
void RegisterArt() {
    // One name stands for the whole set, so a second lobby skips the work. This holds only while
    // "Lobby/Info" is registered last; new art must go above it.
    if (Sprites::Has("Lobby/Info")) return;  // the last one registered
    Sprites::Register("Lobby/Header", ::Art::Panel(0.12f, true));
    Sprites::Register("Lobby/Bar", ::Art::Panel(0.5f, false));
    // Unlike the other names this one has no "Lobby/" prefix and is checked by itself, so a token
    // picture registered earlier is kept.
    if (!Sprites::Has("TokensIcon")) Sprites::Register("TokensIcon", ::Art::Token());
    Sprites::Register("Lobby/Info", ::Art::Disc());
}
}  // namespace

LobbyObjects BuildLobby(GameObject* canvas, const LobbySettings& settings) {
    // Both art calls come before any building, because the helpers fetch sprites by name as they
    // go.
    RegisterArt();
    DrawCardPrefab::RegisterArt();
    const Managers m = BuildManagers(canvas, settings);
    const Tabs tabs = BuildTabAreas(canvas, m);
    const HomeScreens home = BuildHomeScreens(tabs, m);
    const TopBar top = BuildTopBar(canvas, tabs.home);
    // Also puts the info button on the lines header, so BuildHomeScreens() must have stored that
    // header by now.
    const SideMenuPages pages = BuildSideMenuPages(home, top.buttons, m, settings);
    LobbyMusic(m.object, settings);
    HeaderButtonActions(top, home.menu, tabs.machine, m.picker);
    BottomBarController* bar = BuildBottomBar(canvas, tabs, pages, m, top.buttons);
    // Last, because it joins the screens, the header buttons, the bottom bar and the side menu,
    // and so needs all four.
    ScreenButtons(home, top.buttons, bar, pages.side);
    // Designated initializers must follow the order in which LobbyObjects declares its fields, so
    // a field added there has to be placed to match here.
    return {.managers = m.object,
            .home = tabs.machine,
            .lines = m.lines,
            .picker = m.picker,
            .prizes = pages.prizes,
            .menu = pages.side.menu,
            .history = pages.history,
            .winners = tabs.gallery,
            .zoz = pages.zoz,
            .profilePicture = pages.side.profilePicture,
            .greeting = pages.side.greeting};
}
