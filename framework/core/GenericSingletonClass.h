#pragma once
#include "engine/Object.h"
#include "engine/Scene.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

namespace Zelto::Common {

// Base of a scene component with one instance per run that survives scene loads. Instance finds
// the first object of type T in the active scene, or creates one named after the type. A second
// object destroys its own game object at wake-up.
template <class T>
class GenericSingletonClass : public Engine::Component {
public:
    static T* Instance() {
        if (instance) return instance;
        for (auto* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (auto* found = root->GetComponentInChildren<T>()) return found;
        return Engine::GameObject::Create(TypeName())->AddComponent<T>();
    }

    // The unqualified class name of T ("AudioManager").
    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                    std::free);
        std::string full = status == 0 && name ? name.get() : typeid(T).name();
        size_t colon = full.rfind("::");
        return colon == std::string::npos ? full : full.substr(colon + 2);
    }

protected:
    void Awake() override {
        if (instance && instance != this) {
            Engine::Destroy(gameObject());
            return;
        }
        instance = static_cast<T*>(this);
        Engine::DontDestroyOnLoad(gameObject());
    }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

private:
    static inline T* instance = nullptr;
};

}  // namespace Zelto::Common
