#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

// The base of controls the player presses: an interactable flag and a target graphic.
class Selectable : public Component {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;

    // Interactable, enabled and active, and no canvas group above forbids interaction.
    bool IsInteractable() const;
    virtual const char* Kind() const { return "Selectable"; }
};

}  // namespace Engine
