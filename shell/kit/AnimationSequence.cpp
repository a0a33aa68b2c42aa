/*
 * Turns authored steps into engine tweens and counts their ends. A forward play captures the
 * targets if a reset flag is set, totals the expected tweens, then starts one routine per tween;
 * each routine picks the handler for its kind, and the handlers that can run pass through play.
 * The end callbacks count up, and the one that reaches the total finishes the play. An exit adds
 * to the same counters, and the deactivation that follows restores the captured states through
 * OnDisable.
 */
#include "shell/kit/AnimationSequence.h"

#include "engine/Debug.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <string>
#include <utility>

using namespace Engine;

// ---- records ----

void AnimationSequence::TweenData::SetDefaults() {
    // The member hides the enum of the same name, hence the leading :: on the enum.
    TweenType = ::TweenType::Alpha;
    Curve = AnimationCurve::Linear(0, 0, 1, 1);
    Duration = 0.25f;
    EndAlpha = 1;
}

void AnimationSequence::TweenData::SetAlphaDefaults() { EndAlpha = 1; }

bool AnimationSequence::TweenData::isPosTween() const {
    return TweenType == ::TweenType::Position || TweenType == ::TweenType::AnchoredPositionAbsolute ||
           TweenType == ::TweenType::AnchoredPositionRelative;
}

int AnimationSequence::Step::GetTweenCount() const {
    int entries = static_cast<int>(TweenData.size());
    // Must agree with the number of tweens startSteps creates, or completion is missed: a repeater
    // with 3 targets and 2 entries counts 6.
    return Repeater ? static_cast<int>(Targets.size()) * entries : entries;
}

// ---- plays ----

void AnimationSequence::OnEnable() {
    if (_playOnEnable) DoSequence();
}

// States exist if either reset flag was set at the last forward play; otherwise the list is empty
// and nothing is restored.
void AnimationSequence::OnDisable() { LoadStates(startingStates); }

void AnimationSequence::DoSequence() { _doSequence(); }

void AnimationSequence::DisableWithAnimation() {
    _doSequenceInverse();
    StartRoutine(deactivateAfterExit());
}

void AnimationSequence::ExitStateWithAnimation() { DisableWithAnimation(); }

Routine AnimationSequence::deactivateAfterExit() {
    // A fixed wait, not tied to the tweens: an exit tween with delay plus duration above 0.25 s is
    // not waited for.
    co_await WaitForSeconds(ExitSeconds);
    gameObject()->SetActive(false);
}

void AnimationSequence::_doSequence() {
    // Must come before startSteps, because a tween sets its start value at once and the capture
    // would then record that instead of the resting pose.
    if (_resetOnComplete || _resetOnDisable) startingStates = GetStates();
    tweensCompleted = 0;
    tweensToComplete = 0;
    for (const Step& step : _steps) tweensToComplete += step.GetTweenCount();
    startSteps(false);
}

// For example, after a forward play that ended at 6 of 6, the exit raises the total to 12 and
// completes on its sixth tween.
void AnimationSequence::_doSequenceInverse() {
    // The counters go on, so that after a completed play the difference is this play's tweens.
    for (const Step& step : _steps) tweensToComplete += step.GetTweenCount();
    startSteps(true);
}

void AnimationSequence::startSteps(bool swapPositions) {
    for (const Step& step : _steps) {
        if (step.Repeater) {
            for (size_t i = 0; i < step.Targets.size(); ++i)
                for (const TweenData& entry : step.TweenData) {
                    // Each target gets its own copy, so the authored entry stays unchanged for the
                    // next target and the next play.
                    TweenData copy = entry;
                    copy.Target = step.Targets[i];
                    // With a step delay of 0.1, 0.05 between cycles and an entry delay of 0.2, the
                    // third target (i = 2) starts after 0.1 + 0.1 + 0.2 = 0.4 s.
                    copy.Delay = step.Delay + static_cast<float>(i) * step.DelayBetweenCycles + entry.Delay;
                    StartRoutine(RunTween(std::move(copy)));
                }
            continue;
        }
        for (const TweenData& entry : step.TweenData) {
            TweenData copy = entry;
            copy.Delay = step.Delay + entry.Delay;
            // Only positions are exchanged; scale and alpha run from their authored start to their
            // authored end in an exit too.
            if (swapPositions) std::swap(copy.StartPos, copy.EndPos);
            StartRoutine(RunTween(std::move(copy)));
        }
    }
}

Routine AnimationSequence::RunTween(TweenData data) {
    if (!data.Target) {
        Debug::LogWarning("AnimationSequence on '" + gameObject()->name() + "': a tween entry has no target");
        co_return;
    }
    switch (data.TweenType) {
        case ::TweenType::Scale: DoScaleTween(data); break;
        case ::TweenType::Position: DoPositionTween(data); break;
        case ::TweenType::AnchoredPositionAbsolute:
        case ::TweenType::AnchoredPositionRelative: DoAnchoredPositionTween(data); break;
        case ::TweenType::Alpha: DoAlpha(data); break;
    }
    co_return;
}

// ---- the four kinds ----

void AnimationSequence::play(Tween tween, const TweenData& data) {
    // The tween may outlast this component, so its callback goes through a ref and does nothing
    // once the component is gone.
    Ref<AnimationSequence> self(this);
    tween.Delay(data.Delay).Ease(Ease::Curve(data.Curve)).OnComplete([self] {
        if (self) self->OnTweenFinish();
    });
    // Handles of ended tweens are dropped here, so the list does not grow with each play; the rest
    // are kept for LoadStates to stop.
    std::erase_if(running, [](const TweenHandle& h) { return !h.IsRunning(); });
    running.push_back(tween.Play());
}

void AnimationSequence::DoScaleTween(const TweenData& data) {
    play(Tween::Scale(data.Target.get(), data.EndScale, data.Duration).From(data.StartingScale), data);
}

void AnimationSequence::DoPositionTween(const TweenData& data) {
    // Only a warning: the tween still runs, in world space.
    if (dynamic_cast<RectTransform*>(data.Target.get())) Debug::LogWarning("Doing a position tween on UI...");
    // Both ends have z = 0, so the target's own world depth is not kept.
    play(Tween::Move(data.Target.get(), {data.EndPos.x, data.EndPos.y, 0}, data.Duration)
             .From(Vector3{data.StartPos.x, data.StartPos.y, 0}),
         data);
}

void AnimationSequence::DoAnchoredPositionTween(const TweenData& data) {
    auto* rect = dynamic_cast<RectTransform*>(data.Target.get());
    if (!rect) {
        Debug::LogWarning("no rect transform on " + data.Target->name());
        return;
    }
    // Relative positions are offsets from where the rectangle stands when the tween is created,
    // before its delay. At (10, 100), a start of (0, -50) and an end of (0, 0) move it from (10,
    // 50) to (10, 100).
    Vector2 base = data.TweenType == ::TweenType::AnchoredPositionRelative ? rect->anchoredPosition() : Vector2{};
    play(Tween::AnchorMove(rect, base + data.EndPos, data.Duration).From(base + data.StartPos), data);
}

void AnimationSequence::DoAlpha(const TweenData& data) {
    // The fade works on a CanvasGroup of the target itself; without one no tween starts, yet it
    // stays in the expected total.
    auto* group = data.Target->GetComponent<CanvasGroup>();
    if (!group) {
        Debug::LogWarning("Trying to do alpha change without a canvas group");
        return;
    }
    play(Tween::Fade(group, data.EndAlpha, data.Duration).From(data.StartAlpha), data);
}

// ---- the end of a play ----

void AnimationSequence::OnTweenFinish() {
    ++tweensCompleted;
    // Reached only from a tween's end, so a sequence without tweens does not raise OnComplete.
    if (tweensCompleted == tweensToComplete) OnAllTweensFinished();
}

void AnimationSequence::OnAllTweensFinished() {
    if (_destroyOnComplete) Destroy(gameObject());
    // Restored before the event is raised, so listeners find the targets back in their starting
    // states.
    if (_resetOnComplete) LoadStates(startingStates);
    OnComplete.Invoke();
}

// ---- starting states ----

std::vector<AnimationSequence::StartingState> AnimationSequence::GetStates() const {
    std::vector<StartingState> states;
    // A target used by several entries is captured once for each, with equal values since nothing
    // moves in between. An empty target gives a record that LoadStates skips.
    auto capture = [&](const Ref<Transform>& target) {
        StartingState s;
        s.Target = target;
        if (Transform* t = target.get()) {
            // Rectangles are stored by anchored position and other transforms by world position;
            // IsUi tells LoadStates which one to put back.
            if (auto* rect = dynamic_cast<RectTransform*>(t)) {
                s.IsUi = true;
                s.AnchoredPos = rect->anchoredPosition();
            } else {
                s.Pos = t->position();
            }
            if (auto* group = t->GetComponent<CanvasGroup>()) s.Alpha = group->alpha;
        }
        states.push_back(s);
    };
    for (const Step& step : _steps) {
        if (step.Repeater) {
            for (const auto& target : step.Targets) capture(target);
        } else {
            for (const TweenData& entry : step.TweenData) capture(entry.Target);
        }
    }
    return states;
}

void AnimationSequence::LoadStates(const std::vector<StartingState>& states) {
    // With nothing captured, running tweens are left alone as well, so a sequence without reset
    // flags is not stopped here.
    if (states.empty()) return;
    // A tween of this sequence still running would write over the restored value next frame.
    for (TweenHandle& h : running) h.Kill();
    running.clear();
    for (const StartingState& s : states) {
        Transform* t = s.Target.get();
        if (!t) continue;
        if (!s.IsUi) {
            t->SetPosition(s.Pos);
            continue;
        }
        if (auto* rect = dynamic_cast<RectTransform*>(t)) rect->SetAnchoredPosition(s.AnchoredPos);
        if (auto* group = t->GetComponent<CanvasGroup>()) group->alpha = s.Alpha;
    }
}
