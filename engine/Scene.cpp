/*
 * Keeps process-wide tables of scene builders, prefabs and texts, each keyed by a string. The load
 * calls only check that a scene is registered and pass its name to the runtime, which can fetch
 * the builder back through `detail::SceneBuilder`. A scene must therefore be registered before it
 * is loaded.
 */
#include "engine/Scene.h"

#include "engine/Debug.h"
#include "engine/detail/RuntimeAccess.h"

#include <map>

namespace Engine {

namespace {
// A function-local static is built on first use, so registering from another file's static
// initialiser works whatever the initialisation order.
std::map<std::string, std::function<void()>>& scenes() {
    static std::map<std::string, std::function<void()>> m;
    return m;
}
std::map<std::string, Prefab>& prefabs() {
    static std::map<std::string, Prefab> m;
    return m;
}
std::map<std::string, std::string>& texts() {
    static std::map<std::string, std::string> m;
    return m;
}
}  // namespace

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    // Destroyed objects can still sit in `roots`, so this list may be shorter than `rootCount()`.
    for (auto& r : roots)
        if (!r->IsDestroyed()) out.push_back(r.get());
    return out;
}

void SceneManager::RegisterScene(const std::string& name, std::function<void()> builder) {
    // Registering a name again replaces its builder.
    scenes()[name] = std::move(builder);
}
bool SceneManager::HasScene(const std::string& name) { return scenes().count(name) > 0; }

void SceneManager::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Debug::LogError("scene '" + name + "' is not registered");
        return;
    }
    detail::LoadSceneAtEndOfFrame(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!HasScene(name)) {
        Debug::LogError("scene '" + name + "' is not registered");
        // Marked done so that a caller polling the operation does not wait for a load that was
        // never started.
        op->isDone = true;
        return op;
    }
    detail::LoadSceneAsync(name, op);
    return op;
}

Scene& SceneManager::GetActiveScene() { return detail::ActiveScene(); }

Event<const std::string&>& SceneManager::sceneLoaded() {
    static Event<const std::string&> e;
    return e;
}

const std::function<void()>* detail::SceneBuilder(const std::string& name) {
    auto it = scenes().find(name);
    // Points into the map: adding other scenes leaves it valid, while registering this name again
    // changes the function it points to.
    return it == scenes().end() ? nullptr : &it->second;
}

void Resources::RegisterPrefab(const std::string& path, Prefab prefab) { prefabs()[path] = std::move(prefab); }
const Prefab* Resources::Load(const std::string& path) {
    auto it = prefabs().find(path);
    return it == prefabs().end() ? nullptr : &it->second;
}
void Resources::RegisterText(const std::string& name, std::string text) { texts()[name] = std::move(text); }
std::optional<std::string> Resources::LoadText(const std::string& name) {
    auto it = texts().find(name);
    if (it == texts().end()) return std::nullopt;
    return it->second;
}

}  // namespace Engine
