#pragma once
// Sign in with Apple: where the platform offers it, a sign-in that ends with the Apple user id.
// The callback runs on the main thread, after SignIn has returned.
#include <functional>
#include <memory>
#include <string>

namespace Sdk::Social {

struct AppleSignInResult {
    std::string UserId;      // set when the sign-in succeeded
    std::string Error;       // set when it failed
    bool Cancelled = false;  // the player closed the sheet

    bool Succeeded() const { return !UserId.empty() && Error.empty() && !Cancelled; }
};

class IAppleSignIn {
public:
    using Callback = std::function<void(const AppleSignInResult&)>;
    virtual ~IAppleSignIn() = default;

    virtual bool IsAvailable() const = 0;  // the platform has the sign-in at all
    // Starts the sign-in. Where it is not available, it answers with an error.
    virtual void SignIn(Callback done) = 0;
};

// The service the game uses: a LocalAppleSignIn with default settings until one is set.
std::shared_ptr<IAppleSignIn> AppleSignIn();
void SetAppleSignIn(std::shared_ptr<IAppleSignIn> service);  // null: a fresh default on next use

}  // namespace Sdk::Social
