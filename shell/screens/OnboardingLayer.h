#pragma once
// The onboarding layer of the main scene: the tutorial's steps and overlays, the back-button
// blocker and the login suggestion on a canvas of their own above the screens; and the paged help
// popup's template.
#include "engine/Object.h"

class Loading;
class OnboardingController;

struct OnboardingTargets {
    Engine::GameObject* drawsScreen = nullptr;
    Engine::GameObject* linesScreen = nullptr;
    Engine::GameObject* numbersScreen = nullptr;
    Engine::GameObject* drawsContainer = nullptr;  // the first draw card in it is left free
    Engine::GameObject* addLineButton = nullptr;
    Engine::GameObject* randomButton = nullptr;
    Engine::GameObject* submitButton = nullptr;
    Engine::GameObject* popupParent = nullptr;  // where the help popup opens
    Loading* init = nullptr;
};

// Builds the canvas "OnboardingCanvas" at sortingOrder with the controller.
OnboardingController* BuildOnboardingLayer(int sortingOrder, const OnboardingTargets& targets);

// The paged help popup ("HelpPopup", three pages) under parent.
Engine::GameObject* BuildHelpPopup(Engine::GameObject* parent);
