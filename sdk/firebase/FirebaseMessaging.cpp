#include "sdk/firebase/FirebaseMessaging.h"

#include "sdk/firebase/FirebaseApp.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/Format.h"
#include "engine/MainThreadQueue.h"

#include <filesystem>
#include <fstream>

namespace Sdk::Firebase {

namespace {
bool ReadToken(const std::string& path, std::string& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::getline(in, out);
    return !out.empty();
}

void WriteToken(const std::string& path, const std::string& token) {
    std::ofstream out(path, std::ios::trunc);
    out << token << '\n';
    if (!out) Engine::Debug::LogWarning("[PUSH] the push token could not be kept in " + path);
}

std::string NewToken() { return "local-push-" + Engine::Format::NewGuid(); }
}  // namespace

std::string LocalFirebaseMessaging::path() const {
    if (!tokenFile.empty()) return tokenFile;
    return (std::filesystem::path(Engine::Device::persistentDataPath()) / TokenFileName).string();
}

std::string LocalFirebaseMessaging::Token() {
    std::lock_guard lock(mu);
    if (token.empty() && !ReadToken(path(), token)) {
        token = NewToken();
        WriteToken(path(), token);
    }
    return token;
}

void LocalFirebaseMessaging::Subscribe(TokenHandler onToken, MessageHandler onMessage) {
    {
        std::lock_guard lock(mu);
        tokenHandler = std::move(onToken);
        messageHandler = std::move(onMessage);
    }
    if (Default::Get()->DefaultInstance().empty()) return;  // the dependency check has not succeeded
    std::string t = Token();
    post([t](LocalFirebaseMessaging& me) { me.deliverToken(t); }, tokenDelaySeconds);
}

void LocalFirebaseMessaging::Unsubscribe() {
    std::lock_guard lock(mu);
    tokenHandler = nullptr;
    messageHandler = nullptr;
}

void LocalFirebaseMessaging::post(std::function<void(LocalFirebaseMessaging&)> fn, double delaySeconds) {
    Engine::MainThreadQueue::Main().Post(
        [weak = weak_from_this(), fn = std::move(fn)] {
            if (auto me = weak.lock()) fn(*me);
        },
        delaySeconds, true);
}

void LocalFirebaseMessaging::deliverToken(std::string t) {
    TokenHandler handler;
    {
        std::lock_guard lock(mu);
        handler = tokenHandler;
    }
    if (handler) handler(t);
}

void LocalFirebaseMessaging::RefreshToken() {
    std::string t = NewToken();
    {
        std::lock_guard lock(mu);
        token = t;
        WriteToken(path(), t);
    }
    post([t](LocalFirebaseMessaging& me) { me.deliverToken(t); }, 0);
}

void LocalFirebaseMessaging::Deliver(const std::string& from, const std::string& body) {
    PushMessage m{from, body};
    post(
        [m](LocalFirebaseMessaging& me) {
            MessageHandler handler;
            {
                std::lock_guard lock(me.mu);
                handler = me.messageHandler;
            }
            if (handler) handler(m);
        },
        0);
}

}  // namespace Sdk::Firebase
