/*
 * Parses tagged text into styled runs, measures them and arranges them into positioned pieces.
 * Layout, link lookup and size measurement share this path: runs splits the text by style, and
 * layout cuts the runs into words, spaces and breaks, fills lines and then places them. Each piece
 * carries the index of its run, which leads back to style and link. Nothing is stored between
 * calls except the character widths.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"

#include <cairo.h>
#include <unordered_map>

namespace Engine {

// ---- rich text ----

namespace {

// The formatting open at the current position. bold counts nested tags, and the last colour and
// link apply, so closing an inner tag brings back the outer one.
struct Style {
    int bold = 0;
    std::vector<Color> colors;
    std::vector<std::string> links;
};

// Recognises one tag at the start of s ("<...>"); returns its length, 0 when it is not a tag
// this text understands (it is then shown as typed).
size_t applyTag(std::string_view s, Style& st) {
    auto close = s.find('>');
    if (close == std::string_view::npos) return 0;
    std::string_view body = s.substr(1, close - 1);
    if (body == "b") {
        ++st.bold;
        return close + 1;
    }
    if (body == "/b") {
        // A closing tag with nothing open is not accepted, so it appears as typed and the count
        // cannot go below 0.
        if (st.bold == 0) return 0;
        --st.bold;
        return close + 1;
    }
    if (body.starts_with("color=")) {
        std::string value(body.substr(6));
        // Quotes around the value are optional. The size test keeps a single quote character from
        // counting as both the opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        Color c;
        if (!Color::FromHtml(value.c_str(), c)) return 0;
        st.colors.push_back(c);
        return close + 1;
    }
    if (body == "/color") {
        if (st.colors.empty()) return 0;
        st.colors.pop_back();
        return close + 1;
    }
    if (body.starts_with("link=")) {
        std::string_view value = body.substr(5);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        st.links.emplace_back(value);
        return close + 1;
    }
    if (body == "/link") {
        if (st.links.empty()) return 0;
        st.links.pop_back();
        return close + 1;
    }
    return 0;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    Style st;
    TextRun cur;
    auto styleOf = [&] {
        TextRun r;
        r.bold = st.bold > 0;
        r.hasColor = !st.colors.empty();
        if (r.hasColor) r.color = st.colors.back();
        if (!st.links.empty()) r.link = st.links.back();
        return r;
    };
    // Stores the collected text, joining it to the previous run when the styles match. In
    // "a<b></b>b" the empty bold part is skipped and the result is one run, "ab". Colours are
    // compared only when both runs have one.
    auto flush = [&] {
        if (cur.text.empty()) return;
        if (!runs.empty()) {
            auto& last = runs.back();
            if (last.bold == cur.bold && last.hasColor == cur.hasColor && (!cur.hasColor || last.color == cur.color) &&
                last.link == cur.link) {
                last.text += cur.text;
                cur.text.clear();
                return;
            }
        }
        runs.push_back(std::move(cur));
        cur = TextRun{};
    };
    cur = styleOf();
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            Style before = st;
            size_t n = applyTag(text.substr(i), st);
            if (n > 0) {
                std::swap(before, st);
                // The text collected so far belongs to the style before the tag, so it is stored
                // before cur takes the new style.
                flush();
                std::swap(before, st);
                cur = styleOf();
                i += n;
                continue;
            }
        }
        // Also reached by a '<' that starts no known tag; the characters after it are then read as
        // usual.
        cur.text += text[i];
        ++i;
    }
    flush();
    return runs;
}

// Only tags the parser accepts disappear; "<i>a</i>" comes back unchanged.
std::string StripRichText(std::string_view text) {
    std::string out;
    for (auto& r : ParseRichText(text)) out += r.text;
    return out;
}

// ---- measuring ----

namespace {

// Characters are measured once at this size and scaled later, so the cache needs no entry per font
// size.
constexpr double kRefSize = 64;

// Advance of one UTF-8 character at the reference size, from the default face.
float advanceOf(std::string_view ch, bool bold) {
    // One map for regular and one for bold, as the same character can differ in width between
    // them. Entries stay for the life of the program.
    static std::unordered_map<std::string, float> cache[2];
    auto& c = cache[bold ? 1 : 0];
    std::string key(ch);
    if (auto it = c.find(key); it != c.end()) return it->second;
    // Measuring needs a cairo context but draws nothing, so a single pixel is enough.
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    static cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kRefSize);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, key.c_str(), &ext);
    float adv = static_cast<float>(ext.x_advance);
    c.emplace(std::move(key), adv);
    return adv;
}

}  // namespace

// Sums the advances of single characters, so kerning between neighbours is not counted. An advance
// of 32 at the reference size gives 32 * 16 / 64 = 8 at font size 16.
float Text::MeasureWidth(std::string_view s, int fontSize, bool bold) {
    double w = 0;
    for (size_t i = 0; i < s.size();) {
        // A character cut off at the end of the string is limited to the bytes that are there.
        size_t n = std::min(Utf8CharLength(static_cast<unsigned char>(s[i])), s.size() - i);
        w += advanceOf(s.substr(i, n), bold);
        i += n;
    }
    return static_cast<float>(w * fontSize / kRefSize);
}

// ---- layout ----

std::vector<TextRun> Text::runs() const {
    // Plain text becomes a single unstyled run, so the layout needs no separate case for it.
    if (richText) return ParseRichText(text);
    TextRun all;
    all.text = text;
    return {all};
}

namespace {
struct Token {
    size_t run;
    std::string text;
    float width;
    bool space, newline;
};
}  // namespace

std::vector<TextPiece> Text::Layout() const { return layout(nullptr, nullptr, wrap); }

// Works in three passes: cut the runs into tokens, fill lines up to the box width, then place each
// line by the alignment. lineCount and widest may be null when not wanted.
std::vector<TextPiece> Text::layout(int* lineCount, float* widest, bool wrapLines) const {
    auto rs = runs();
    bool boldAll = fontStyle == FontStyle::Bold;
    std::vector<Token> tokens;
    for (size_t r = 0; r < rs.size(); ++r) {
        const std::string& s = rs[r].text;
        bool bold = boldAll || rs[r].bold;
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '\n' || s[i] == '\r') {  // "\r\n" is one break
                tokens.push_back({r, "", 0, false, true});
                i += s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n' ? 2 : 1;
                continue;
            }
            bool space = s[i] == ' ';
            size_t j = i;
            while (j < s.size() && s[j] != '\n' && s[j] != '\r' && (s[j] == ' ') == space) ++j;
            std::string part = s.substr(i, j - i);
            tokens.push_back({r, part, MeasureWidth(part, fontSize, bold), space, false});
            i = j;
        }
    }
    auto* rt = rectTransform();
    Rect box = rt ? rt->rect() : Rect{};
    // The huge width means no limit: without wrapping, or in a box without width, only line breaks
    // in the text start a new line.
    float maxWidth = wrapLines && box.width > 0 ? box.width : 1e30f;

    struct Line {
        std::vector<Token> toks;
        float width = 0;
    };
    // Starting with one line makes empty text count as one line high.
    std::vector<Line> lines(1);
    for (auto& t : tokens) {
        if (t.newline) {
            lines.emplace_back();
            continue;
        }
        Line& ln = lines.back();
        // With a width of 100, a line at 60 and a word of 50 make 110, so the word moves down. A
        // word wider than the box still gets placed, as an empty line never wraps.
        if (!t.space && ln.width > 0 && ln.width + t.width > maxWidth) {
            // Spaces left at the end of the line are removed so that they do not shift centred or
            // right-aligned text.
            while (!ln.toks.empty() && ln.toks.back().space) {
                ln.width -= ln.toks.back().width;
                ln.toks.pop_back();
            }
            lines.emplace_back();
        }
        // Adding a line may move the vector's elements, so ln may no longer be valid and the last
        // line is fetched again.
        Line& target = lines.back();
        if (t.space && target.toks.empty() && lines.size() > 1) continue;  // no leading space after a wrap
        target.toks.push_back(t);
        target.width += t.width;
    }
    if (lineCount) *lineCount = static_cast<int>(lines.size());
    if (widest) {
        *widest = 0;
        for (auto& ln : lines) *widest = std::max(*widest, ln.width);
    }
    float lh = LineHeight(fontSize) * lineSpacing;
    float total = lh * static_cast<float>(lines.size());
    // y grows upwards, so lines go down from top. In a box from 0 to 100 with two lines of 20 and
    // a fraction of 0.5, top is 100 - 60 * 0.5 = 70 and the lines sit at 50 and 30.
    float top = box.yMax() - (box.height - total) * AnchorFractionY(alignment);
    std::vector<TextPiece> out;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& ln = lines[li];
        float x = box.x + (box.width - ln.width) * AnchorFractionX(alignment);
        float y = top - lh * static_cast<float>(li + 1);
        for (auto& t : ln.toks) {
            // Neighbouring tokens of one run on one line become one piece. Comparing y exactly
            // works because all tokens of a line use the same computed value.
            if (!out.empty() && out.back().run == t.run && out.back().box.y == y) {
                out.back().text += t.text;
                out.back().box.width += t.width;
            } else {
                out.push_back({t.run, t.text, {x, y, t.width, lh}});
            }
            x += t.width;
        }
    }
    return out;
}

// Piece boxes are in local space, so the screen point is converted first. The run indexes in the
// pieces fit rs because both come from the same unchanged text.
std::string Text::FindLinkAt(Vector2 screenPoint) const {
    auto* rt = rectTransform();
    if (!rt) return {};
    Vector3 local = rt->InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
    auto rs = runs();
    for (auto& p : Layout())
        if (!rs[p.run].link.empty() && p.box.Contains({local.x, local.y})) return rs[p.run].link;
    return {};
}

// Needs two layouts: the width is that of the longest line without wrapping, while the height
// counts lines wrapped at the current box width, so it can change when the box is resized.
Vector2 Text::PreferredSize() const {
    int lines = 0;
    float widest = 0, unused = 0;
    layout(nullptr, &widest, false);
    layout(&lines, &unused, wrap);
    return {widest, static_cast<float>(lines) * LineHeight(fontSize) * lineSpacing};
}

}  // namespace Engine
