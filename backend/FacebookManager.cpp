#include "backend/FacebookManager.h"

#include "engine/Device.h"
#include "engine/PlayerPrefs.h"
#include "sdk/social/Facebook.h"

using Engine::PlayerPrefs;

namespace {
bool usedAppleLogin() { return PlayerPrefs::GetInt("AppleLogin", 0) == 1; }
}  // namespace

std::string FacebookManager::FBid() {
    if (usedAppleLogin()) {
        std::string apple = PlayerPrefs::GetString("AppleID");
        if (!apple.empty()) return apple;
    }
    if (!usedGuestLogin())
        if (auto token = Sdk::Social::Facebook()->CurrentAccessToken()) return token->UserId;
    return Engine::Device::deviceUniqueIdentifier();
}

std::string FacebookManager::Token() {
    auto token = Sdk::Social::Facebook()->CurrentAccessToken();
    return token ? token->TokenString : std::string();
}

bool FacebookManager::usedGuestLogin() { return PlayerPrefs::GetInt("GuestLogin", 0) == 1; }

void FacebookManager::setUsedGuestLogin(bool used) { PlayerPrefs::SetInt("GuestLogin", used ? 1 : 0); }

bool FacebookManager::usedFBLogin() { return !usedAppleLogin() && !usedGuestLogin(); }

void FacebookManager::Awake() { instance = this; }

void FacebookManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    OnInitComplete.Clear();
}
