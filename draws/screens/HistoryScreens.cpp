/*
 * Builds the pages of past draws, winners and ZOZ information as object trees, and connects each
 * to the component that fills it. Each page builder adds its controller first, then stores the
 * labels, images and list containers it creates in the controller's fields. Repeated items are
 * handed over as template functions, so the controller can make rows and cards once its data is
 * there. Messages and paging buttons start hidden, and no data is loaded here.
 */
#include "draws/screens/HistoryScreens.h"

#include "draws/screens/LinePrefab.h"

#include "draws/DrawResults.h"
#include "draws/Winner.h"
#include "draws/WinnersGalleryController.h"
#include "draws/ZOZInfoController.h"

#include "shell/kit/EmptyStates.h"
#include "shell/kit/UiBuilder.h"
#include "shell/kit/art/Art.h"

#include "wire/draws/LineRules.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

using namespace Engine;
namespace C = UiBuilder::Colors;

namespace {
// Positions count from the page's centre, so Top - n is n units below the upper edge. The history
// header, centred at Top - 280 and 300 high, covers 130 to 430 below it.
constexpr float Top = 780;  // a page's upper edge (pages are 1560 high)

GameObject* Marker(const std::string& name, GameObject* parent, const std::string& text, Vector2 position) {
    auto* label =
        UiBuilder::Label(name, parent, {.text = text, .position = position, .size = {1000, 80}, .fontSize = 40});
    // A marker starts hidden; whoever receives the returned object decides when to show it.
    label->gameObject()->SetActive(false);
    return label->gameObject();
}

// A rounded plate that takes a draw's colour deep enough for white text on it.
SpritePtr DeepPlate() {
    // Registered by the first card that needs it; later cards find it by name.
    if (!Sprites::Has("Draws/deepPlate"))
        Sprites::Register("Draws/deepPlate", Art::Panel(0.25f, false, Art::DeepLight));
    return Sprites::Get("Draws/deepPlate");
}

// The Line component sits on the child, not on the returned object, so code that is given this row
// must look among its children for it.
GameObject* WinningLineRow(GameObject* parent) {
    auto* row = UiBuilder::Rect("WinningLine", parent, {0, 0}, {LinePrefab::Width, LinePrefab::Height});
    LinePrefab::BuildRow("Line", row);
    return row;
}
}  // namespace

DrawResults* BuildHistoryPage(GameObject* page) {
    auto* results = page->AddComponent<DrawResults>();
    if (!Sprites::Has("Draws/oldDrawLogo")) Sprites::Register("Draws/oldDrawLogo", Art::Badge("TREVOLO", C::Purple));
    results->oldDrawLogo = Sprites::Get("Draws/oldDrawLogo");

    auto* header = UiBuilder::Box("ResultHeader", page, {0, Top - 280}, {1040, 300}, C::Purple);
    header->raycastTarget = false;
    GameObject* h = header->gameObject();
    results->drawLogo = UiBuilder::Box("DrawLogo", h, {-330, 70}, {300, 130}, Color::White());
    results->drawLogo->raycastTarget = false;
    results->drawDate =
        UiBuilder::Label("DrawDate", h, {.position = {200, 70}, .size = {560, 70}, .fontSize = 52, .color = C::Gold});
    // The addresses of the fields let one loop create the cells and fill the separate members. The
    // list must have an entry for each of LineRules::Numbers, or the loop would read past its end.
    Text** numbers[] = {&results->results_number1, &results->results_number2, &results->results_number3,
                        &results->results_number4, &results->results_number5};
    // Centres run from -400 in steps of 130 to 120 for the fifth cell, with gaps of 20 between
    // cells 110 wide.
    for (int i = 0; i < LineRules::Numbers; ++i) {
        // Each cell takes the draw's colour: deep enough for the white number on every draw.
        auto* cell =
            UiBuilder::Box("Number" + std::to_string(i + 1), h, {-400.0f + i * 130, -70}, {110, 110}, Color::White());
        cell->sprite = LinePrefab::GradientBg();
        cell->raycastTarget = false;
        *numbers[i] = UiBuilder::Label("Label", cell->gameObject(), {.size = {110, 110}, .fontSize = 48});
        (*numbers[i])->fontStyle = FontStyle::Bold;
    }
    Image** symbols[] = {&results->results_bonus1, &results->results_bonus2};
    // The symbols continue the row at 270 and 400. The step from the last number is 150 instead of
    // 130, so a gap of 40 sets the two groups apart.
    for (int i = 0; i < LineRules::Symbols; ++i) {
        *symbols[i] =
            UiBuilder::Box("Bonus" + std::to_string(i + 1), h, {270.0f + i * 130, -70}, {110, 110}, Color::White());
        (*symbols[i])->raycastTarget = false;
    }

    auto* previous = UiBuilder::Button("PreviousButton", page,
                                       {.caption = "PREVIOUS", .position = {-270, Top - 500}, .size = {400, 100}});
    // The handlers hold a plain pointer to the component on the page. The buttons are children of
    // that same page, so they must not be moved to an object that outlives it.
    previous->onClick.AddListener([results] { results->showPrevious(); });
    auto* next =
        UiBuilder::Button("NextButton", page, {.caption = "NEXT", .position = {270, Top - 500}, .size = {400, 100}});
    next->onClick.AddListener([results] { results->showNext(); });
    results->previousButton = previous->gameObject();
    results->nextButton = next->gameObject();
    // Both stay hidden until there is a draw to page to; DrawResults gets the two objects for
    // switching them.
    previous->gameObject()->SetActive(false);
    next->gameObject()->SetActive(false);

    auto* linesTitle = UiBuilder::Label("LinesTitle", page,
                                        {.text = "YOUR WINNING LINES",
                                         .position = {0, Top - 600},
                                         .size = {1000, 60},
                                         .fontSize = 40,
                                         .color = C::Gold});
    auto* list =
        UiBuilder::ScrollList("WinningLines", page, {.position = {0, Top - 1150}, .size = {1040, 1000}, .spacing = 12});
    // Rows have to be added to the scroll list's content object, not to the list itself, to scroll
    // with it.
    results->_scrollviewContent = list->content->gameObject();
    results->_winningLineTemplate = WinningLineRow;
    // This marker and the next lie on the same spot, so showing both at once would print one text
    // over the other.
    results->noLines = Marker("NoLines", page, "NO WINNING LINES IN THIS DRAW", {0, Top - 700});
    results->empty = Marker("Empty", page, "THE HISTORY COULD NOT BE LOADED", {0, Top - 700});
    // Without a past draw (nothing dated yet) the header and its lines' title stay away.
    auto* dated = page->AddComponent<ShownWithText>();
    // The date label acts as the sign that a draw is shown, so code that fills the header must set
    // the date too.
    dated->label = results->drawDate;
    dated->targets = {h, linesTitle->gameObject()};
    return results;
}

// Serves as the gallery's card template, and the columns are fitted to its width of 1000: picture
// -480 to -360, texts -340 to 100, draw image 120 to 300, prize 315 to 485. Widening one means
// moving its neighbours.
GameObject* BuildWinnerCard(GameObject* parent) {
    auto* card = UiBuilder::Box("Winner", parent, {0, 0}, {1000, 150}, Color{0.16f, 0.2f, 0.42f, 1});
    if (!Sprites::Has("Winners/card")) Sprites::Register("Winners/card", Art::Panel(0.14f, true));
    card->sprite = Sprites::Get("Winners/card");
    card->raycastTarget = false;
    GameObject* c = card->gameObject();
    auto* winner = c->AddComponent<Winner>();
    winner->profilePic = UiBuilder::Box("ProfilePic", c, {-420, 0}, {120, 120}, Color::White());
    // A placeholder portrait fills the frame until the winner's own picture is set.
    winner->profilePic->sprite = UiBuilder::PortraitPlaceholder("Winners/profileTemplate");
    winner->profilePic->raycastTarget = false;
    winner->fullname = UiBuilder::Label(
        "Name", c, {.position = {-120, 30}, .size = {440, 60}, .fontSize = 40, .alignment = TextAnchor::MiddleLeft});
    winner->time = UiBuilder::Label("Time", c,
                                    {.position = {-120, -35},
                                     .size = {440, 50},
                                     .fontSize = 30,
                                     .color = C::Gold,
                                     .alignment = TextAnchor::MiddleLeft});
    winner->drawImage = UiBuilder::Box("DrawImage", c, {210, 0}, {180, 90}, Color::White());
    winner->drawImage->raycastTarget = false;
    winner->prizeBG = UiBuilder::Box("PrizeBG", c, {400, 0}, {170, 90}, Color::White());
    winner->prizeBG->sprite = DeepPlate();
    winner->prizeBG->raycastTarget = false;
    // The amount is a child of its plate and has the same size, so it stays centred when the plate
    // is moved.
    winner->amount = UiBuilder::Label("Amount", winner->prizeBG->gameObject(), {.size = {170, 90}, .fontSize = 40});
    winner->amount->fontStyle = FontStyle::Bold;
    return c;
}

// The controller and its widgets live on different objects: managers carries the component, tab
// the visible parts. Switching off the tab therefore does not switch off the controller.
WinnersGalleryController* BuildWinnersGallery(GameObject* tab, GameObject* managers) {
    auto* gallery = managers->AddComponent<WinnersGalleryController>();
    UiBuilder::Label("WinnersCaption", tab,
                     {.text = "WINNERS SO FAR", .position = {-200, Top - 170}, .size = {560, 60}, .fontSize = 40});
    gallery->totalWinnersText = UiBuilder::Label(
        "TotalWinners", tab, {.position = {300, Top - 170}, .size = {360, 80}, .fontSize = 60, .color = C::Gold});
    gallery->totalWinnersText->fontStyle = FontStyle::Bold;
    // Hidden at first, so no empty or wrong count is seen before the total is known.
    gallery->totalWinnersText->gameObject()->SetActive(false);
    auto* list =
        UiBuilder::ScrollList("WinnersList", tab, {.position = {0, Top - 900}, .size = {1040, 1360}, .spacing = 12});
    gallery->container = list->content->gameObject();
    gallery->winnerTemplate = BuildWinnerCard;
    gallery->loading = Marker("Loading", tab, "LOADING...", {0, Top - 300});
    // The note needs the container and the loading marker, so it is set up after both exist. The
    // two markers share one spot, 300 below the top, and must not be visible together.
    auto* none = tab->AddComponent<EmptyListNote>();
    none->list = gallery->container;
    none->note = Marker("NoWinners", tab, "NO WINNERS YET", {0, Top - 300});
    none->busy = gallery->loading;
    return gallery;
}

ZOZInfoController* BuildZOZInfoPage(GameObject* page, const std::string& contentURL) {
    auto* zoz = page->AddComponent<ZOZInfoController>();
    // An empty address leaves the component's own default in place instead of overwriting it.
    if (!contentURL.empty()) zoz->contentURL = contentURL;
    zoz->_scrollRect =
        UiBuilder::ScrollList("ZOZText", page, {.position = {0, -60}, .size = {1000, 1400}, .spacing = 16});
    // The templates capture nothing, so they remain valid after this function has returned. Titles
    // and body rows differ just in name, size (44 and 34) and colour.
    zoz->_headerTextTemplate = [](GameObject* parent) {
        return UiBuilder::TextRow("SectionTitle", parent, 44, C::Gold);
    };
    zoz->_bodyTextTemplate = [](GameObject* parent) {
        return UiBuilder::TextRow("SectionBody", parent, 34, Color::White());
    };
    return zoz;
}
