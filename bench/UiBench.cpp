// Costs of the UI tree: a raycast through a screen-sized tree.
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

using namespace Engine;

namespace {
// 300 objects: up to 5 screens (each with a canvas group) of 6 panels, each panel with up to 5 buttons that
// carry an image and a text label, plus the panels' and screens' own images.
int buildTree(GameObject* canvas) {
    int count = 1;
    auto make = [&](const char* name, GameObject* parent, Vector2 size, Vector2 pos) {
        auto* go = GameObject::Create<RectTransform>(name, parent);
        RectOf(go)->SetSizeDelta(size);
        RectOf(go)->SetAnchoredPosition(pos);
        ++count;
        return go;
    };
    for (int s = 0; s < 5; ++s) {
        auto* screen = make("Screen", canvas, {1080, 1920}, {0, 0});
        screen->AddComponent<Image>();
        screen->AddComponent<CanvasGroup>();
        for (int p = 0; p < 6; ++p) {
            auto* panel = make("Panel", screen, {1000, 300}, {0, -750.0f + p * 300});
            panel->AddComponent<Image>();
            for (int b = 0; b < 5; ++b) {
                auto* button = make("Button", panel, {180, 120}, {-380.0f + b * 190, 0});
                button->AddComponent<Image>();
                button->AddComponent<Button>();
                auto* label = make("Label", button, {160, 100}, {0, 0});
                label->AddComponent<Text>()->text = "PLAY";
                if (count >= 300) return count;
            }
        }
    }
    return count;
}
}  // namespace

static void BM_Raycast300Objects(benchmark::State& state) {
    Runtime rt;
    Screen::SetSize(1080, 1920);
    auto* canvas = CreateCanvas("Canvas");
    int n = buildTree(canvas);
    rt.Frame();
    for (auto _ : state) benchmark::DoNotOptimize(EventSystem::Raycast({540, 960}));
    state.counters["objects"] = n;
}
BENCHMARK(BM_Raycast300Objects)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
