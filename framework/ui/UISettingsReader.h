#pragma once
// The "ui-module" section of a game's framework settings text.
#include "framework/core/SDKInitializationStep.h"
#include "framework/core/modules/ui/IUIManager.h"

#include "engine/Json.h"

#include <functional>
#include <memory>
#include <string>

namespace Zelto::Modules::UI {

using StepByName = std::function<std::shared_ptr<Common::SDKInitializationStep>(const std::string& name)>;

// "mobileDeviceType", "settingsName", "uiPopupItemIds", "uiPanelItemsIds", the six templates by
// resource name ("popupPrefab", "retryScreenPrefab", "shopPanelPrefab", "resultScreenPrefab",
// "rewardEntryPrefab", "consentPopupPrefab"), "initStep" (the name of the start-up step the module
// waits for) and "globalConfig" ("prefabLinks" {panelType, panelPrefab}, "layoutingLinks"
// {panelType, isHorizontal}, "deviceSpecs" {mobileDeviceType, resolution [w, h], deviceFrame},
// "contentItems" as the game-mod catalogue's, "bannerCanvasPrefab"). A member that is not there
// keeps the settings' value. False, with the path of the member, for an unknown member, an unknown
// step or a value of the wrong type or range (the settings are then unchanged). A template or
// picture that does not exist is logged naming it and left out.
bool ReadUISettings(const Engine::Json::Value& section, UISettings& settings, const StepByName& steps,
                    std::string& why);

}  // namespace Zelto::Modules::UI
