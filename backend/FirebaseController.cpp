/*
 * Awake starts two independent waits: one for the start-up checks, which set loaded, and one for
 * the dependency check, which subscribes to the messaging service. A token that arrives starts a
 * routine that holds it until loaded is true and then sends it with the player id. OnDestroy
 * undoes both subscriptions.
 */
#include "backend/FirebaseController.h"

#include "backend/AWS.h"
#include "backend/FacebookManager.h"
#include "backend/Loading.h"

#include "sdk/firebase/FirebaseApp.h"
#include "sdk/firebase/FirebaseMessaging.h"

#include "wire/backend/MessageRecords.h"

#include "engine/Debug.h"
#include "engine/MainThreadQueue.h"

using namespace Engine;

void FirebaseController::Awake() {
    ready = false;
    loaded = false;
    // This handler captures a raw this, so OnDestroy has to remove it through the stored handle.
    onChecks = Loading::OnUserInitChecksComplete.Add([this] { loaded = true; });
    // The check may complete on another thread: it only subscribes and sets `ready`; the service
    // delivers its notifications on the main thread, where they are checked against this object.
    std::weak_ptr<bool> weak = alive;
    Ref<FirebaseController> self(this);
    Sdk::Firebase::Default::Get()->CheckAndFixDependenciesAsync([weak, self](Sdk::Firebase::DependencyStatus status) {
        if (weak.expired()) return;
        if (status != Sdk::Firebase::DependencyStatus::Available) {
            Debug::LogError(std::string("Could not resolve all Firebase dependencies: ") +
                            Sdk::Firebase::ToString(status));
            // Leaves ready false, so OnDestroy does not unsubscribe from a service that was never
            // subscribed to.
            return;
        }
        Sdk::Firebase::DefaultMessaging::Get()->Subscribe(
            [self](const std::string& token) {
                if (auto* me = self.get()) me->OnTokenReceived(token);
            },
            [self](const Sdk::Firebase::PushMessage& m) {
                if (auto* me = self.get()) me->OnMessageReceived(m);
            });
        ready = true;
    });
}

void FirebaseController::OnDestroy() {
    alive.reset();
    Loading::OnUserInitChecksComplete.Remove(onChecks);
    if (ready) Sdk::Firebase::DefaultMessaging::Get()->Unsubscribe();
}

void FirebaseController::OnTokenReceived(const std::string& token) {
    Debug::Log("[PUSH] received a registration token");
    StartRoutine(registerToken(token));
}

void FirebaseController::OnMessageReceived(const Sdk::Firebase::PushMessage& message) {
    Debug::Log("Received a new message from: " + message.from);
}

// The token is taken by value because the routine is suspended past the caller's return, when a
// reference could dangle. The flag is polled: with 4 seconds between tests, checks that finish 5
// seconds after the token came are noticed at about 8.
Routine FirebaseController::registerToken(std::string token) {
    while (!loaded) co_await WaitForSeconds(registrationCheckSeconds);
    Debug::Log("[PUSH] sending the push token to the server");
    if (!AWS::Instance) co_return;
    // The player id is read here, after the wait, so it is the identity in use when the token is
    // sent.
    AWS::Instance->CallLambdaFunctionWithCallback(
        lambdaPushToken, setPushTokenRequest{FacebookManager::FBid(), token},
        [](const AWS::ErrorText& error) { Debug::Log("sent push token to server = " + error.value_or("")); });
}
