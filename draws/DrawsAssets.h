#pragma once
// The one look-up of a draw's logos, backgrounds and colour by draw id (and the player's
// currency), for every screen that shows a draw. Ids "1", "morning" and "afternoon" are earlier
// draw ids some look-ups still map; "scratch" is the scratch-card screen.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <string>

class DrawsAssets : public Engine::Component {
public:
    static inline DrawsAssets* instance = nullptr;

    // Sprites set in the scene.
    Engine::SpritePtr logoTwohours, logoSixhours, logoTwelvehours;
    Engine::SpritePtr logoTwohours_dollars, logoSixhours_dollars, logoTwelvehours_dollars, logo_scratch;
    Engine::SpritePtr bgTwohours, bgSixhours, bgTwelvehours;
    Engine::SpritePtr bgTwohours_summary, bgSixhours_summary, bgTwelvehours_summary;

    Engine::SpritePtr getDrawBG(const std::string& id) const;
    Engine::SpritePtr getDrawSummaryBG(const std::string& id, int64_t date) const;
    // By the player's currency symbol.
    Engine::SpritePtr getDrawLogo(const std::string& id) const;
    Engine::SpritePtr getDrawLogo(const std::string& id, int64_t date) const;
    // By a currency code ("USD", "GBP").
    Engine::SpritePtr getDrawLogoWithCurrency(const std::string& id, const std::string& currency, int64_t date) const;

    static Engine::Color getDrawColor(const std::string& id);

    // The date a draw is shown under: its stored `date` (Unix ms, the instant the draw runs) plus one
    // day. The game dates a draw by the day after that instant, both in its date texts and in the dated
    // art it looks up; every display takes the date from here, so one draw shows one day everywhere.
    static int64_t ShownDate(int64_t date);
    static Engine::Color getDrawColor(const std::string& id, int64_t /*date*/) { return getDrawColor(id); }

    // The player's currency symbol ("£" without a currency service).
    static std::string CurrencySymbol();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The dated logo table for a currency given as "$" or "£" (anything else: the fallback row).
    Engine::SpritePtr datedLogo(const std::string& id, const std::string& symbol) const;
};
