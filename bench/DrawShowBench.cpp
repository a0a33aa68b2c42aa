// The draw show: one 30-fps frame at full speed (physics steps, contact handlers, the reveal
// routines, a lines panel at the rules' maximum of 50 lines), the live scoring of one reveal over
// those lines, and drawing one frame of the show.
#include "draws/screens/DrawShowPopup.h"

#include "draws/DrawAnimationController.h"
#include "draws/GameRules.h"
#include "draws/LinesManager.h"

#include "engine/Runtime.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Canvas.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace Engine;

namespace {

struct Show {
    Runtime rt;
    DrawAnimationController* show = nullptr;
    std::vector<LinesManagerRecords::LineResponse> lines;

    Show() {
        auto* canvas = CreateCanvas("PopupsCanvas");
        auto* managers = GameObject::Create("Managers");
        auto* rules = managers->AddComponent<GameRules>();
        GameRulesResponse r;
        r.draws = {{"twohours", {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}, 1000}};
        r.maxLines = 50;
        r.prizeAmounts = {0, 100, 50, 25, 10, 500000, 100000, 50000, 20000, 10000, 5000, 2000, 1000, 500, 250};
        rules->_rules = r;
        managers->AddComponent<LinesManager>()->selectedDraw = "twohours";
        show = DrawShowPopup::Build(canvas);
        show->random.Seed(3);
        for (int i = 0; i < r.maxLines; ++i)
            lines.push_back({{1 + i % 40, 2 + i % 40, 3 + i % 40, 44, 45 + i % 4}, {"Paw", i % 2 ? "Tree" : "Car"}});
        rt.Frame();
        show->ShowDrawAnimation({3, 17, 22, 40, 44}, {BonusType::Paw, BonusType::Tree}, lines, 1798102800000);
        rt.RunFor(4);  // at full speed, before the first reveal
    }
};

void FrameAtFullSpeed(benchmark::State& state) {
    Show s;
    int frames = 0;
    for (auto _ : state) {
        s.rt.Frame();
        // Stay within the reveals: start over before the show ends.
        if (++frames == 400) {
            state.PauseTiming();
            s.show->ShowDrawAnimation({3, 17, 22, 40, 44}, {BonusType::Paw, BonusType::Tree}, s.lines, 1798102800000);
            s.rt.RunFor(4);
            frames = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(FrameAtFullSpeed)->Unit(benchmark::kMillisecond);

void LiveScoringOfOneReveal(benchmark::State& state) {
    Show s;
    s.show->StopAllRoutines();
    s.show->AlreadyDrawnNumbers = {3, 17, 22, 40};
    s.show->AlreadyDrawnBonuses = {"Tree"};
    for (auto _ : state) {
        s.show->UpdateLines(44, "");
        s.show->RefreshBestLine();
    }
}
BENCHMARK(LiveScoringOfOneReveal)->Unit(benchmark::kMicrosecond);

void DrawingOneFrame(benchmark::State& state) {
    Show s;
    s.rt.RunFor(8);  // a few slots filled
    UiRenderer renderer;
    for (auto _ : state) benchmark::DoNotOptimize(renderer.Draw());
}
BENCHMARK(DrawingOneFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
