#pragma once
// The bonus scratch cards. `winner`: the player has scratched a won card (its prize is stored as the
// cash winnings); the claim form reads and clears it. `loadCards` fetches the day's cards afresh.
#include "wire/bonus/ScratchRecords.h"

#include "engine/Object.h"

#include <string>
#include <vector>

class BonusScratchController : public Engine::Component {
public:
    using ScratchCard = BonusScratchControllerRecords::ScratchCard;

    static inline BonusScratchController* instance = nullptr;

    bool winner = false;  // cleared when the component is created
    std::string getCardsFunction = "Trevolo-GetBonusScratch";
    std::vector<ScratchCard> cards;                  // the cards held, in playing order
    Engine::GameObject* loadingIndicator = nullptr;  // shown while the cards load (where the screen has one)

    // Drops the cards held and asks for the day's cards; an error reply opens the common error popup.
    void loadCards();

protected:
    void Awake() override {
        instance = this;
        winner = false;
    }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
