#pragma once
// A canvas group fades and gates a subtree: nested groups multiply their alpha, and any group
// that is not interactable (or does not block raycasts) applies to everything below it, up to a
// group that ignores its parents.
#include "engine/Object.h"

namespace Engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The product of the enabled groups' alpha on the object and its ancestors.
    static float EffectiveAlpha(const GameObject* go);
    // False when an enabled group on the object or above it is not interactable.
    static bool AllowsInteraction(const GameObject* go);
    // False when an enabled group on the object or above it does not block raycasts.
    static bool AllowsRaycasts(const GameObject* go);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Engine
