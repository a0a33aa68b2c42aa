#pragma once
// The full-screen notices of the status file and the connection check, laid out on the reference
// canvas, each built hidden: "ServersDown", "UpdateVersion" and "OfflineScreen".
namespace Engine {
class GameObject;
}

Engine::GameObject* BuildServersDownScreen(Engine::GameObject* parent);
Engine::GameObject* BuildUpdateVersionScreen(Engine::GameObject* parent);
Engine::GameObject* BuildOfflineScreen(Engine::GameObject* parent);
