#pragma once
// The rate-us popup's pieces: the entrance poses of its icon and buttons, its two answers, and the
// opener a control may carry.
#include "engine/Object.h"

#include <string>

namespace Engine {
class Transform;
}

// Puts the icon, yes and no buttons at scale 1 when created.
class UIRateUsPopupAnimations : public Engine::Component {
public:
    Engine::Transform* iconTransform = nullptr;
    Engine::Transform* yesButtonTransform = nullptr;
    Engine::Transform* noButtonTransform = nullptr;

protected:
    void Awake() override;
};

// Puts the icon and OK button at scale 1 when created.
class UIRateUsFeeedbackPopupAnimations : public Engine::Component {
public:
    Engine::Transform* iconTransform = nullptr;
    Engine::Transform* okButtonTransform = nullptr;

protected:
    void Awake() override;
};

class UIRateUsPopup : public Engine::Component {
public:
    // The store's details page of the game, an https address (the engine opens http and https only).
    static inline std::string storePage = "https://play.google.com/store/apps/details?id=com.halvo.trevolo";

    void OnRateUsAccepted();
    void OnRateUsRejected() {}
};

class UIPopupOpener : public Engine::Component {
public:
    std::string popupName;
    void OpenPopup() {}
};
