#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Zelto::Common {

// The module keys and their context names.
namespace ModuleKeys {
inline constexpr char ABTesting[] = "ab-testing-module";
inline constexpr char GameState[] = "game-state-module";
inline constexpr char Data[] = "data-module";
inline constexpr char Advertisement[] = "advertisement-module";
inline constexpr char Analytics[] = "analytics-module";
inline constexpr char Attribution[] = "attribution-module";
inline constexpr char UI[] = "ui-module";
inline constexpr char GameEvent[] = "game-event-module";
inline constexpr char GameMod[] = "game-mod-module";
inline constexpr char GameEconomics[] = "game-economics-module";
inline constexpr char ML[] = "ml-module";
inline constexpr char Consent[] = "consent-module";
}  // namespace ModuleKeys

// Default context keys of the settings installers.
namespace DefaultContexts {
inline constexpr char Base[] = "Base";
inline constexpr char Android[] = "Android";
inline constexpr char IOS[] = "IOS";
inline constexpr char AndroidDefault[] = "AndroidDefault";
}  // namespace DefaultContexts

// Context checks dispatched on the module key; an unknown module key yields false.
class ModuleFactory {
public:
    // The text names one of the module's contexts (exact case).
    static bool IsValidContext(std::string_view moduleKey, std::string_view contextKey);
    // The text names the context that applies on this device.
    static bool IsCurrentContext(std::string_view moduleKey, std::string_view contextKey);
    // The module's context names in value order (empty for an unknown key).
    static std::vector<std::string> ContextNames(std::string_view moduleKey);
};

}  // namespace Zelto::Common
