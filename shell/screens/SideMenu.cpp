/*
 * Builds the side menu on the home tab's menu screen: a state machine whose default page is the
 * list, with sibling pages that the list's entries open. BuildSideMenu registers the art and terms
 * text first, adds the menu component that the button handlers capture, then makes the list, the
 * pages and the entries that lead to them. The settings rows and header buttons are wired last
 * because they need the finished pages. References to the parts go back to the caller in
 * SideMenuObjects, and the menu component receives those it drives itself.
 */
#include "shell/screens/SideMenu.h"

#include "bonus/screens/VIPScreens.h"

#include "ads/AdController.h"
#include "shell/Disclaimer.h"
#include "shell/HeaderButtonsController.h"
#include "shell/MenuAndSettings.h"
#include "shell/OnboardingController.h"
#include "shell/SettingsController.h"
#include "shell/UiStateMachine.h"

#include "shell/kit/AnimationSequence.h"
#include "shell/kit/TextLinkHandler.h"
#include "shell/kit/UI_TextFileDisplayer.h"
#include "shell/kit/UiBuilder.h"

#include "engine/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/StateMachine.h"

using namespace Engine;
namespace C = UiBuilder::Colors;

namespace {
constexpr float Top = 780;  // the page's upper edge (pages are 1560 high)
constexpr float SlideSeconds = 0.25f;

// One string made of adjacent literals: a section runs from its [HEADER] tag to the next line
// break, so a literal without a break at its end simply continues the sentence. The tagged part is
// the section's title and the rest is its body.
constexpr const char* TermsText =
    "[HEADER]ENTRY[/HEADER]Entry to every draw is free. One player per device and account.\n"
    "[HEADER]PRIZES[/HEADER]Prizes follow the prize table of the draw. Cash prizes are paid after a claim is "
    "checked; tokens are added to your wallet.\n"
    "[HEADER]FAIR PLAY[/HEADER]Every draw result is decided by the game's server. Accounts that abuse the game "
    "may be closed.\n"
    "[HEADER]AGE[/HEADER]You must be 18 or over to win cash prizes.\n";

// The object slides in from the offset `from` to its place each time it is shown.
void SlideIn(GameObject* go, Vector2 from) {
    // The offsets are relative to the object's own place, so an end of zero is where it was laid
    // out. With from = {1080, 0} it starts 1080 units to the right and eases in over a quarter of
    // a second; the reset on disable prepares it for the next showing.
    auto* slide = go->AddComponent<AnimationSequence>();
    slide->_playOnEnable = true;
    slide->_resetOnDisable = true;
    slide->_steps = {{.TweenData = {{.Target = go->transform(),
                                     .TweenType = TweenType::AnchoredPositionRelative,
                                     .Curve = UiBuilder::EaseOut(),
                                     .Duration = SlideSeconds,
                                     .StartPos = from,
                                     .EndPos = {0, 0}}}}};
}

// Makes a full-size page with a background and, unless the title is empty, a heading at y 720. The
// State component goes on the page object itself, so callers reach the page's content through the
// returned state's gameObject().
State* Page(const std::string& name, GameObject* machine, const std::string& title) {
    auto* page = UiBuilder::Stretch(name, machine);
    // The background is left out of hit testing, so it takes no presses itself.
    UiBuilder::Panel("Background", page, C::Navy)->raycastTarget = false;
    if (!title.empty())
        UiBuilder::Label(
            "Title", page,
            {.text = title, .position = {0, Top - 60}, .size = {1000, 80}, .fontSize = 56, .color = C::Gold})
            ->fontStyle = FontStyle::Bold;
    // In from the right; a back step plays it backwards.
    SlideIn(page, {1080, 0});
    return page->AddComponent<State>();
}

Engine::Button* Entry(const std::string& name, GameObject* parent, const std::string& caption, float y,
                      std::function<void()> pressed) {
    auto* b = UiBuilder::Button(name, parent,
                                {.caption = caption, .position = {0, y}, .size = {820, 96}, .color = C::Purple});
    // Relies on the builder naming the caption's child "Label"; the lookup has no fallback, so the
    // two names must stay in step.
    b->gameObject()->FindChild("Label")->GetComponent<Text>()->color = Color::White();
    b->onClick.AddListener(std::move(pressed));
    return b;
}

// A scroll view filled from a built-in text.
void TextPage(GameObject* page, const std::string& resource) {
    // The view spans y 640 down to -760, which keeps it below the heading, whose box ends at 680.
    auto* scroll = UiBuilder::ScrollList("TextView", page, {.position = {0, -60}, .size = {1000, 1400}, .spacing = 16});
    auto* text = page->AddComponent<Halvo::UI_TextFileDisplayer>();
    text->_scrollRect = scroll;
    text->_textFileName = resource;
    // The displayer calls these two templates to make its rows, so the fonts and colours of the
    // sections are chosen here and not in the text.
    text->titleTemplate = [](GameObject* parent) { return UiBuilder::TextRow("SectionTitle", parent, 44, C::Gold); };
    text->bodyTemplate = [](GameObject* parent) {
        return UiBuilder::TextRow("SectionBody", parent, 34, Color::White());
    };
}

// A settings row: its caption and the control on the right.
Engine::Button* Row(const std::string& name, GameObject* page, const std::string& caption, float y) {
    // The caption covers x -500 to 60 and the button 200 to 460, so the two stay apart.
    UiBuilder::Label(name + "Caption", page,
                     {.text = caption,
                      .position = {-220, y},
                      .size = {560, 90},
                      .fontSize = 44,
                      .alignment = TextAnchor::MiddleLeft});
    // The button has no caption but still carries a "Label" child, which the account row uses for
    // its text. White leaves a toggle sprite's own colours unchanged.
    return UiBuilder::Button(name, page, {.position = {330, y}, .size = {260, 100}, .color = Color::White()});
}

void RegisterArt() {
    // One name stands for both sprites, since they are registered together below.
    if (Sprites::Has("Settings/toggleOn")) return;
    Sprites::Register("Settings/toggleOn", {.color = Color{0.2f, 0.7f, 0.35f, 1}, .label = "ON"}, {260, 100});
    Sprites::Register("Settings/toggleOff", {.color = Color{0.5f, 0.5f, 0.55f, 1}, .label = "OFF"}, {260, 100});
}

// The player's picture and greeting on the list, set by the login manager.
struct Greeting {
    Image* picture = nullptr;
    Text* text = nullptr;
};

// The list: the game id with its copy button and notice, the version, the picture and greeting.
Greeting MenuList(GameObject* l, MenuAndSettings* menu) {
    // Fills the list page from the top down and gives the menu component the labels and the notice
    // it updates. The picture and greeting are returned instead, as they belong to the caller.
    menu->gameID = UiBuilder::Label(
        "GameID", l,
        {.position = {-120, Top - 70}, .size = {800, 70}, .fontSize = 30, .alignment = TextAnchor::MiddleLeft});
    menu->gameID->wrap = false;  // a device id is 36 characters
    UiBuilder::Button("CopyIdButton", l, {.caption = "COPY", .position = {400, Top - 70}, .size = {200, 80}})
        ->onClick.AddListener([menu] { menu->copyIdToClipboard(); });
    menu->gameVersion = UiBuilder::Label(
        "Version", l,
        {.position = {-120, Top - 130}, .size = {760, 50}, .fontSize = 30, .alignment = TextAnchor::MiddleLeft});
    // The notice shows under the copy button, clear of the id and the greeting.
    auto* copied = UiBuilder::Box("CopiedNotice", l, {400, Top - 148}, {240, 56}, C::Gold);
    // The group gives the box and its label one shared alpha, so they can fade together.
    copied->gameObject()->AddComponent<CanvasGroup>();
    UiBuilder::Label("Label", copied->gameObject(),
                     {.text = "COPIED!", .size = {240, 56}, .fontSize = 34, .color = C::Ink});
    // Hidden until the menu shows it after a copy.
    copied->gameObject()->SetActive(false);
    menu->_copiedPopup = copied->gameObject();
    Greeting g;
    // The picture spans x -500 to -428 and the greeting's box starts at -400, which leaves 28
    // units between them.
    g.picture = UiBuilder::Box("ProfilePicture", l, {-464, Top - 200}, {72, 72}, Color::White());
    g.picture->raycastTarget = false;
    g.text = UiBuilder::Label("Greeting", l,
                              {.position = {0, Top - 200},
                               .size = {800, 70},
                               .fontSize = 40,
                               .color = C::Gold,
                               .alignment = TextAnchor::MiddleLeft});
    VIPScreens::ProfileBadge(l, {460, Top - 200});
    copied->transform()->SetAsLastSibling();  // over a long greeting while it shows
    return g;
}

// The menu's pages beside the list.
struct MenuPages {
    State* information = nullptr;
    State* combos = nullptr;
    State* history = nullptr;
    State* zoz = nullptr;
    State* settings = nullptr;
};

// Creates the pages as siblings of the list on the same machine, so that changing to one leaves
// the list. Information and Combos get no heading here: the terms page inside Information brings
// its own.
MenuPages BuildPages(GameObject* machineObject, MenuAndSettings* menu) {
    MenuPages p;
    p.information = Page("Information", machineObject, "");
    // Information holds a second machine of its own. The terms page is a state of that inner
    // machine, so reaching it takes the outer machine on Information and the inner one on TC.
    auto* infoPages =
        UiBuilder::Stretch("InformationPages", p.information->gameObject())->AddComponent<UiStateMachine>();
    State* tc = Page("TC", infoPages->gameObject(), "TERMS & CONDITIONS");
    // As the inner default, the terms are what Information shows when nothing else was chosen.
    infoPages->defaultState = tc;
    TextPage(tc->gameObject(), TermsResource);
    p.combos = Page("Combos", machineObject, "");
    p.history = Page("History", machineObject, "DRAW HISTORY");
    p.zoz = Page("ZOZInfo", machineObject, "ZOZ INFO");
    p.settings = Page("Settings", machineObject, "SETTINGS");
    menu->Information = p.information;
    menu->TC = tc;
    menu->Combos = p.combos;
    menu->ZOZInfo = p.zoz;
    return p;
}

// The list's entries, one below the other, and the disclaimer under them; the ZOZ entry's object.
GameObject* MenuEntries(GameObject* l, MenuAndSettings* menu, const MenuPages& p) {
    float y = Top - 300;
    // Returns the current y and moves it down for the next call: the first gives 480 and leaves
    // 374. The order of the statements below is therefore the order on screen. The eleventh entry
    // lands at -580; a twelfth would be at -686, on top of the disclaimer centred at -700.
    auto next = [&y] { return y -= 106, y + 106; };  // 96-high entries, 10 apart
    Entry("HowToPlayEntry", l, "HOW TO PLAY", next(), [] {
        // The instance is looked up at the press, not at build time, so onboarding may be created
        // after the menu; with none present the press does nothing.
        if (OnboardingController::instance) OnboardingController::instance->showOnboarding();
    });
    Entry("CombosEntry", l, "WINNING COMBINATIONS", next(), [menu] { menu->showCombos(); });
    // Captures the state pointer itself and not p, which refers to a local of BuildSideMenu that
    // is gone by the time the entry is pressed.
    Entry("HistoryEntry", l, "DRAW HISTORY", next(), [history = p.history] { history->ChangeState(); });
    Entry("TermsEntry", l, "TERMS & CONDITIONS", next(), [menu] { menu->showTC(); });
    auto* zozEntry = Entry("ZOZEntry", l, "ZOZ INFO", next(), [zoz = p.zoz] { zoz->ChangeState(); })->gameObject();
    Entry("SettingsEntry", l, "SETTINGS", next(), [settings = p.settings] { settings->ChangeState(); });
    Entry("FacebookEntry", l, "FACEBOOK", next(), [menu] { menu->FbClicked(); });
    Entry("InstagramEntry", l, "INSTAGRAM", next(), [menu] { menu->InstaClicked(); });
    Entry("TwitterEntry", l, "TWITTER", next(), [menu] { menu->TwitterClicked(); });
    Entry("PrivacyEntry", l, "PRIVACY POLICY", next(), [menu] { menu->PrivacyPolicy(); });
    Entry("MoreGamesEntry", l, "MORE GAMES", next(), [menu] { menu->MoreGamesClicked(); });
    auto* disclaimer = UiBuilder::Label("Disclaimer", l, {.position = {0, -700}, .size = {1000, 150}, .fontSize = 26});
    disclaimer->gameObject()->SetActive(false);  // its text is set as it wakes
    disclaimer->gameObject()->AddComponent<Disclaimer>();
    disclaimer->gameObject()->SetActive(true);
    // Handed back so that the caller can reach this one entry on its own, apart from the rest of
    // the list.
    return zozEntry;
}

// A page opened from a popup has its own back button, in the header buttons' place on the top bar
// (which shows no other button meanwhile), clear of the page's title.
void SinglePageBack(GameObject* bar, MenuAndSettings* menu) {
    auto* single =
        UiBuilder::Button("SinglePageBackButton", bar, {.caption = "BACK", .position = {-400, 0}, .size = {220, 110}});
    single->onClick.AddListener([menu] { menu->backFromSinglePage(); });
    // Starts hidden; the menu component holds the object and decides when it shows.
    single->gameObject()->SetActive(false);
    menu->singlePageBackButton = single->gameObject();
}

// The settings controller moved onto its page, with its rows and the privacy link.
void SettingsRows(SettingsController* settings, GameObject* page, MenuAndSettings* menu) {
    // Moving the controller under the page ties it to the page: it is active only while the page
    // is.
    settings->gameObject()->SetParent(page);
    // These sprites must be registered by now, which is why BuildSideMenu calls RegisterArt before
    // anything else.
    settings->toggleON = Sprites::Get("Settings/toggleOn");
    settings->toggleOFF = Sprites::Get("Settings/toggleOff");
    // Rows are 150 apart and 100 high: 530, 380 and 230, with the privacy line at 80.
    auto* login = Row("LoginRow", page, "ACCOUNT", Top - 250);
    login->GetComponent<Image>()->color = C::Gold;
    settings->loginText = login->gameObject()->FindChild("Label")->GetComponent<Text>();
    login->onClick.AddListener([settings] { settings->FBTogglePressed(); });
    auto* ads = Row("GDPRToggle", page, "TARGETED ADS", Top - 400);
    settings->GDPRToggle = ads->GetComponent<Image>();
    // The press opens the consent popup and changes no setting here; the row's image is given to
    // the settings controller, which holds both toggle sprites.
    ads->onClick.AddListener([] { AdController::ServeGDPRPopupNoAction(); });
    auto* sound = Row("SoundToggle", page, "SOUND", Top - 550);
    settings->SoundToggle = sound->GetComponent<Image>();
    sound->onClick.AddListener([settings] { settings->SoundTogglePressed(); });
    auto* privacy =
        UiBuilder::Label("PrivacyText", page,
                         {.text = "Read our <link=\"privacy\"><color=#FAC22E>privacy policy</color></link>.",
                          .position = {0, Top - 700},
                          .size = {1000, 70},
                          .fontSize = 36});
    // The label has to take pointer events, or its link could not be pressed.
    privacy->raycastTarget = true;
    // The key must equal the id in the label's link tag, since that id is how a press finds its
    // page.
    privacy->gameObject()->AddComponent<MyTextMeshLinkHandler>()->_textLinks = {{"privacy", menu->privacyPolicyPage}};
}

// Header buttons: CLOSE on the list, BACK (one menu step back) on a page; the menu opens on its list.
void MenuHeaderButtons(State* menuScreen, UiStateMachine* pages, State* list, const MenuPages& p,
                       HeaderButtonsController* buttons) {
    list->onEnter.Add([buttons] { buttons->menus(); });
    // Coming back to the menu after leaving it on a page returns it to the list. For example, if
    // Settings was open, the change to the list is made with history writing off, so Settings is
    // not recorded as a step, and the old steps are then cleared so that BACK cannot lead into the
    // previous visit. With no current page yet, or with the list already showing, it leaves the
    // machine and its history alone.
    menuScreen->onEnter.Add([pages, list] {
        if (!pages->currentState || pages->currentState == list) return;
        pages->writeToHistory = false;
        list->ChangeState();
        pages->writeToHistory = true;
        pages->_stateHistory.clear();
    });
    // Found on the menu screen's object, so the component must have been added before this
    // function runs.
    MenuAndSettings* menu = menuScreen->gameObject()->GetComponent<MenuAndSettings>();
    // The five outer pages share one handler. The flag is read at each entry, so the same page
    // gets the usual BACK from the list and cleared header buttons when it was opened from a
    // popup. The terms page needs no handler, as it is reached through Information.
    for (State* page : {p.information, p.combos, p.history, p.zoz, p.settings})
        page->onEnter.Add([buttons, menu] {
            // A page over a popup steps back only to the popup, through its own back button.
            if (menu && menu->fromPopup) buttons->reset();
            else buttons->menuItem();
        });
    // When there is no back object, or it has no Button on it, no listener is added and the rest
    // of the menu still works.
    if (auto* back = buttons->back_menus ? buttons->back_menus->GetComponent<Engine::Button>() : nullptr)
        back->onClick.AddListener([pages] { pages->GoBack(); });
}
}  // namespace

SideMenuObjects BuildSideMenu(State* menuScreen, HeaderButtonsController* buttons, SettingsController* settings) {
    RegisterArt();
    // The built-in terms are a fallback: a text that already loads under this name is kept.
    if (!Resources::LoadText(TermsResource)) Resources::RegisterText(TermsResource, TermsText);
    SideMenuObjects out;
    GameObject* root = menuScreen->gameObject();
    // Added before the list, pages and entries are built, because their handlers capture this
    // pointer.
    out.menu = root->AddComponent<MenuAndSettings>();
    SlideIn(root, {-1080, 0});

    auto* machineObject = UiBuilder::Stretch("MenuPages", root);
    out.pages = machineObject->AddComponent<UiStateMachine>();
    out.pages->isSettings = true;
    out.list = Page("Menu List", machineObject, "");
    // The default state makes the menu open on its list the first time.
    out.pages->defaultState = out.list;
    const Greeting greeting = MenuList(out.list->gameObject(), out.menu);
    out.profilePicture = greeting.picture;
    out.greeting = greeting.text;
    const MenuPages pages = BuildPages(machineObject, out.menu);
    out.combosPage = pages.combos->gameObject();
    out.settingsPage = pages.settings->gameObject();
    out.historyPage = pages.history;
    out.zozPage = pages.zoz;
    out.zozEntry = MenuEntries(out.list->gameObject(), out.menu, pages);
    SinglePageBack(buttons ? buttons->gameObject() : root, out.menu);
    // Without a settings controller the page stays in the menu, with its heading but no rows.
    if (settings) SettingsRows(settings, pages.settings->gameObject(), out.menu);
    // Runs last, since it hooks into the list, the finished pages and the menu component on the
    // root.
    MenuHeaderButtons(menuScreen, out.pages, out.list, pages, buttons);
    return out;
}
