#pragma once
// A symbol button of the picker (PickerCell): its symbol's icon, shadowed and white while picked.
#include "draws/PickerCell.h"

#include "wire/draws/BonusType.h"

class Bonus : public PickerCell {
public:
    BonusType _type = BonusType::Paw;
    Engine::Image* _icon = nullptr;  // may be absent

protected:
    bool toggle(PickNumbers& picker) const override;
    bool pickedIn(const EventCallbacks::RandomNumbersEvent& e) const override;
    Engine::Color activeTint() const override;  // the symbol colour
    void showItem(bool picked) override;
};
