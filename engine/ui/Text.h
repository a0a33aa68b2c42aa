#pragma once
// Text labels with rich-text tags: <b>..</b>, <color=#RRGGBB[AA]>..</color> and
// <link="id">..</link> (or <link=id>). Tags that are not these, or malformed, show as typed.
// A line breaks at "\n", "\r" and "\r\n".
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class FontStyle { Normal, Bold };

// One stretch of text with the same style.
struct TextRun {
    std::string text;
    bool bold = false;
    bool hasColor = false;
    Color color;
    std::string link;
    bool operator==(const TextRun&) const = default;
};

// Bytes of the UTF-8 character that starts with this byte (1 for a stray continuation byte).
inline size_t Utf8CharLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Splits rich text into runs; the tags themselves are not part of any run.
std::vector<TextRun> ParseRichText(std::string_view text);
// The text as shown: the rich-text tags removed.
std::string StripRichText(std::string_view text);

// A laid-out piece of a run: one line's share of it, local to the text's rectangle.
struct TextPiece {
    size_t run;
    std::string text;
    Rect box;  // local coordinates (relative to the pivot)
};

class Text : public Graphic {
public:
    std::string text;
    std::string font;   // empty: the default face
    int fontSize = 36;  // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;       // wrap at the rectangle's width
    float lineSpacing = 1;  // multiple of the line height

    void SetText(std::string t) { text = std::move(t); }
    std::string shownText() const { return richText ? StripRichText(text) : text; }
    std::vector<TextRun> runs() const;
    // Lays the text out in its rectangle (an advance per character from the default face).
    std::vector<TextPiece> Layout() const;
    // The link id under the screen point, or "" when there is none.
    std::string FindLinkAt(Vector2 screenPoint) const;
    Vector2 PreferredSize() const override;  // unwrapped width, height of the wrapped lines
    const char* Kind() const override { return "Text"; }

    // Width of a string in canvas units at a font size.
    static float MeasureWidth(std::string_view utf8, int fontSize, bool bold);
    static float LineHeight(int fontSize) { return fontSize * 1.2f; }

private:
    std::vector<TextPiece> layout(int* lineCount, float* widest, bool wrapLines) const;
};

}  // namespace Engine
