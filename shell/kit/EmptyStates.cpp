/*
 * Polls a list or a label every frame and toggles the dependent objects through Show, which calls
 * SetActive only on a change.
 */
#include "shell/kit/EmptyStates.h"

#include "engine/ui/Text.h"

namespace {
void Show(Engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}
}  // namespace

void EmptyListNote::LateUpdate() {
    if (!list || !note) return;
    int entries = 0;
    // Children already marked destroyed do not count, even while the list still holds them.
    for (int i = 0; i < list->childCount(); ++i) entries += !list->GetChild(i)->IsDestroyed();
    Show(note, entries == 0 && !(busy && busy->activeSelf()));
}

void ShownWithText::LateUpdate() {
    if (!label) return;
    for (auto* target : targets) Show(target, !label->text.empty());
}
