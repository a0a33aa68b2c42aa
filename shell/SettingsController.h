#pragma once
// The settings page: the login row ("Log in" / "Log out": the logout popup or the login prompt),
// the targeted-ads row (follows every close of the ad-consent popup) and the sound row; and the
// upgrade's account check used when the Facebook e-mail query gives no e-mail.
#include "wire/backend/AccountRecords.h"

#include "engine/Object.h"
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <string>

namespace Engine {
class Image;
class Text;
}  // namespace Engine
class AudioController;

class SettingsController : public Engine::Component {
public:
    using CheckAccountRequest = FacebookManagerRecords::CheckAccountRequest;
    using CheckAccountResponse = FacebookManagerRecords::CheckAccountResponse;
    using MergeAccountRequest = FacebookManagerRecords::MergeAccountRequest;

    static inline SettingsController* instance = nullptr;  // set when it is created

    // Scene.
    Engine::Ref<Engine::Text> loginText;  // the login row's label
    Engine::Ref<Engine::Image> SoundToggle, GDPRToggle;
    Engine::SpritePtr toggleON, toggleOFF;
    Engine::Ref<Engine::GameObject> logoutPopup;
    Engine::Ref<AudioController> audioController;
    Engine::Ref<Engine::GameObject> accountFoundPopup;
    std::string checkAccountFunction = "Trevolo-CheckForFBAccount";
    std::string mergeAccountFunction = "Trevolo-GuestToFBLogin";

    // A player is logged in while the guest login is not in use or the Apple login is.
    static bool LoggedIn();
    // "Log out" when logged in, else "Log in".
    void refreshFBToggle();
    void refreshGDPRToggle(bool enabled);
    void refreshSoundToggle();
    // Logged in: the logout popup; a guest: the login prompt.
    void FBTogglePressed();
    // Flips "Audio"; switching it off stops the music.
    void SoundTogglePressed();
    // The settings variant of the account check and merge (no loading popup of its own); a merge
    // finishes the Facebook upgrade.
    void CheckIfAlreadyExsistingAccount(const std::string& FBid, const std::string& email);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void showToggle(Engine::Image* row, bool on) const;
    uint64_t gdprHandle = 0;
};
