#pragma once
// The push-messaging service: the device's registration token and the push messages that arrive
// while the game runs, both delivered on the main thread.
#include "sdk/common/DefaultService.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Sdk::Firebase {

struct PushMessage {
    std::string from;  // the sender
    std::string body;
};

class IFirebaseMessaging {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const PushMessage& message)>;
    virtual ~IFirebaseMessaging() = default;
    // Replaces the listeners; may be called from any thread. The service then delivers its token.
    virtual void Subscribe(TokenHandler onToken, MessageHandler onMessage) = 0;
    virtual void Unsubscribe() = 0;
};

// Local stand-in: one token per install, kept in a file of the data folder, delivered
// `tokenDelaySeconds` (real time) after a subscription while the app's dependency check has
// succeeded (none otherwise). Tests and scripts refresh the token or deliver a message. Made as a
// shared instance: deliveries still queued when it goes are dropped.
class LocalFirebaseMessaging : public IFirebaseMessaging, public std::enable_shared_from_this<LocalFirebaseMessaging> {
public:
    static constexpr const char* TokenFileName = "push-token";

    double tokenDelaySeconds = 0.5;
    std::string tokenFile;  // empty: TokenFileName in the device's data folder

    void Subscribe(TokenHandler onToken, MessageHandler onMessage) override;
    void Unsubscribe() override;

    // A new token, kept and delivered to the listener.
    void RefreshToken();
    // A push message from `from`, delivered to the listener.
    void Deliver(const std::string& from, const std::string& body = "");
    // The install's token (made and kept on first use).
    std::string Token();

private:
    std::string path() const;
    void deliverToken(std::string token);
    void post(std::function<void(LocalFirebaseMessaging&)> fn, double delaySeconds);

    std::mutex mu;
    TokenHandler tokenHandler;      // guarded by mu
    MessageHandler messageHandler;  // guarded by mu
    std::string token;              // guarded by mu
};

using DefaultMessaging = DefaultService<IFirebaseMessaging, LocalFirebaseMessaging>;

}  // namespace Sdk::Firebase
