#pragma once
// A prize label that counts its amount up from zero each time it is shown (40 frames) and can count
// it up again to the amount times a multiplier (60 frames). Hiding it writes the final text at once.
// Tokens read "#,##0"; cash reads the currency symbol, the amount and " CASH!", grouped while
// counting and plain at the end (the results popups' form).
#include "engine/Object.h"
#include "engine/Routine.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Engine {
class Text;
}

class TickingPrize : public Engine::Component {
public:
    static constexpr int ShowFrames = 40;
    static constexpr int MultiplyFrames = 60;

    bool isTokens = true;          // set on the screen: tokens, else cash
    Engine::Text* text = nullptr;  // its own label, taken when shown
    int32_t finalAmount = 0;       // the amount the label ends on

    // Counts from the amount shown to that amount times `multiplier`.
    void newPrize(int multiplier);
    void tickNewPrize(int multiplier) { newPrize(multiplier); }

    // The amount a label text shows: grouping commas, "$", "£" and " CASH!" removed; none when the
    // rest is not a whole number.
    static std::optional<int64_t> ReadAmount(const std::string& text);
    // The label's text of an amount (rounded to a whole number); `counting` groups cash amounts.
    std::string Written(double amount, bool counting) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine count(double from, double step, int frames);
    void startCount(double from, int64_t to, int frames);

    bool counted = false;  // the last text read parsed: hiding writes the final text
};
