#pragma once
// Objects and components: the scene tree every screen and manager lives in.
#include "engine/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class GameObject;
class Component;
class Transform;
class Scene;
class Runtime;
class Routine;
namespace detail {
struct RuntimeState;
}

// A weak reference to a GameObject or Component that reads null once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* obj) : ptr(obj), token(obj ? obj->AliveToken() : nullptr) {}
    T* get() const { return token && *token ? ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* ptr = nullptr;
    std::shared_ptr<const bool> token;
};

using RoutineHandle = uint64_t;

// Base of every behaviour. Callbacks are called by the runtime in its documented order:
// Awake (when the object first becomes active), OnEnable, Start (the frame after creation,
// before the first Update), Update, LateUpdate, FixedUpdate, OnDisable, OnDestroy.
class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return enabledFlag; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyPending || !*alive; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Routines run on the main thread and stop when this component's object is deactivated or
    // destroyed. A routine runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Calls fn after delay seconds of scaled time (repeating every `rate` s when rate > 0);
    // cancelled by name or all at once; dropped when the component is destroyed.
    void Invoke(const std::string& method, double delay, std::function<void()> fn);
    void InvokeRepeating(const std::string& method, double delay, double rate, std::function<void()> fn);
    void CancelInvoke(const std::string& method);
    void CancelInvoke();
    bool IsInvoking(const std::string& method) const;

    const std::shared_ptr<const bool> AliveToken() const { return alive; }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}

private:
    friend class GameObject;
    friend class Runtime;
    friend struct detail::RuntimeState;
    friend void Destroy(Component*);
    GameObject* owner = nullptr;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // Kept small, so that a small component's own fields share the first cache line, which the
    // frame's passes read.
    uint32_t runtimeIndex = UINT32_MAX;
    bool enabledFlag : 1 = true;
    bool awoken : 1 = false;
    bool enableCalled : 1 = false;  // OnEnable ran and OnDisable has not
    bool started : 1 = false;
    bool startQueued : 1 = false;
    bool destroyPending : 1 = false;
    bool destroyCalled : 1 = false;
    bool inBuild : 1 = false;  // created inside a build scope, awaiting its Awake
    // The per-frame passes whose callback its class overrides (bit 0 FixedUpdate, 1 Update,
    // 2 LateUpdate): the runtime lists it in those only.
    uint8_t framePasses : 3 = 0;
};

// Position, scale and rotation relative to the parent. Rotation is about z (degrees) for 2D.
class Transform : public Component {
public:
    Vector3 localPosition;
    Vector3 localScale{1, 1, 1};
    Vector3 localEulerAngles;

    virtual Vector3 position() const;  // world
    virtual void SetPosition(Vector3 world);
    float rotationZ() const;  // world z rotation in degrees
    void SetRotationZ(float worldDegrees);
    Vector3 lossyScale() const;
    Vector3 TransformPoint(Vector3 local) const;  // local point to world
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;  // "a/b/c" below this transform
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
};

// Builds an object tree (a prefab) under parent and returns its root.
using Prefab = std::function<GameObject*(GameObject* parent)>;

class GameObject {
public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Creates an object under parent (or as a root of the active scene) with a transform of type TT.
    template <class TT = Transform>
    static GameObject* Create(std::string name, GameObject* parent = nullptr) {
        auto* go = createBare(std::move(name), parent);
        go->installTransform(new TT(), framePassesOf<TT>());
        return go;
    }
    // The first active object with this name (or path "root/child") in the loaded scenes.
    static GameObject* Find(std::string_view nameOrPath);

    const std::string& name() const { return objName; }
    void SetName(std::string n) { objName = std::move(n); }
    std::string tag = "Untagged";
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return activeSelfFlag; }
    bool activeInHierarchy() const { return activeInHierarchyFlag; }
    void SetActive(bool active);

    GameObject* parent() const { return parentObj; }
    int childCount() const { return static_cast<int>(children.size()); }
    GameObject* GetChild(int index) const;
    GameObject* FindChild(std::string_view name) const;  // direct child
    GameObject* FindPath(std::string_view path) const;   // "a/b/c" below this object
    std::string Path() const;                            // "root/child/this"
    void SetParent(GameObject* newParent, bool worldPositionStays = false);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    Scene* scene() const { return ownerScene; }

    Transform* transform() const { return transformComp; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        T* c = new T(std::forward<A>(args)...);
        attach(c, framePassesOf<T>());
        return c;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchyFlag) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parentObj)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& AllComponents() const { return components; }

    bool IsDestroyed() const { return destroyPending || !*alive; }
    const std::shared_ptr<const bool> AliveToken() const { return alive; }

private:
    friend class Runtime;
    friend struct detail::RuntimeState;
    friend class Component;
    friend class Transform;
    friend class Scene;
    explicit GameObject(std::string n) : objName(std::move(n)) {}
    static GameObject* createBare(std::string name, GameObject* parent);
    void installTransform(Transform* t, uint8_t framePasses);
    void attach(Component* c, uint8_t framePasses);
    // Component::framePasses of a T. A callback that T declares out of reach here (private or
    // protected) is an override too.
    template <class T>
    static constexpr uint8_t framePassesOf() {
        using Base = void (Component::*)();
        uint8_t passes = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Base>; }) passes |= 1;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Base>; }) passes |= 2;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Base>; }) passes |= 4;
        return passes;
    }
    void refreshActive(bool parentActive);
    void setSceneRecursive(Scene* s);
    friend void DontDestroyOnLoad(GameObject*);
    friend void Destroy(GameObject*);
    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchyFlag) return;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending) out.push_back(t);
        for (auto& ch : children) ch->collect<T>(out, includeInactive);
    }

    std::string objName;
    bool activeSelfFlag = true;
    bool activeInHierarchyFlag = true;
    bool destroyPending = false;
    GameObject* parentObj = nullptr;
    Scene* ownerScene = nullptr;
    Transform* transformComp = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool inc) const {
    return owner->GetComponentInChildren<T>(inc);
}

// Destroys at the end of the frame (OnDisable, then OnDestroy, children included).
void Destroy(GameObject* obj);
void Destroy(Component* comp);
void DestroyImmediate(GameObject* obj);
void DestroyImmediate(Component* comp);
// Keeps a root object across scene loads.
void DontDestroyOnLoad(GameObject* obj);
// Builds a prefab under parent at the origin; Awake of the new components runs once it is built.
GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);

}  // namespace Engine
