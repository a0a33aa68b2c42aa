#pragma once
// Where a backend process serves the platform service beside the game's server functions, and the
// SDK API key of the game's local platform service.
namespace ZeltoExternals::Oskel {

inline constexpr const char* BackendPath = "/platform/rpc";  // below the backend's base address
inline constexpr const char* LocalApiKey = "trevolo-local";

}  // namespace ZeltoExternals::Oskel
