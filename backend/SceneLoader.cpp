/*
 * Waits for consent, then loads the main scene in the background and holds its activation until
 * the animator's current state has played through. Start and LoadScene both enter through
 * WaitForConsentThenLoad, which polls the consent flag once a frame before it starts
 * AsynchronousLoad.
 */
#include "backend/SceneLoader.h"

#include "backend/Zelto.h"

#include "engine/Debug.h"
#include "engine/Scene.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Slider.h"

#include <algorithm>
#include <charconv>
#include <string>

using namespace Engine;

namespace {
// The shortest text that reads back as the same float ("0.9", "0.3").
std::string rawNumber(float v) {
    // std::to_chars writes no terminating zero, so the text is bounded by the returned pointer.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

// A progress of 0.45 gives 0.5 and 0.9 gives 1; the clamp keeps values above 0.9 at a full slider.
float SceneLoader::SliderValue(float progress) { return std::clamp(progress / 0.9f, 0.0f, 1.0f); }

void SceneLoader::Awake() {
    _animator = GetComponent<Animator>();
    if (auto* slider = _slider.get()) {
        slider->gameObject()->SetActive(useSlider);
        if (useSlider) slider->SetValue(0);
    }
}

void SceneLoader::Start() {
    // LoadScene leaves this call out, so it relies on Start having made it.
    Halvo::Zelto::WaitForConsent();
    StartRoutine(WaitForConsentThenLoad());
}

void SceneLoader::LoadScene() { StartRoutine(WaitForConsentThenLoad()); }

Routine SceneLoader::WaitForConsentThenLoad() {
    while (!Halvo::Zelto::ConsentApplied) co_await NextFrame();
    StartRoutine(AsynchronousLoad());
}

Routine SceneLoader::AsynchronousLoad() {
    co_await WaitForSeconds(1);
    auto operation = SceneManager::LoadSceneAsync(SceneToLoad);
    // Must be set before the first wait, or the scene could switch in while the animation is still
    // playing.
    operation->allowSceneActivation = false;
    if (!_animator) Debug::LogWarning("SceneLoader: no animator on the loader; the scene switches in once loaded");
    while (!operation->isDone) {
        if (useSlider) {
            if (auto* slider = _slider.get()) slider->SetValue(SliderValue(operation->progress));
            Debug::Log(rawNumber(operation->progress));
        }
        if (auto* animator = _animator.get()) {
            // A normalizedTime of 1 is one full pass of the state, so 1.3 permits the switch and
            // 0.7 does not. Without an animator the switch is allowed at once, as the loop could
            // otherwise not end.
            if (animator->GetCurrentAnimatorStateInfo(0).normalizedTime > 1) operation->allowSceneActivation = true;
        } else {
            operation->allowSceneActivation = true;
        }
        co_await NextFrame();
    }
}
