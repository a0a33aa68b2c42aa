/*
 * Combines the enabled canvas groups on an object and its ancestors into one alpha and two
 * yes-or-no answers, walking upwards from the object.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
template <class F>
void forGroups(const GameObject* go, F&& f) {
    for (const GameObject* g = go; g; g = g->parent())
        for (auto* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->enabled()) continue;
            // The group that ignores its parents has already been counted here; only what would
            // follow it is skipped.
            if (!f(*cg) || cg->ignoreParentGroups) return;
        }
}
}  // namespace

void CanvasGroup::Awake() {
    // With several groups on one object, the first to wake keeps the slot.
    if (auto* rt = RectOf(gameObject()); rt && !rt->groupOnObject) rt->groupOnObject = this;
}

void CanvasGroup::OnDestroy() {
    if (auto* rt = RectOf(gameObject()); rt && rt->groupOnObject == this) rt->groupOnObject = nullptr;
}

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1;
    forGroups(go, [&](const CanvasGroup& g) {
        // Alpha 0.5 inside 0.5 gives 0.25; no groups gives 1.
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    forGroups(go, [&](const CanvasGroup& g) {
        // The first false ends the walk, so no later group can overwrite it.
        ok = g.interactable;
        return ok;
    });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    forGroups(go, [&](const CanvasGroup& g) {
        ok = g.blocksRaycasts;
        return ok;
    });
    return ok;
}

}  // namespace Engine
