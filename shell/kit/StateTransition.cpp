/*
 * Slides a group of objects together with one tween per target, and can put them all back at the
 * root canvas's position.
 */
#include "shell/kit/StateTransition.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"

void StateTransition::Animate(Engine::Vector3 start, Engine::Vector3 end, float duration,
                              std::function<void()> callback) {
    if (_targets.empty()) {
        if (callback) callback();
        return;
    }
    for (size_t i = 0; i < _targets.size(); ++i) {
        auto tween = Engine::Tween::MoveLocal(_targets[i], end, duration).From(start).Ease(Engine::Ease::Linear());
        // All tweens share one duration, so the last one's completion stands for the group and the
        // callback runs once.
        if (i + 1 == _targets.size() && callback) tween.OnComplete(callback);
        tween.Play();
    }
}

void StateTransition::ResetObj() {
    for (auto* t : _targets) {
        Engine::Vector3 origin;
        // Climbs past nested canvases, as only a root canvas sets the origin.
        for (auto* g = t->gameObject()->parent(); g; g = g->parent())
            if (auto* c = g->GetComponent<Engine::Canvas>(); c && c->isRootCanvas())
                origin = c->transform()->position();
        t->SetPosition(origin);
    }
}
