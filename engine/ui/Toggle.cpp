/*
 * Switches toggles on and off and keeps the members of a group exclusive. Every state change goes
 * through Toggle::set, which settles the group's rule first, then shows or hides the graphic, then
 * raises the event. Toggle and group point at each other, so both OnDestroy methods undo the link.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace Engine {

void Toggle::SetIsOn(bool v) { set(v, true); }
void Toggle::SetIsOnWithoutNotify(bool v) { set(v, false); }

void Toggle::set(bool v, bool notify) {
    if (on == v) return;
    bool before = on;
    on = v;
    if (grp && grp->isActiveAndEnabled() && isActiveAndEnabled()) {
        // on already holds the new value, so AnyTogglesOn answers for the state after the change.
        // Switching off the last one puts on back to true, and the comparison with before then
        // raises no event.
        if (on || (!grp->AnyTogglesOn() && !grp->allowSwitchOff)) {
            on = true;
            for (Toggle* t : grp->toggles())
                if (t != this && t->on) t->set(false, notify);
        }
    }
    if (graphic) graphic->SetActive(on);
    if (notify && on != before) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (grp == g) return;
    if (grp) grp->UnregisterToggle(this);
    grp = g;
    if (grp) {
        grp->RegisterToggle(this);
        if (on && isActiveAndEnabled()) grp->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!on);
}

void Toggle::OnEnable() {
    if (graphic) graphic->SetActive(on);
    if (grp) grp->RegisterToggle(this);
}

void Toggle::OnDestroy() {
    if (grp) grp->UnregisterToggle(this);
    grp = nullptr;
}

void ToggleGroup::RegisterToggle(Toggle* t) {
    if (std::find(list.begin(), list.end(), t) == list.end()) list.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) { std::erase(list, t); }

void ToggleGroup::NotifyToggleOn(Toggle* t) {
    for (Toggle* o : std::vector<Toggle*>(list))
        if (o != t && o->isOn()) o->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(list.begin(), list.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : list)
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    bool keep = allowSwitchOff;
    // Without this, set would turn the last toggle back on.
    allowSwitchOff = true;
    for (Toggle* t : std::vector<Toggle*>(list)) t->SetIsOn(false);
    allowSwitchOff = keep;
}

void ToggleGroup::OnDestroy() {
    // Clears grp directly, as SetGroup would erase from the list being walked.
    for (Toggle* t : list) t->grp = nullptr;
    list.clear();
}

}  // namespace Engine
