/*
 * Checks the path from tagged text to runs, and from runs to placed pieces on screen. The parser
 * test compares lists of runs, in which a tag that isn't understood must survive as plain
 * characters. The layout test reuses one label and changes its text and alignment, asking for a
 * new layout after each change. Piece boxes are in the label's local space, so points must be
 * transformed before they can be used to look up a link.
 */
#include "engine/ui/Text.h"

#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Builds an expected run. Without a colour the flag stays off and the colour keeps its default, so
// a comparison also catches a colour the parser set by mistake. Colours go through the same HTML
// conversion for names and hex forms.
TextRun run(std::string text, bool bold = false, const char* color = nullptr, std::string link = "") {
    TextRun r;
    r.text = std::move(text);
    r.bold = bold;
    if (color) {
        r.hasColor = true;
        Color::FromHtml(color, r.color);
    }
    r.link = std::move(link);
    return r;
}
}  // namespace

TEST(RichText, TagsBecomeRunsAndUnknownOrBrokenTagsShowAsTyped) {
    struct Case {
        const char* in;
        std::vector<TextRun> out;
    };
    // Nested tags add up, so the bold word inside the red span is both. Colour names are matched
    // by exact case, and an unknown one keeps its closing tag as text too. Neighbouring text of
    // one style is a single run, and an empty pair of tags yields no run.
    const Case cases[] = {
        {"plain", {run("plain")}},
        {"DRAW IN <b>01:02:03</b>", {run("DRAW IN "), run("01:02:03", true)}},
        {"<color=#FF0000FF>red <b>bold</b></color> x",
         {run("red ", false, "#FF0000FF"), run("bold", true, "#FF0000FF"), run(" x")}},
        {"<color=#00FF00>g</color>", {run("g", false, "#00FF00")}},
        {"a <i>b</i>", {run("a <i>b</i>")}},
        {"<color=#GG0000>x</color>", {run("<color=#GG0000>x</color>")}},
        {"<color=red>E</color><color=yellow>W</color>", {run("E", false, "#ff0000ff"), run("W", false, "#ffff00ff")}},
        {"<color=Red>x</color><color=pink>y</color>", {run("<color=Red>x</color><color=pink>y</color>")}},
        {"</b>x<b", {run("</b>x<b")}},
        {"see <link=\"terms\">terms</link>.", {run("see "), run("terms", false, nullptr, "terms"), run(".")}},
        {"<b></b>", {}},
    };
    for (auto& c : cases) EXPECT_EQ(ParseRichText(c.in), c.out) << c.in;
    EXPECT_EQ(StripRichText("<b>1</b>/<color=#FFFFFF>2</color>"), "1/2");
}

TEST(Texts, LayoutWrapsAlignsAndFindsLinks) {
    Runtime rt;
    Screen::SetSize(1080, 1920);
    auto* canvas = CreateCanvas("Canvas");
    auto* go = GameObject::Create<RectTransform>("label", canvas);
    auto* r = RectOf(go);
    r->SetSizeDelta({400, 200});
    auto* t = go->AddComponent<Text>();
    // The line height checks below repeat this 40 and must change with it.
    t->fontSize = 40;
    t->text = "Read the <link=\"tc\">terms</link>";
    t->alignment = TextAnchor::UpperLeft;

    auto pieces = t->Layout();
    // The words fit on one line, so the split comes from the link alone: plain text first, then
    // the linked word.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[1].text, "terms");
    EXPECT_FLOAT_EQ(pieces[0].box.x, -200);      // the rectangle's left edge
    EXPECT_FLOAT_EQ(pieces[0].box.yMax(), 100);  // its top

    Rect box = pieces[1].box;
    // Takes the middle of the link's box from local to world space. At canvas scale 1 under the
    // root canvas that is also the screen point the lookup expects.
    Vector3 inLink = r->TransformPoint({box.x + box.width / 2, box.y + box.height / 2, 0});
    EXPECT_EQ(t->FindLinkAt({inLink.x, inLink.y}), "tc");
    // Same height but 5 units in from the line's left edge, so it hits text that carries no link.
    Vector3 inPlain = r->TransformPoint({pieces[0].box.x + 5, box.y + box.height / 2, 0});
    EXPECT_EQ(t->FindLinkAt({inPlain.x, inPlain.y}), "");

    // Too long for one line: wraps at a space; the preferred height follows the lines.
    t->text = "one two three four five six seven eight";
    int lines = 0;
    float lastY = 1e9f;
    for (auto& p : t->Layout()) {
        EXPECT_LE(p.box.xMax(), 200 + 1e-3);
        // Pieces on one line share their y, so a new value means a new line. The huge starting
        // value makes the first piece count as well.
        if (p.box.y != lastY) {
            lastY = p.box.y;
            ++lines;
        }
    }
    EXPECT_GT(lines, 1);
    EXPECT_FLOAT_EQ(t->PreferredSize().y, lines * Text::LineHeight(40));

    // A carriage return breaks the line as a line feed does; the pair is one break.
    t->text = "a\rb\r\nc\nd";
    // Breaks after a, b and c make four lines. Counting both characters of the pair would give
    // five.
    EXPECT_FLOAT_EQ(t->PreferredSize().y, 4 * Text::LineHeight(40));

    // Centred alignment puts a short line in the middle.
    t->text = "hi";
    t->alignment = TextAnchor::MiddleCenter;
    auto mid = t->Layout();
    ASSERT_EQ(mid.size(), 1u);
    EXPECT_NEAR(mid[0].box.center().x, 0, 1e-3);
    EXPECT_NEAR(mid[0].box.center().y, 0, 1e-3);
    // Bold may be as wide as regular or wider, never narrower; the small term allows for float
    // error.
    EXPECT_GT(Text::MeasureWidth("hi", 40, true), Text::MeasureWidth("hi", 40, false) - 1e-3);
    // Widths simply add up, with nothing gained or lost where the two halves meet.
    EXPECT_NEAR(Text::MeasureWidth("hihi", 40, false), 2 * Text::MeasureWidth("hi", 40, false), 1e-3);
}
