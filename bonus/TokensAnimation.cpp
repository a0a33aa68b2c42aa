/*
 * Runs the token label up or down in a coroutine of equal whole steps; tokensAmount changes only
 * when the count has ended.
 */
#include "bonus/TokensAnimation.h"

#include "engine/Format.h"
#include "engine/ui/Text.h"

void TokensAnimation::Awake() {
    instance = this;
    show(tokensAmount);
}

void TokensAnimation::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void TokensAnimation::show(int value) {
    if (auto* label = _tokensText.get()) label->SetText(Engine::Format::Grouped(value));
}

void TokensAnimation::SetNewAmount(int newAmount) { StartRoutine(countTo(tokensAmount, newAmount)); }

Engine::Routine TokensAnimation::countTo(int from, int newAmount) {
    // 64-bit: a step over the whole int range must not overflow.
    const int64_t step = (static_cast<int64_t>(newAmount) - from) / Steps;
    int64_t shown = from;
    // From 0 to 100 the step is 100 / 31 = 3: the 30 passes show 3 to 90, then the label jumps to
    // 100.
    for (int i = 0; i < Steps - 1; ++i) {
        shown += step;
        show(static_cast<int>(shown));
        co_await Engine::WaitForSeconds(1.0 / Steps);
    }
    show(newAmount);
    tokensAmount = newAmount;
}
