#pragma once
// What the object and scene code (Object.cpp, Scene.cpp) asks of the current runtime; defined in
// Runtime.cpp, except SceneBuilder, which Scene.cpp defines for the runtime.
#include "engine/Object.h"
#include "engine/Scene.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine::detail {

Scene& ActiveScene();
Scene& KeptScene();  // the roots kept by DontDestroyOnLoad

// A component just put on its object: registered, then awoken (and enabled) at once, or when the
// enclosing Runtime::Build ends.
void Attach(Component* c);
// Awake once; then OnEnable, Start queued, when enabled on an active object.
void Activate(Component* c);
// OnDisable after OnEnable; routines stop once the object is inactive.
void Deactivate(Component* c);

// What the per-frame passes test (Component::started, enabled, destroy pending; the object's
// active in hierarchy, destroy pending) changed for the component, or the object's components.
void LivenessChanged(Component* c);
void LivenessChanged(GameObject* go);

// At the end of the frame; the object or component is marked as pending already.
void DestroyAtEndOfFrame(GameObject* go);
void DestroyAtEndOfFrame(Component* c);
void DestroyNow(GameObject* go);
void DestroyNow(Component* c);

void LoadSceneAtEndOfFrame(const std::string& name);
void LoadSceneAsync(const std::string& name, std::shared_ptr<AsyncOperation> op);
// The builder registered for a scene; null when none.
const std::function<void()>* SceneBuilder(const std::string& name);

}  // namespace Engine::detail
