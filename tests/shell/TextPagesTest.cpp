// Text pages from built-in texts, links inside rich text, and the disclaimer.
#include "shell/Disclaimer.h"

#include "shell/kit/TextLinkHandler.h"
#include "shell/kit/UI_TextFileDisplayer.h"
#include "shell/kit/UiBuilder.h"

#include "engine/Device.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using Halvo::UI_TextFileDisplayer;

namespace {
// Holds a runtime and a canvas for pages, link labels and the disclaimer. Members are initialised
// in the order declared, so rt must stay above canvas, whose initialiser already creates engine
// objects.
struct TextPages : ::testing::Test {
    Runtime rt;
    GameObject* canvas = CreateCanvas("Canvas", 0);
    // Device keeps its state across tests; without the reset, addresses opened earlier could
    // appear in the exact list that the link test compares.
    void SetUp() override { Device::ResetForTests(); }

    // A page over a scroll view, built inactive; its labels' texts in order once shown.
    UI_TextFileDisplayer* Page(const std::string& resource) {
        auto* page = UiBuilder::Stretch("Page", canvas);
        // Inactive before the component is added, so the first enable comes only after the caller
        // has the finished page and has set whatever else it needs.
        page->SetActive(false);
        auto* view = UiBuilder::Rect("View", page, {0, 0}, {1000, 1000});
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->content = RectOf(UiBuilder::Rect("Content", view, {0, 0}, {1000, 0}));
        auto* text = page->AddComponent<UI_TextFileDisplayer>();
        text->_scrollRect = scroll;
        text->_textFileName = resource;
        // The object names given by the two templates, Title and Body, are what Labels later puts
        // in front of each text.
        text->titleTemplate = [](GameObject* p) {
            return UiBuilder::Label("Title", p, {.size = {900, 60}})->gameObject();
        };
        text->bodyTemplate = [](GameObject* p) {
            return UiBuilder::Label("Body", p, {.size = {900, 60}})->gameObject();
        };
        return text;
    }
    // Reads the content's children in child order, giving entries such as "Title: Prizes", so a
    // comparison checks the order and the kind of each label as well as its text. Every child must
    // carry a Text.
    static std::vector<std::string> Labels(const UI_TextFileDisplayer* page) {
        std::vector<std::string> out;
        auto* content = page->_scrollRect->content->gameObject();
        for (int i = 0; i < content->childCount(); ++i)
            out.push_back(content->GetChild(i)->name() + ": " + content->GetChild(i)->GetComponent<Text>()->text);
        return out;
    }
};
using V = std::vector<std::string>;
using S = std::vector<UI_TextFileDisplayer::Section>;
}  // namespace

TEST_F(TextPages, SectionsFollowTheirHeadersAndASectionWithoutItsClosingTagIsSkipped) {
    struct Case {
        std::string text;
        S sections;
    };
    // Text before the first header is dropped, and titles and bodies lose their outer white space:
    // " Two " becomes "Two". A header left unclosed before the next one loses its whole section,
    // while a closed header with nothing after it stays, with an empty body.
    const Case cases[] = {
        {"A few words first.[HEADER]Prizes[/HEADER]Win big.[HEADER]Rules[/HEADER]Play fair.",
         {{"Prizes", "Win big."}, {"Rules", "Play fair."}}},
        {"[HEADER]One[/HEADER]\nFirst body.\n\n[HEADER] Two [/HEADER]Second",
         {{"One", "First body."}, {"Two", "Second"}}},
        {"[HEADER]Broken title then body[HEADER]Kept[/HEADER]Body", {{"Kept", "Body"}}},
        {"[HEADER]Empty[/HEADER]", {{"Empty", ""}}},
        {"No sections at all", {}},
        {"", {}},
    };
    for (const auto& k : cases) EXPECT_EQ(UI_TextFileDisplayer::Sections(k.text), k.sections) << k.text;
}

TEST_F(TextPages, ThePageIsBuiltTheFrameAfterItIsFirstShownAndOnlyOnce) {
    Resources::RegisterText("Test/Terms", "Intro[HEADER]Prizes[/HEADER]Win big.[HEADER]Rules[/HEADER]Play fair.");
    auto* page = Page("Test/Terms");
    page->gameObject()->SetActive(true);
    // Showing the page builds nothing yet; the labels arrive with the next frame.
    EXPECT_TRUE(Labels(page).empty());
    rt.Frame();
    EXPECT_EQ(Labels(page), (V{"Title: Prizes", "Body: Win big.", "Title: Rules", "Body: Play fair."}));
    // One paragraph stands for a title and body pair, so two paragraphs give the four labels
    // above. "Intro" has no header and gets none.
    EXPECT_EQ(page->_paragraphs.size(), 2u);
    page->gameObject()->SetActive(false);
    page->gameObject()->SetActive(true);
    // A rebuild on the second showing would have left eight labels instead of four.
    rt.RunFrames(2);
    EXPECT_EQ(Labels(page).size(), 4u) << "later showings reuse the labels";

    auto* missing = Page("Test/NoSuchText");
    missing->gameObject()->SetActive(true);
    rt.RunFrames(2);
    // A missing text still counts as built, only with no labels.
    EXPECT_TRUE(missing->built());
    EXPECT_TRUE(Labels(missing).empty());
}

TEST_F(TextPages, ThePlatformNameIsUsedOnlyWhenBothPlatformNamesAreSet) {
    struct Case {
        const char *android, *ios, *expected;
    };
    for (const auto& k : {Case{"", "", "Terms"}, Case{"TermsAndroid", "", "Terms"}, Case{"", "TermsiOS", "Terms"},
                          Case{"TermsAndroid", "TermsiOS", "TermsAndroid"}}) {
        // The page is never shown here: resourceName works from the three name fields alone, and
        // one platform name without the other falls back to the common name.
        auto* page = Page("Terms");
        page->_textFileNameAndroid = k.android;
        page->_textFileNameiOS = k.ios;
        EXPECT_EQ(page->resourceName(), k.expected) << k.android << "/" << k.ios;
    }
}

TEST_F(TextPages, ALinkOpensItsEntrysAddressAndNothingElseOpens) {
    auto* label =
        UiBuilder::Label("Links", canvas, {.size = {1000, 100}, .fontSize = 40, .alignment = TextAnchor::MiddleLeft});
    // Without wrapping, the three links stay on one line.
    label->wrap = false;
    label->SetText("<link=\"terms\">TERMS</link> <link=\"empty\">EMPTY</link> <link=\"nope\">NOPE</link>");
    auto* handler = label->gameObject()->AddComponent<SimpleTextLinkHandler>();
    // "terms" is entered twice to show which entry wins, "empty" has an entry without an address,
    // and "nope" has no entry.
    handler->_textLinks = {
        {"terms", "https://example.com/terms"}, {"empty", ""}, {"terms", "https://example.com/second"}};
    // Finds the first laid-out piece whose run carries the link id and turns the centre of its box
    // from label space into world space, the point then handed to the handler. An unknown id fails
    // the test and yields the zero point.
    auto centre = [&](const std::string& id) {
        for (const auto& p : label->Layout())
            if (label->runs()[p.run].link == id) {
                Vector3 w = label->rectTransform()->TransformPoint({p.box.center().x, p.box.center().y, 0});
                return Vector2{w.x, w.y};
            }
        ADD_FAILURE() << id;
        return Vector2{};
    };
    EXPECT_EQ(handler->LinkAt(centre("terms")), "https://example.com/terms") << "the first entry with the id";
    EXPECT_EQ(handler->LinkAt(centre("empty")), "");
    EXPECT_EQ(handler->LinkAt(centre("nope")), "");
    EXPECT_EQ(handler->LinkAt({5, 5}), "") << "no link under the point";
    PointerEventData click;
    // The link that opens comes last, and the whole list is compared afterwards, so an address
    // opened by either of the first two clicks would show.
    for (const char* id : {"nope", "empty", "terms"}) {
        click.position = centre(id);
        handler->OnPointerClick(click);
    }
    EXPECT_EQ(Device::OpenedURLs(), (V{"https://example.com/terms"}));
}

TEST_F(TextPages, TheDisclaimerShowsTheAndroidTextWithItsYearBroughtTo2020) {
    // The year is replaced wherever the digits occur, even inside a longer number: 20190 becomes
    // 20200.
    EXPECT_EQ(Disclaimer::WithYear("2019 and 2019, 20190"), "2020 and 2020, 20200");
    auto* label = UiBuilder::Label("Disclaimer", canvas, {.size = {1000, 200}});
    // Inactive while the component is added, so the text is filled in by the enable that follows.
    label->gameObject()->SetActive(false);
    auto* disclaimer = label->gameObject()->AddComponent<Disclaimer>();
    label->gameObject()->SetActive(true);
    EXPECT_EQ(label->text, Disclaimer::WithYear(disclaimer->android));
    EXPECT_NE(label->text.find("© 2020"), std::string::npos);
    EXPECT_NE(label->text.find("nor is it\n"), std::string::npos);
    EXPECT_NE(label->text.find("Age 18+."), std::string::npos);
    // The iOS text is only read from its field; the label shows the Android one, with its
    // different age.
    EXPECT_NE(disclaimer->ios.find("Age 17+."), std::string::npos);
}
