// Cost of the tween manager: one frame with 500 tweens running at once.
#include "engine/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <benchmark/benchmark.h>

using namespace Engine;

namespace {
// UI objects under a canvas: a rectangle with a canvas group and an image.
Tween oneOf(int i, Transform* t, float duration) {
    GameObject* go = t->gameObject();
    switch (i % 7) {
        case 0: return Tween::MoveLocal(t, {100, 50, 0}, duration);
        case 1: return Tween::Scale(t, 2.0f, duration).Ease(Ease::OutBack());
        case 2: return Tween::Rotate(t, 90, duration).Ease(Ease::Linear());
        case 3: return Tween::Move(t, {10, 10, 0}, duration).Ease(Ease::Curve(AnimationCurve::EaseInOut(0, 0, 1, 1)));
        case 4: return Tween::AnchorMove(RectOf(go), {40, -40}, duration);
        case 5: return Tween::Fade(go->GetComponent<CanvasGroup>(), 0, duration);
        default: return Tween::Color(go->GetComponent<Image>(), Color::Black(), duration);
    }
}

void replay(int i, Transform* t) {
    oneOf(i, t, 0.2f).OnComplete([i, t] { replay(i, t); }).Play();
}

// 500 objects under a canvas (so world moves walk the chain), one tween each, frames timed.
void run500(benchmark::State& state, bool restarting) {
    Runtime rt;
    GameObject* root = CreateCanvas("root");
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create<RectTransform>("t", root);
        go->AddComponent<CanvasGroup>();
        go->AddComponent<Image>();
        Transform* t = go->transform();
        if (restarting) replay(i, t);
        else oneOf(i, t, 1e6f).Play();
    }
    rt.RunFrames(10);
    for (auto _ : state) rt.Frame();
    state.counters["running"] = Tweens::RunningCount();
}
}  // namespace

// 500 long tweens running.
static void BM_Frame500Tweens(benchmark::State& state) { run500(state, false); }
BENCHMARK(BM_Frame500Tweens)->Unit(benchmark::kMillisecond);

// 500 objects each replaying a 0.2 s tween from its completion: about 80 tweens start every frame.
static void BM_Frame500TweensRestarting(benchmark::State& state) { run500(state, true); }
BENCHMARK(BM_Frame500TweensRestarting)->Unit(benchmark::kMillisecond);

// The frame without tweens, for comparison.
static void BM_Frame500ObjectsNoTweens(benchmark::State& state) {
    Runtime rt;
    GameObject* root = CreateCanvas("root");
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create<RectTransform>("t", root);
        go->AddComponent<CanvasGroup>();
        go->AddComponent<Image>();
    }
    rt.Frame();
    for (auto _ : state) rt.Frame();
}
BENCHMARK(BM_Frame500ObjectsNoTweens)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
