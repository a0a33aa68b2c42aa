/*
 * Maps a draw id and a currency symbol to the sprites, colour and date that screens show for a
 * draw. The dated logo calls both end in datedLogo, one with the player's symbol and the other
 * with a currency code turned into a symbol. The look-ups differ in which ids they know, and each
 * has its own fallback.
 */
#include "draws/DrawsAssets.h"

#include "bonus/CurrencyController.h"

#include "engine/DateTime.h"

using Engine::SpritePtr;

namespace {
const std::string Dollar = "$";
const std::string Pound = "\u00a3";

// Turns 0-255 channels into the engine's 0-1 range at full opacity; 255 becomes 1.
Engine::Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }
}  // namespace

void DrawsAssets::Awake() { instance = this; }

void DrawsAssets::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// An instant of 0 becomes 86400000. Apply it once per stored date, as a second call adds another
// day.
int64_t DrawsAssets::ShownDate(int64_t date) { return Engine::DateTime::FromUnixMs(date).AddDays(1).ToUnixMs(); }

std::string DrawsAssets::CurrencySymbol() {
    return CurrencyController::instance ? CurrencyController::instance->getCurrencySymbol() : Pound;
}

SpritePtr DrawsAssets::getDrawBG(const std::string& id) const {
    if (id == "sixhours") return bgSixhours;
    if (id == "twelvehours") return bgTwelvehours;
    return bgTwohours;
}

SpritePtr DrawsAssets::getDrawSummaryBG(const std::string& id, int64_t) const {
    if (id == "sixhours") return bgSixhours_summary;
    if (id == "twelvehours") return bgTwelvehours_summary;
    return bgTwohours_summary;
}

// Knows only the "hours" ids, so "afternoon" gets the two-hour logo here but the twelve-hour one
// from datedLogo. An unknown currency gives the twelve-hour dollar logo whatever the id.
SpritePtr DrawsAssets::getDrawLogo(const std::string& id) const {
    std::string symbol = CurrencySymbol();
    if (symbol == Dollar) {
        if (id == "sixhours") return logoSixhours_dollars;
        if (id == "twelvehours") return logoTwelvehours_dollars;
        return logoTwohours_dollars;
    }
    if (symbol == Pound) {
        if (id == "sixhours") return logoSixhours;
        if (id == "twelvehours") return logoTwelvehours;
        return logoTwohours;
    }
    return logoTwelvehours_dollars;
}

SpritePtr DrawsAssets::getDrawLogo(const std::string& id, int64_t) const { return datedLogo(id, CurrencySymbol()); }

SpritePtr DrawsAssets::getDrawLogoWithCurrency(const std::string& id, const std::string& currency, int64_t) const {
    return datedLogo(id, currency == "USD" ? Dollar : currency == "GBP" ? Pound : currency);
}

SpritePtr DrawsAssets::datedLogo(const std::string& id, const std::string& symbol) const {
    const bool dollars = symbol == Dollar;
    // The currency is tested before the id, so with an unknown symbol even "scratch" gets this
    // fallback.
    if (!dollars && symbol != Pound) return logoTwohours_dollars;
    if (id == "scratch") return logo_scratch;
    if (id == "sixhours" || id == "1") return dollars ? logoSixhours_dollars : logoSixhours;
    if (id == "twelvehours" || id == "afternoon") return dollars ? logoTwelvehours_dollars : logoTwelvehours;
    return dollars ? logoTwohours_dollars : logoTwohours;
}

Engine::Color DrawsAssets::getDrawColor(const std::string& id) {
    if (id == "twohours" || id == "morning") return Rgb(35, 193, 255);
    if (id == "twelvehours" || id == "afternoon") return Rgb(115, 87, 210);
    if (id == "scratch") return Rgb(255, 187, 0);
    // Also the colour of "sixhours", "1" and an empty id.
    return Rgb(215, 39, 39);
}
