#pragma once
// The promo cards at the top of the draws list: a VIP offer or the scratch cards, and the
// cross-promotion card.
#include <string>

#include "engine/Object.h"

class BannersController : public Engine::Component {
public:
    static inline BannersController* instance = nullptr;

    static constexpr const char* PromoCardName = "PromoCard";
    static constexpr const char* CrossPromoCardName = "CrossPromoCard";

    Engine::Ref<Engine::GameObject> drawsList;   // the draws list's content (scene)
    std::string lastShown;                       // the kind of the promo card shown last ("VIP", "Scratch")

    // Destroys the promo card and the cross-promotion card at the top of the draws list, where
    // there are any, and forgets which card was shown last.
    void hideBanners();
    // Replaces the promo card shown by a new one once the promo-banner file has loaded; before that
    // it does nothing. The file and the cards it chooses are not part of the game yet.
    void changeBanner() {}
    // Places a promo card at the top of the draws list after each rebuild, once the promo-banner
    // file has loaded; until then it waits for it, which the game does not fetch yet.
    void showBanner() {}

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
