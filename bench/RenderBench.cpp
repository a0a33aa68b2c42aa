// Cost of drawing a full 1080 x 1920 screen of 200 elements (placeholder sprites with labels,
// texts, plain and faded panels, some turned) with cairo.
#include "engine/Runtime.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace Engine;

namespace {

struct Screen200 {
    Runtime rt;
    UiRenderer renderer;
    Screen200() {
        Screen::SetSize(1080, 1920);
        Sprites::Register("Card", PlaceholderArt{SpriteShape::RoundedRectangle, {0.2f, 0.4f, 0.8f, 1}, "Draw"});
        Sprites::Register("Ball", PlaceholderArt{SpriteShape::Circle, {0.9f, 0.7f, 0.1f, 1}, "48"});
        auto* canvas = CreateCanvas("Canvas");
        auto add = [&](const std::string& name, float x, float y, float w, float h, GameObject* parent) {
            auto* go = GameObject::Create<RectTransform>(name, parent);
            RectOf(go)->SetSizeDelta({w, h});
            RectOf(go)->SetAnchoredPosition({x - 540, y - 960});
            return go;
        };
        add("Background", 540, 960, 1080, 1920, canvas)->AddComponent<Image>()->color = {0.1f, 0.1f, 0.15f, 1};
        int made = 1;
        for (int row = 0; made < 200; ++row) {
            float y = 1860 - 50.0f * static_cast<float>(row % 38);
            for (int col = 0; col < 6 && made < 200; ++col, ++made) {
                float x = 90 + 180.0f * static_cast<float>(col);
                auto* go = add(std::string("E").append(std::to_string(made)), x, y, 160, 44, canvas);
                switch (made % 5) {
                    case 0: go->AddComponent<Image>()->SetSprite("Card"); break;
                    case 1: {
                        auto* im = go->AddComponent<Image>();
                        im->SetSprite("Ball");
                        go->transform()->localEulerAngles.z = 30;
                        break;
                    }
                    case 2: {
                        auto* t = go->AddComponent<Text>();
                        t->text = "Line <color=#FFCC00>" + std::to_string(made) + "</color>";
                        t->fontSize = 30;
                        t->alignment = TextAnchor::MiddleCenter;
                        break;
                    }
                    case 3: {
                        go->AddComponent<CanvasGroup>()->alpha = 0.6f;
                        go->AddComponent<Image>()->color = {0.3f, 0.8f, 0.3f, 1};
                        break;
                    }
                    default: {
                        auto* t = go->AddComponent<Text>();
                        t->text = "<b>Jackpot</b> 1,000";
                        t->fontSize = 26;
                        break;
                    }
                }
            }
        }
        renderer.Draw();
    }
};

}  // namespace

static void BM_DrawFullScreen200Elements(benchmark::State& state) {
    Screen200 scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.renderer.Draw().pixels().data());
    state.counters["elements"] = scene.renderer.lastElementCount();
}
BENCHMARK(BM_DrawFullScreen200Elements)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
