#include "sdk/firebase/FirebaseApp.h"

namespace Sdk::Firebase {

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "";
}

void LocalFirebaseApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    ++checks;
    DependencyStatus status = checkScript.fail ? failStatus : DependencyStatus::Available;
    completions.Complete(checkScript, [this, status, continuation = std::move(continuation)] {
        if (status == DependencyStatus::Available) available = true;
        if (continuation) continuation(status);
    });
}

}  // namespace Sdk::Firebase
