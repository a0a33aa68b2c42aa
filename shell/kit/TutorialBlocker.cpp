/*
 * Frames a hole over one control with four dim panels. Build creates the panels and stores the
 * target callback; place() asks that callback anew on each run, so the control may be created,
 * replaced or hidden later. The names in Build, the panels array and the parts in place() share
 * one order and must change together.
 */
#include "shell/kit/TutorialBlocker.h"

#include "shell/kit/UiBuilder.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

using namespace Engine;

TutorialBlocker* TutorialBlocker::Build(const std::string& name, GameObject* parent,
                                        std::function<GameObject*()> target) {
    auto* root = UiBuilder::Stretch(name, parent);
    auto* blocker = root->AddComponent<TutorialBlocker>();
    blocker->target = std::move(target);
    const char* names[] = {"Top", "Bottom", "Left", "Right"};
    for (size_t i = 0; i < blocker->panels.size(); ++i) {
        blocker->panels[i] = UiBuilder::Box(names[i], root, {0, 0}, {0, 0}, UiBuilder::Colors::Dim);
        // With the pivot at the lower left, a panel's anchored position is the same corner that a
        // part's x and y describe.
        RectOf(blocker->panels[i]->gameObject())->SetPivot({0, 0});
    }
    root->SetActive(false);
    return blocker;
}

void TutorialBlocker::place() {
    auto* self = RectOf(gameObject());
    if (!self) return;
    const Rect area = self->rect();
    // The fallback hole is empty and sits at the centre: on a 1080 x 1920 area the top and bottom
    // panels take 960 each and the side panels have no height.
    Rect hole{area.center().x, area.center().y, 0, 0};
    if (GameObject* go = target ? target() : nullptr; go && go->activeInHierarchy())
        if (auto* rt = RectOf(go)) {
            Vector3 c[4];
            rt->GetWorldCorners(c);
            const Vector3 lo = self->InverseTransformPoint(c[0]), hi = self->InverseTransformPoint(c[2]);
            hole = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        }
    const Rect parts[4] = {
        {area.x, hole.yMax(), area.width, area.yMax() - hole.yMax()},
        {area.x, area.y, area.width, hole.y - area.y},
        {area.x, hole.y, hole.x - area.x, hole.height},
        {hole.xMax(), hole.y, area.xMax() - hole.xMax(), hole.height},
    };
    for (size_t i = 0; i < panels.size(); ++i) {
        if (!panels[i]) continue;
        auto* rt = RectOf(panels[i]->gameObject());
        rt->SetAnchoredPosition({parts[i].x, parts[i].y});
        // A target reaching past the overlay's edge gives a negative width or height, which
        // becomes 0.
        rt->SetSizeDelta({std::max(parts[i].width, 0.0f), std::max(parts[i].height, 0.0f)});
    }
}
