#include "backend/Zelto.h"

#include "framework/core/ZeltoGameManager.h"

#include "engine/Debug.h"

#include <memory>
#include <vector>

namespace Halvo {

using ::Zelto::Common::ZeltoGameManager;
namespace Consent = ::Zelto::Modules::Consent;

namespace {
// The consent module and the subscriptions made on it, most recent last: each listener removes
// one of its own kind when it runs, as each call added one.
std::weak_ptr<Consent::IConsentManager> consentModule;
std::vector<uint64_t> initCompletedHandles;
std::vector<uint64_t> consentAppliedHandles;

// The actions given while the framework had not started, in call order.
std::vector<std::function<void()>> waitingActions;
ZeltoGameManager::StartedHandle startedHandle = 0;
bool startedPending = false;

void removeLast(std::vector<uint64_t>& handles, auto& event) {
    if (handles.empty()) return;
    event.Remove(handles.back());
    handles.pop_back();
}
}  // namespace

void Zelto::WaitForConsent() {
    auto* root = ZeltoGameManager::Instance();
    auto module = root ? root->ConsentManager() : nullptr;
    if (!module) {
        Engine::Debug::LogError("[CONSENT] No framework consent module to wait for");
        return;
    }
    consentModule = module;
    consentAppliedHandles.push_back(module->ConsentApplied().Add(&Zelto::ConsentSet));
    if (module->IsInitCompleted()) {
        // Applied before this call: its event has gone by, so the module's last values stand.
        if (auto last = module->LastAppliedConsent()) AdConsent = last->ads;
        OnConsentApplied();
    } else initCompletedHandles.push_back(module->InitCompleted().Add(&Zelto::OnConsentApplied));
}

void Zelto::OnConsentApplied() {
    if (auto module = consentModule.lock()) removeLast(initCompletedHandles, module->InitCompleted());
    ConsentApplied = true;
}

void Zelto::ConsentSet(Consent::ConsentChangeReason, Consent::ConsentApplicability, bool, bool adConsent) {
    if (auto module = consentModule.lock()) removeLast(consentAppliedHandles, module->ConsentApplied());
    AdConsent = adConsent;
}

void Zelto::WaitForZeltoSDK(std::function<void()> onReady) {
    auto* root = ZeltoGameManager::Instance();
    if (root && root->Started()) {
        if (onReady) onReady();
        return;
    }
    if (onReady) waitingActions.push_back(std::move(onReady));
    if (!root) {
        Engine::Debug::LogError("[INITIALIZER] No framework root object: the framework-started wait cannot start");
        return;
    }
    // One subscription at a time: a second one would run the kept actions twice.
    if (startedPending) return;
    startedPending = true;
    auto handle = root->SubscribeToZeltoSDKStartedEvent(&Zelto::OnZeltoSDKStarted);
    if (startedPending) startedHandle = handle;  // not run at once
}

void Zelto::OnZeltoSDKStarted() {
    if (auto* root = ZeltoGameManager::Instance(); root && startedHandle)
        root->UnSubscribeToZeltoSDKStartedEvent(startedHandle);
    startedHandle = 0;
    startedPending = false;
    auto actions = std::move(waitingActions);
    waitingActions.clear();
    for (auto& action : actions) action();
}

void Zelto::ResetForTests() {
    if (auto module = consentModule.lock()) {
        for (auto h : initCompletedHandles) module->InitCompleted().Remove(h);
        for (auto h : consentAppliedHandles) module->ConsentApplied().Remove(h);
    }
    consentModule.reset();
    initCompletedHandles.clear();
    consentAppliedHandles.clear();
    if (auto* root = ZeltoGameManager::Instance(); root && startedHandle)
        root->UnSubscribeToZeltoSDKStartedEvent(startedHandle);
    startedHandle = 0;
    startedPending = false;
    waitingActions.clear();
    ConsentApplied = false;
    AdConsent = false;
}

}  // namespace Halvo
