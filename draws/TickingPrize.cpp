/*
 * Turns a label's own text into a running count: the text is parsed, the target goes into
 * finalAmount, and one coroutine writes an intermediate amount each frame. Showing the label and
 * newPrize both go through startCount, which stops the earlier routine so that two counts never
 * write the same label. The next showing parses the label again, so OnDisable must leave the final
 * text there and not a half-run number.
 */
#include "draws/TickingPrize.h"

#include "draws/DrawsAssets.h"

#include "engine/Format.h"
#include "engine/ui/Text.h"

#include <charconv>
#include <cmath>
#include <limits>

using namespace Engine;

namespace {
void Erase(std::string& s, std::string_view what) {
    for (size_t at; (at = s.find(what)) != std::string::npos;) s.erase(at, what.size());
}
// Saturates instead of wrapping: 2,000,000,000 times 2 ends at 2147483647.
int32_t Clamped(int64_t v) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v < lo ? lo : v > hi ? hi : v);
}
}  // namespace

// "£1,250 CASH!" is stripped to "1250" and read as 1250. Parsing must reach the end of the text,
// so "12.50" stops at the dot and gives none.
std::optional<int64_t> TickingPrize::ReadAmount(const std::string& text) {
    std::string s = text;
    for (std::string_view what : {",", "$", "£", " CASH!"}) Erase(s, what);
    int64_t value = 0;
    const char* end = s.data() + s.size();
    auto [at, ec] = std::from_chars(s.data(), end, value);
    if (s.empty() || ec != std::errc() || at != end) return std::nullopt;
    return value;
}

std::string TickingPrize::Written(double amount, bool counting) const {
    if (isTokens) return Format::Grouped(amount);
    const std::string number = counting ? Format::Grouped(amount) : Format::Fixed(amount, 0);
    return DrawsAssets::CurrencySymbol() + number + " CASH!";
}

void TickingPrize::OnEnable() {
    text = GetComponent<Text>();
    auto amount = text ? ReadAmount(text->text) : std::nullopt;
    counted = amount.has_value();
    if (!counted) return;  // the text stays as it is
    finalAmount = Clamped(*amount);
    startCount(0, finalAmount, ShowFrames);
}

void TickingPrize::OnDisable() {
    StopAllRoutines();
    if (counted && text) text->SetText(Written(finalAmount, false));
}

void TickingPrize::newPrize(int multiplier) {
    if (!text) text = GetComponent<Text>();
    auto amount = text ? ReadAmount(text->text) : std::nullopt;
    if (!amount) return;
    counted = true;
    StopAllRoutines();
    finalAmount = Clamped(*amount * multiplier);
    // An inactive object cannot run the count, so the result is written at once.
    if (!gameObject()->activeInHierarchy()) {
        text->SetText(Written(finalAmount, false));
        return;
    }
    startCount(static_cast<double>(*amount), finalAmount, MultiplyFrames);
}

void TickingPrize::startCount(double from, int64_t to, int frames) {
    StopAllRoutines();
    // From 0 to 200 in 40 frames, each frame adds 5.
    StartRoutine(count(from, (static_cast<double>(to) - from) / frames, frames));
}

Routine TickingPrize::count(double from, double step, int frames) {
    double current = from;
    for (int i = 0; i < frames; ++i) {
        current += step;
        if (text) text->SetText(Written(current, true));
        co_await NextFrame();
    }
    // The summed steps can carry rounding error, so the last text comes from finalAmount.
    if (text) text->SetText(Written(finalAmount, false));
}
