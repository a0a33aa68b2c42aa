/*
 * Builds the currency popup and its row prefab, and registers placeholder pictures for them.
 * BuildCurrencyPopup returns the three objects its user needs: the popup to show, the list to fill
 * with rows and the button to enable after a choice. The rows come separately from
 * CurrencyRowPrefab, whose function makes a new row under the given parent at each call.
 */
#include "bonus/screens/CurrencyPopup.h"

#include "shell/kit/BouncyBtn.h"
#include "shell/kit/PopupParts.h"
#include "shell/kit/UiBuilder.h"
#include "shell/kit/art/Art.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <utility>

using namespace Engine;
namespace C = UiBuilder::Colors;

void RegisterCurrencySprites() {
    struct Art {
        const char* name;
        const char* label;
        Color color;
        SpriteShape shape;
    };
    for (const Art& a : {Art{"FlagGBP", "GB", {0.0f, 0.14f, 0.49f, 1}, SpriteShape::Rectangle},
                         Art{"FlagUSD", "US", {0.7f, 0.13f, 0.2f, 1}, SpriteShape::Rectangle}}) {
        // A name that is already registered keeps its picture, so this can run again without
        // replacing anything.
        if (Sprites::Has(a.name)) continue;
        PlaceholderArt art;
        art.shape = a.shape;
        art.color = a.color;
        art.label = a.label;
        Sprites::Register(a.name, art, {120, 80});
    }
    // The leading colons are needed: the local struct Art hides the namespace of the same name.
    for (const auto& [name, mark] : {std::pair{"PoundIcon", "\u00a3"}, std::pair{"DollarIcon", "$"}})
        if (!Sprites::Has(name)) Sprites::Register(name, ::Art::Coin(mark));
}

CurrencyPopupParts BuildCurrencyPopup(GameObject* parent) {
    CurrencyPopupParts parts;
    parts.popup = UiBuilder::Panel("CurrencyPopup", parent, C::Dim)->gameObject();
    auto* boxImage = UiBuilder::Box("CurrencyBox", parts.popup, {0, 0}, {940, 1100}, C::Panel);
    boxImage->sprite = PopupParts::WindowArt();
    auto* box = boxImage->gameObject();
    UiBuilder::Label(
        "CurrencyTitle", box,
        {.text = "CHOOSE YOUR CURRENCY", .position = {0, 440}, .size = {860, 110}, .fontSize = 64, .color = C::Ink});
    UiBuilder::Label("CurrencyText", box,
                     {.text = "Cash prizes are paid in this currency. You choose it once.",
                      .position = {0, 320},
                      .size = {820, 130},
                      .fontSize = 40,
                      .color = C::Ink});
    parts.content = UiBuilder::Rect("CurrencyList", box, {0, 20}, {800, 420});
    auto* list = parts.content->AddComponent<VerticalLayoutGroup>();
    list->spacing = 30;
    list->childAlignment = TextAnchor::UpperCenter;
    // Without forced expansion the rows keep their own size and stack from the top: two rows of
    // 170 with the spacing of 30 take 370 of the list's 420.
    list->childForceExpandWidth = false;
    list->childForceExpandHeight = false;
    parts.play = UiBuilder::Button("CurrencyPlay", box, {.caption = "PLAY", .position = {0, -400}, .size = {560, 150}});
    parts.play->interactable = false;
    parts.popup->SetActive(false);
    return parts;
}

Prefab CurrencyRowPrefab() {
    return [](GameObject* parent) {
        auto* bg = UiBuilder::Box("CurrencyRow", parent, {0, 0}, {800, 170}, C::Navy);
        auto* row = bg->gameObject();
        auto* button = row->AddComponent<Button>();
        button->targetGraphic = bg;
        row->AddComponent<BouncyBtn>();
        auto* mark = UiBuilder::Panel("Selected", row, C::Gold);
        mark->raycastTarget = false;
        auto* markRect = RectOf(mark->gameObject());
        markRect->SetOffsetMin({-8, -8});
        markRect->SetOffsetMax({8, 8});
        // Index 0 puts the mark behind the row's other children. It reaches 8 units past the row
        // on each side.
        mark->gameObject()->SetSiblingIndex(0);
        mark->gameObject()->SetActive(false);
        // A child is drawn over its parent's own graphic, so the gold mark would cover the row's
        // navy. This second navy box covers the mark's middle again and leaves only its edge
        // showing as a frame.
        auto* inner = UiBuilder::Box("Background", row, {0, 0}, {800, 170}, C::Navy);
        inner->raycastTarget = false;
        // White leaves the colours of the flag sprite as they are once one is assigned.
        auto* flag = UiBuilder::Box("Flag", row, {-290, 0}, {150, 100}, Color::White());
        flag->raycastTarget = false;
        // The label spans -190 to 370, which starts 25 units right of the flag's edge at -215 and
        // ends 30 short of the row's edge at 400.
        UiBuilder::Label(
            "Text", row,
            {.position = {90, 0}, .size = {560, 120}, .fontSize = 56, .alignment = TextAnchor::MiddleLeft});
        return row;
    };
}
