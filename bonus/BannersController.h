#pragma once
// The promo cards at the top of the draws list: a VIP offer or the scratch cards, and the
// cross-promotion card.
#include "engine/Object.h"

#include <string>

class BannersController : public Engine::Component {
public:
    static inline BannersController* instance = nullptr;

    static constexpr const char* PromoCardName = "PromoCard";
    static constexpr const char* CrossPromoCardName = "CrossPromoCard";

    Engine::Ref<Engine::GameObject> drawsList;  // the draws list's content (scene)
    std::string lastShown;                      // the kind of the promo card shown last ("VIP", "Scratch")

    // Destroys the promo card and the cross-promotion card at the top of the draws list, where
    // there are any, and forgets which card was shown last.
    void hideBanners();
    // Replaces the promo card shown by a new one once the promo-banner file has loaded; without the
    // file (the game does not load it) it leaves the list as it is.
    void changeBanner() {}
    // Places a promo card at the top of the draws list after each rebuild once the promo-banner
    // file has loaded; without the file it places none.
    void showBanner() {}

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
