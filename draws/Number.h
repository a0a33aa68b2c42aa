#pragma once
// A number button of the picker (PickerCell): its two-digit text, bold and white while picked.
#include "draws/PickerCell.h"

#include "engine/ui/Text.h"

#include <string>

class Number : public PickerCell {
public:
    std::string _number;                  // its two-digit text, "01" to "48"
    Engine::Text* _numberText = nullptr;  // may be absent
    Engine::FontStyle _inactiveFont = Engine::FontStyle::Normal;
    Engine::FontStyle _activeFont = Engine::FontStyle::Bold;

protected:
    void Awake() override;
    bool toggle(PickNumbers& picker) const override;
    bool pickedIn(const EventCallbacks::RandomNumbersEvent& e) const override;
    Engine::Color activeTint() const override;  // the selected draw's colour
    void showItem(bool picked) override;
};
