#pragma once
// The consent popups as engine resources, laid out on the 1080 x 1920 reference canvas:
// "ConsentPopup_Halvo" (the framework popup, with its own canvas) and "ConsentManagementPopup"
// (the consent centre, shown on the UI module's consent canvas).
namespace Zelto::UI {

inline constexpr const char* ConsentPopupResource = "ConsentPopup_Halvo";
inline constexpr const char* ConsentManagementResource = "ConsentManagementPopup";

// Registers each of the two resources not registered yet (a game may register its own first).
void RegisterConsentPrefabs();

}  // namespace Zelto::UI
