#pragma once
// The prize-table page: fourteen rows "Combo2" … "Combo15" under `_container`, each showing the
// amount of one prize entry in its "Line/Prize" text.
#include "engine/Event.h"
#include "engine/Object.h"

#include <string>
#include <vector>

class WinningCombosController : public Engine::Component {
public:
    Engine::GameObject* _container = nullptr;

    // Rewrites the rows from the current rules and the player's currency symbol: entries 1-4 as
    // the symbol and the plain amount ("$100"), entries 5-14 as "#,##0". Keeps the texts while no
    // rules are loaded.
    void setPrizes();

    // The text of prize entry k (1-14) of the amounts.
    static std::string PrizeText(int entry, int amount, const std::string& symbol);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Event<>::Handle onRules = 0;
};
