/*
 * Pairs enable and disable through the show flag, which records that the hiding was done here.
 */
#include "shell/kit/MaybeHideOnEnable.h"

void MaybeHideOnEnable::OnEnable() {
    Engine::GameObject* target = hide.get();
    if (!target || !target->activeSelf()) return;
    show = true;
    target->SetActive(false);
}

void MaybeHideOnEnable::OnDisable() {
    // A target that was already hidden at enable leaves show false and stays hidden.
    if (!show) return;
    if (Engine::GameObject* target = hide.get()) target->SetActive(true);
    show = false;
}
