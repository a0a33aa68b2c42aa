#pragma once
#include "engine/ui/Selectable.h"

#include <vector>

namespace Engine {

class ToggleGroup;

// An on/off control; clicking flips it (a toggle of a group without switch-off stays on).
class Toggle : public Selectable, public IPointerClickHandler {
public:
    UiEvent<bool> onValueChanged;
    GameObject* graphic = nullptr;  // the check mark: shown while on

    bool isOn() const { return on; }
    void SetIsOn(bool value);  // raises onValueChanged on a change
    void SetIsOnWithoutNotify(bool value);
    ToggleGroup* group() const { return grp; }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;
    const char* Kind() const override { return "Toggle"; }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void set(bool value, bool notify);
    bool on = true;
    ToggleGroup* grp = nullptr;
};

// Keeps at most one of its toggles on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    void NotifyToggleOn(Toggle* t);  // switches the others off
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff();
    const std::vector<Toggle*>& toggles() const { return list; }

protected:
    void OnDestroy() override;

private:
    std::vector<Toggle*> list;
};

}  // namespace Engine
