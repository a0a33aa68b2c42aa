#pragma once
// The full-screen notices of the status file and the connection check, laid out on the reference
// canvas, each built hidden: "ServersDown", "UpdateVersion" and "OfflineScreen"; and the platform
// connection indicator.
namespace Engine {
class GameObject;
class Image;
}  // namespace Engine

Engine::GameObject* BuildServersDownScreen(Engine::GameObject* parent);
Engine::GameObject* BuildUpdateVersionScreen(Engine::GameObject* parent);
Engine::GameObject* BuildOfflineScreen(Engine::GameObject* parent);

// The platform connection indicator: a small icon in the top right corner ("ConnectionIndicator"),
// and the sprites it shows ("PlatformConnected", "PlatformDisconnected").
Engine::Image* BuildConnectionIndicator(Engine::GameObject* parent);
