#pragma once

namespace Zelto::Common {

// Switches kept for games that call them; they change nothing here.
struct FrameworkBridge {
    static void ToggleChartboostMute(bool) {}
    static void ToggleFacebookTracking(bool) {}
};

}  // namespace Zelto::Common
