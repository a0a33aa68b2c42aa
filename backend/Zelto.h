#pragma once
// The game's one contact with the framework's start-up: whether the consent module has completed
// its initialization, the ad consent last heard from it, and a wait for the framework to start.
// Main thread; the state lasts for the whole run.
#include "framework/core/modules/consent/IConsentManager.h"

#include <atomic>
#include <functional>

namespace Halvo {

class Zelto {
public:
    // False until the consent module has completed its initialization; then true for the run.
    static inline std::atomic<bool> ConsentApplied{false};
    // The ad consent of the first consent application heard after a WaitForConsent call.
    static inline std::atomic<bool> AdConsent{false};

    // Listens to the framework's consent module: its completion sets ConsentApplied (at once when
    // it has completed already, with AdConsent from the module's last application), its next
    // consent application sets AdConsent. Each loader calls it once, when its scene begins.
    static void WaitForConsent();
    static void OnConsentApplied();
    static void ConsentSet(::Zelto::Modules::Consent::ConsentChangeReason reason,
                           ::Zelto::Modules::Consent::ConsentApplicability applicability, bool analyticsConsent,
                           bool adConsent);

    // Runs onReady at once when the framework has started, else once it starts: every action given
    // before the start runs once then, in call order.
    static void WaitForZeltoSDK(std::function<void()> onReady);
    static void OnZeltoSDKStarted();

    // Back to the state of a fresh run, listeners dropped (tests).
    static void ResetForTests();
};

}  // namespace Halvo
