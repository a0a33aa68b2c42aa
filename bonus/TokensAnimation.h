#pragma once
// The header's token counter: counts to every new balance the backend reports; other screens read
// the last finished balance from it.
#include "engine/Object.h"
#include "engine/Routine.h"

#include <cstdint>

namespace Engine {
class Text;
}

class TokensAnimation : public Engine::Component {
public:
    static inline TokensAnimation* instance = nullptr;

    Engine::Ref<Engine::Text> _tokensText;  // the counter's label (scene)
    int tokensAmount = 0;                   // the balance of the last count-up that has finished

    // Counts the label from tokensAmount to newAmount: 30 steps of (new - current) / 31 each 1/31 s
    // apart, then newAmount exactly, which becomes tokensAmount. Overlapping calls each run to
    // their end on the same label.
    void SetNewAmount(int newAmount);
    int getTokens() const { return tokensAmount; }

    // Developer buttons: count the display up; nothing reaches the backend.
    void Add1000() { SetNewAmount(tokensAmount + 1000); }
    void Add2000() { SetNewAmount(tokensAmount + 2000); }
    void Add10000() { SetNewAmount(tokensAmount + 10000); }

    static constexpr int Steps = 31;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine countTo(int from, int newAmount);
    void show(int value);
};
