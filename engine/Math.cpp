/*
 * Turns colour text into a Color: a name is first looked up as a hex string, which then goes
 * through the same digit parser as text starting with '#'.
 */
#include "engine/Math.h"

#include <cstring>
#include <string_view>

namespace Engine {

namespace {
// The colour names rich text understands, as "#RRGGBBAA".
const char* namedColor(std::string_view name) {
    struct Named {
        std::string_view name;
        const char* html;
    };
    static constexpr Named table[] = {
        {"aqua", "#00ffffff"},   {"black", "#000000ff"},     {"blue", "#0000ffff"},    {"brown", "#a52a2aff"},
        {"cyan", "#00ffffff"},   {"darkblue", "#0000a0ff"},  {"fuchsia", "#ff00ffff"}, {"green", "#008000ff"},
        {"grey", "#808080ff"},   {"lightblue", "#add8e6ff"}, {"lime", "#00ff00ff"},    {"magenta", "#ff00ffff"},
        {"maroon", "#800000ff"}, {"navy", "#000080ff"},      {"olive", "#808000ff"},   {"orange", "#ffa500ff"},
        {"purple", "#800080ff"}, {"red", "#ff0000ff"},       {"silver", "#c0c0c0ff"},  {"teal", "#008080ff"},
        {"white", "#ffffffff"},  {"yellow", "#ffff00ff"}};
    // Names must match exactly, so "Red" and the empty string find nothing.
    for (const auto& n : table)
        if (n.name == name) return n.html;
    return nullptr;
}
}  // namespace

bool Color::FromHtml(const char* text, Color& out) {
    if (!text) return false;
    if (text[0] != '#') {
        const char* html = namedColor(text);
        // Recurses at most once, because the strings in the table all start with '#'.
        return html && FromHtml(html, out);
    }
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    // Alpha starts at 255, so the six-digit form comes out opaque.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        // Two digits form one channel: in "#ffa500" the second pair is 'a' = 10 and '5' = 5,
        // giving 10 * 16 + 5 = 165, or about 0.647 after the division.
        unsigned byte = 0;
        for (int k = 0; k < 2; ++k) {
            char c = text[1 + i * 2 + k];
            unsigned d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return false;
            byte = byte * 16 + d;
        }
        v[i] = byte;
    }
    // Written only once the digits have all parsed, so a failed call leaves out untouched.
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

}  // namespace Engine
