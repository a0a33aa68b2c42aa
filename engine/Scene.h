#pragma once
#include "engine/Event.h"
#include "engine/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Scene {
public:
    explicit Scene(std::string n) : sceneName(std::move(n)) {}
    ~Scene();
    const std::string& name() const { return sceneName; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(roots.size()); }

private:
    friend class GameObject;
    friend class Runtime;
    friend struct detail::RuntimeState;
    friend void DontDestroyOnLoad(GameObject*);
    std::string sceneName;
    std::vector<std::unique_ptr<GameObject>> roots;
};

// An asynchronous scene load: progress climbs to 0.9 and stays there while activation is held.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    Event<> completed;
};

class SceneManager {
public:
    // A scene is a builder that creates its objects; Awake of its components runs when it returns.
    static void RegisterScene(const std::string& name, std::function<void()> builder);
    static bool HasScene(const std::string& name);
    // Loads at the end of the frame: every object not kept by DontDestroyOnLoad is destroyed first.
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene& GetActiveScene();
    static Event<const std::string&>& sceneLoaded();  // raised after a scene's objects have awoken
};

class Resources {
public:
    static void RegisterPrefab(const std::string& path, Prefab prefab);
    static const Prefab* Load(const std::string& path);  // nullptr when none
    static void RegisterText(const std::string& name, std::string text);
    static std::optional<std::string> LoadText(const std::string& name);
};

}  // namespace Engine
