/*
 * Writes the prize amounts into rows looked up by path, each time GameRules reports that its
 * initialisation is complete. The subscription lasts from Awake to OnDestroy, and a row or text
 * that is not found is skipped.
 */
#include "draws/WinningCombosController.h"

#include "bonus/CurrencyController.h"
#include "draws/GameRules.h"

#include "wire/draws/PrizeTable.h"

#include "engine/Format.h"
#include "engine/ui/Text.h"

void WinningCombosController::Awake() {
    onRules = GameRules::OnInitComplete.Add([this] { setPrizes(); });
}

void WinningCombosController::OnDestroy() { GameRules::OnInitComplete.Remove(onRules); }

std::string WinningCombosController::PrizeText(int entry, int amount, const std::string& symbol) {
    if (PrizeTable::IsCashEntry(entry)) return symbol + std::to_string(amount);
    return Engine::Format::Grouped(amount);
}

void WinningCombosController::setPrizes() {
    const std::vector<int>* amounts = GameRules::instance ? GameRules::instance->getPrizeAmounts() : nullptr;
    if (!amounts || !_container) return;
    std::string symbol = CurrencyController::instance ? CurrencyController::instance->getCurrencySymbol() : "\u00a3";
    // Entry 0 has no row, and a row's number is its entry plus one: entry 1 goes to "Combo2". A
    // shorter amounts list leaves the remaining rows unchanged.
    for (int k = 1; k < PrizeTable::EntryCount && k < static_cast<int>(amounts->size()); ++k) {
        auto* prize = _container->FindPath("Combo" + std::to_string(k + 1) + "/Line/Prize");
        auto* text = prize ? prize->GetComponent<Engine::Text>() : nullptr;
        if (text) text->text = PrizeText(k, (*amounts)[k], symbol);
    }
}
