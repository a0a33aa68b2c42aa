/*
 * Builds the picking page's widget tree in code and fills the picker's fields with the parts it
 * later drives. BuildPickNumbersScreen is the entry point: it registers the line art, then adds
 * the buttons, overlay, message, row and lucky-lines panel, with the helpers above it making the
 * larger groups. Taps travel the other way, through onClick listeners that hold plain pointers to
 * the picker, a Number or a Bonus, so these have to live as long as the buttons can be pressed.
 */
#include "draws/screens/PickNumbersScreen.h"

#include "bonus/screens/VIPScreens.h"
#include "draws/screens/LinePrefab.h"

#include "draws/Bonus.h"
#include "draws/BonusSprites.h"
#include "draws/Line.h"
#include "draws/Number.h"
#include "draws/PickNumbers.h"

#include "shell/kit/PopupParts.h"
#include "shell/kit/UiBuilder.h"
#include "shell/kit/art/Art.h"

#include "wire/draws/LineRules.h"

#include "engine/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace Engine;
namespace C = UiBuilder::Colors;

namespace {
// Shared by the picked row and the submitted message, so the message appears exactly where the row
// stands.
constexpr float RowY = 390;
constexpr int Columns = 8;  // of the number grid; the symbol row takes the same places
// Centres eight columns on 0, 125 apart: column 0 lands at -437.5 and column 7 at 437.5.
constexpr float ColumnX(int c) { return -437.5f + 125 * static_cast<float>(c); }

// The first registration of a name wins, so building the page again keeps the sprites already in
// use. The art argument is made by the caller before this check, even when it is then dropped.
void Sprite(const char* name, SpritePtr art) {
    if (!Sprites::Has(name)) Sprites::Register(name, std::move(art));
}

void NumberButtons(GameObject* page) {
    Sprite("Picker/numberInactive", Art::Disc());
    Sprite("Picker/numberActive", Art::Disc(Art::DeepLight));
    auto* grid = UiBuilder::Rect("Numbers", page, {0, -140}, {1000, 660});
    for (int n = 1; n <= LineRules::HighestNumber; ++n) {
        // Numbers start at 1 and cells at 0, hence n - 1: number 10 gives 9, so row 1, column 1.
        const int r = (n - 1) / Columns, c = (n - 1) % Columns;
        const std::string text = Engine::Format::TwoDigits(n);
        // Rows step down by 108 from 270. With 48 numbers the sixth row lies at -270, which keeps
        // the block centred on the grid.
        auto* button = UiBuilder::Button(
            "Number " + text, grid, {.caption = text, .position = {ColumnX(c), 270 - 108.0f * r}, .size = {100, 100}});
        auto* number = button->gameObject()->AddComponent<Number>();
        number->_number = text;
        // The cast is unchecked and relies on UiBuilder::Button using an Image as its target
        // graphic.
        number->_bg = static_cast<Image*>(button->targetGraphic);
        // Depends on the button builder naming its caption child "Label"; the result is used at
        // once, so a renamed child breaks here.
        number->_numberText = button->gameObject()->FindChild("Label")->GetComponent<Text>();
        number->_bgInactive = Sprites::Get("Picker/numberInactive");
        number->_bgActive = Sprites::Get("Picker/numberActive");
        // Captures the component by pointer; it sits on the button's own object, so the two share
        // a lifetime.
        button->onClick.AddListener([number] { number->Pressed(); });
    }
}

void BonusButtons(GameObject* page) {
    Sprite("Picker/bonusInactive", Art::Panel(0.22f, false));
    Sprite("Picker/bonusActive", Art::Panel(0.22f, false, Art::DeepLight));
    auto* row = UiBuilder::Rect("Symbols", page, {0, -520}, {1000, 112});
    // The index is cast straight to the enum, so the BonusType values must run from 0 without
    // gaps. ColumnX has eight places within the 1000-wide row: a ninth symbol would be centred at
    // 562.5, past its edge at 500.
    for (int i = 0; i < BonusTypes::Count; ++i) {
        const auto type = static_cast<BonusType>(i);
        auto* button = UiBuilder::Button("Bonus " + BonusTypes::Name(type), row,
                                         {.position = {ColumnX(i), 0}, .size = {112, 112}});
        auto* bonus = button->gameObject()->AddComponent<Bonus>();
        bonus->_type = type;
        bonus->_bg = static_cast<Image*>(button->targetGraphic);
        bonus->_bgInactive = Sprites::Get("Picker/bonusInactive");
        bonus->_bgActive = Sprites::Get("Picker/bonusActive");
        bonus->_icon = UiBuilder::Box("Icon", button->gameObject(), {0, 0}, {90, 90}, Color::White());
        // The icon covers most of the button, so it must let taps through to the button's own
        // graphic.
        bonus->_icon->raycastTarget = false;
        button->onClick.AddListener([bonus] { bonus->Pressed(); });
    }
}

// A child of the lucky-lines body at the given height, laid out by the body.
GameObject* BodyItem(const std::string& name, GameObject* body, float height) {
    auto* item = UiBuilder::Rect(name, body, {0, 0}, {1000, height});
    return item;
}

Text* BodyText(const std::string& name, GameObject* body, const std::string& text) {
    auto* item = BodyItem(name, body, 60);
    auto* label = item->AddComponent<Text>();
    label->text = text;
    label->fontSize = 38;
    label->color = C::Ink;
    label->alignment = TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

// Stacks title, hints, line preview, save button and list in one vertical layout, so the order of
// creation below is the order from top to bottom.
void LuckyLinesPanel(GameObject* page, PickNumbers* picker) {
    auto* panel = UiBuilder::Panel("LuckyLinesPanel", page, C::Dim)->gameObject();
    auto* bodyImage = UiBuilder::Box("MyLuckyLinesContainer", panel, {0, 0}, {1000, 600}, C::Panel);
    bodyImage->sprite = PopupParts::WindowArt();
    auto* body = bodyImage->gameObject();
    auto* rect = RectOf(body);
    // With the pivot on the top edge, 560 is the height of the window's top, and a change of
    // height moves just the bottom edge.
    rect->SetPivot({0.5f, 1});
    rect->SetAnchoredPosition({0, 560});
    auto* layout = body->AddComponent<VerticalLayoutGroup>();
    layout->padding.top = 20;
    layout->spacing = 10;
    layout->childAlignment = TextAnchor::UpperCenter;
    // Without these two, the layout would share its spare space among the children and spread the
    // rows apart.
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    picker->MyLuckyLinesContainer = body;

    auto* title = BodyText("Title", body, "LUCKY LINES");
    title->fontSize = 60;
    title->color = C::Purple;
    title->fontStyle = FontStyle::Bold;
    // BodyText makes items 60 high, too low for the title's larger font.
    RectOf(title->gameObject())->SetSizeDelta({1000, 80});
    BodyText("No Lines", body, "No lucky lines yet: pick a whole line to keep it.");
    BodyText("No Lines Short", body, "Tap a lucky line to play it.");
    BodyText("All lines", body, "You keep five lucky lines: delete one to keep another.");

    auto* preview = BodyItem("SaveLine", body, 100);
    // Addresses of the picker's fields, so the loop can fill five separate members by index.
    // LineRules::Numbers must not exceed the entries listed here.
    Text** numbers[] = {&picker->LuckyLinesSaveLine_number1, &picker->LuckyLinesSaveLine_number2,
                        &picker->LuckyLinesSaveLine_number3, &picker->LuckyLinesSaveLine_number4,
                        &picker->LuckyLinesSaveLine_number5};
    // Cells stand 96 apart from -360, so the fifth is at 24; the symbols start at 130, leaving a
    // slightly wider gap between the two groups.
    for (int i = 0; i < LineRules::Numbers; ++i) {
        auto* cell =
            UiBuilder::Box("Number" + std::to_string(i + 1), preview, {-360.0f + 96 * i, 0}, {84, 84}, C::Purple);
        // White art takes on the purple given to the box as its tint.
        cell->sprite = LinePrefab::WhiteBg();
        cell->raycastTarget = false;
        *numbers[i] = UiBuilder::Label("Label", cell->gameObject(), {.size = {84, 84}, .fontSize = 38});
    }
    // Same scheme as the numbers: one entry is needed for each of LineRules::Symbols.
    Image** images[] = {&picker->LuckyLinesSaveLine_bonus1, &picker->LuckyLinesSaveLine_bonus2};
    for (int i = 0; i < LineRules::Symbols; ++i) {
        *images[i] =
            UiBuilder::Box("Bonus" + std::to_string(i + 1), preview, {130.0f + 96 * i, 0}, {84, 84}, Color::White());
        (*images[i])->raycastTarget = false;
    }
    auto* save = BodyItem("Save", body, 100);
    UiBuilder::Button("SaveButton", save, {.caption = "KEEP THIS LINE", .size = {560, 100}})
        ->onClick.AddListener([picker] { picker->saveLuckyLine(); });

    // Starts with no height; the fitter below sizes it to the rows it holds, so an empty list
    // takes up no room of its own.
    auto* list = UiBuilder::Rect("LuckyLinesScrollContainer", body, {0, 0}, {1000, 0});
    auto* listLayout = list->AddComponent<VerticalLayoutGroup>();
    listLayout->spacing = 10;
    listLayout->childAlignment = TextAnchor::UpperCenter;
    listLayout->childForceExpandWidth = false;
    listLayout->childForceExpandHeight = false;
    list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    picker->LuckyLinesScrollContainer = list;
    // Stores the builder function itself without calling it: no lucky-line row exists until the
    // picker asks for one.
    picker->luckyLineTemplate = LinePrefab::BuildLuckyLine;

    auto* close = UiBuilder::Button("LuckyLinesCloseButton", body, {.caption = "X", .size = {90, 90}, .color = C::Red});
    // The button is a child of the body, so without this the vertical layout would place it below
    // the list instead of leaving it in the corner.
    close->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    auto* closeRect = RectOf(close->gameObject());
    // Both anchors sit on the top right corner, and the offset of -60, -60 moves the button
    // inwards from there.
    closeRect->SetAnchors({1, 1}, {1, 1});
    closeRect->SetAnchoredPosition({-60, -60});
    close->onClick.AddListener([picker] { picker->hideLuckyLines(); });
    // Switches off the panel, the parent of the body stored in the picker; the body's own active
    // flag stays on.
    panel->SetActive(false);
}
}  // namespace

void BuildPickNumbersScreen(GameObject* page, PickNumbers* picker) {
    // Has to precede the art lookups below, among them the spinner's "Lines/whiteBg", a name this
    // builder does not register itself.
    LinePrefab::RegisterArt();
    picker->_gradientBg = LinePrefab::GradientBg();
    picker->_whiteBg = LinePrefab::WhiteBg();

    auto* random =
        UiBuilder::Button("RandomButton", page, {.caption = "RANDOM", .position = {-260, 250}, .size = {460, 100}});
    random->onClick.AddListener([picker] { picker->randomize(); });
    auto* lucky = UiBuilder::Button("LuckyLinesButton", page,
                                    {.caption = "LUCKY LINES", .position = {260, 250}, .size = {460, 100}});
    lucky->onClick.AddListener([picker] { picker->LuckyLinesPressed(); });
    VIPScreens::LuckyLinesGroup(lucky->gameObject());
    NumberButtons(page);
    BonusButtons(page);
    auto* submit =
        UiBuilder::Button("SubmitButton", page, {.caption = "SUBMIT", .position = {0, -680}, .size = {560, 120}});
    submit->onClick.AddListener([picker] { picker->saveLine(); });
    // The picker gets the game object rather than the button, as the whole object is switched on
    // and off.
    picker->_submitButton = submit->gameObject();
    submit->gameObject()->SetActive(false);

    // The overlay: holds the page while a line is saved and animates.
    auto* overlay = UiBuilder::Stretch("Overlay", page);
    // The picker holds the fade, but it is the parent overlay that starts inactive; the fade
    // itself starts fully transparent.
    picker->fade = UiBuilder::Panel("Fade", overlay, Color::Clear());
    overlay->SetActive(false);

    auto* message = UiBuilder::Rect("SubmittedLineText", page, {0, RowY}, {1000, 140});
    picker->submittedLineText = message->AddComponent<CanvasGroup>();
    // The message object stays active and is hidden by alpha alone; the group's alpha covers the
    // label below it too.
    picker->submittedLineText->alpha = 0;
    UiBuilder::Label("Label", message,
                     {.text = "LINE SUBMITTED!", .size = {1000, 140}, .fontSize = 72, .color = C::Gold})
        ->fontStyle = FontStyle::Bold;

    Line* row = LinePrefab::BuildRow("PickedLine", page);
    RectOf(row->gameObject())->SetAnchoredPosition({0, RowY});
    picker->_line = row;
    // The check mark belongs to the row; the picker keeps a second pointer to it, not a mark of
    // its own.
    picker->checkMark = row->check;
    auto* loading = UiBuilder::Rect("LineLoading", row->gameObject(), {472, 8}, {60, 60});
    // The dots are added to the holder and not to this image, so turning the spinner leaves them
    // upright.
    picker->lineLoading = UiBuilder::Box("Spinner", loading, {0, 0}, {56, 56}, Color::White());
    picker->lineLoading->sprite = Sprites::Get("Lines/whiteBg");
    picker->lineLoading->raycastTarget = false;
    UiBuilder::Label("Label", loading, {.text = "...", .size = {60, 60}, .fontSize = 40, .color = C::Ink});
    loading->SetActive(false);

    LuckyLinesPanel(page, picker);
}
