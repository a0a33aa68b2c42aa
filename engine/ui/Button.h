#pragma once
#include "engine/ui/Selectable.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;
    // Raises onClick as a click would (when interactable).
    void Press();
    void OnPointerClick(PointerEventData& e) override;
    const char* Kind() const override { return "Button"; }
};

}  // namespace Engine
