/*
 * Implements the object tree: activation, placement, lookup, reparenting and destruction. Each
 * GameObject in the tree is owned by its parent's children list or by a scene's roots, while
 * parentObj is a plain back pointer, so moving an object means moving its owning pointer between
 * lists. Transforms keep only local values and work out world values by walking up the parents.
 * Component and liveness changes are passed to the detail functions, whose callbacks may change
 * the tree, so the order of steps here matters.
 */
#include "engine/Debug.h"
#include "engine/Runtime.h"
#include "engine/detail/RuntimeAccess.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
Vector3 rotateZ(Vector3 v, float degrees) {
    // Skips the trigonometry, so unrotated points pick up no rounding error.
    if (degrees == 0) return v;
    float r = degrees * Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// ---- Component ----

Component::~Component() { *alive = false; }

Transform* Component::transform() const { return owner ? owner->transform() : nullptr; }
// Needs an attached component, since owner is dereferenced; transform() returns null before
// attachment instead.
const std::string& Component::name() const { return owner->name(); }

bool Component::isActiveAndEnabled() const {
    return enabledFlag && owner && owner->activeInHierarchy() && awoken && !destroyCalled;
}

void Component::SetEnabled(bool on) {
    if (enabledFlag == on) return;
    enabledFlag = on;
    if (owner) detail::LivenessChanged(this);
    // The flag is already stored, so for an inactive object nothing more is needed here:
    // refreshActive visits the component when the object becomes active.
    if (!owner || !owner->activeInHierarchy() || !awoken || inBuild || destroyCalled) return;
    if (on) detail::Activate(this);
    else detail::Deactivate(this);
}

// ---- Transform ----

Vector3 Transform::position() const {
    auto* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}
void Transform::SetPosition(Vector3 world) {
    auto* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}
// Adds up the z angles along the parent chain without wrapping, so 270 under 180 gives 450.
float Transform::rotationZ() const {
    auto* p = parent();
    return localEulerAngles.z + (p ? p->rotationZ() : 0.0f);
}
void Transform::SetRotationZ(float world) {
    auto* p = parent();
    localEulerAngles.z = world - (p ? p->rotationZ() : 0.0f);
}
// Multiplies scales axis by axis and ignores rotation, so under a rotated, unevenly scaled
// hierarchy it is no full description of the shape; TransformPoint applies each step properly.
Vector3 Transform::lossyScale() const {
    auto* p = parent();
    Vector3 s = localScale;
    if (p) {
        auto ps = p->lossyScale();
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}
// Scale, then rotate, then move, then repeat in the parent. Local (1, 0) with scale 2, rotation 90
// and position (10, 0) becomes (2, 0), (0, 2) and finally (10, 2).
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    Vector3 inParent = rotateZ(scaled, localEulerAngles.z) + localPosition;
    auto* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    auto* p = parent();
    // Undoes the outermost parent first, then this transform's own steps in reverse: (10, 2) from
    // the example in TransformPoint goes to (0, 2), (2, 0) and back to (1, 0).
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vector3 v = rotateZ(inParent - localPosition, -localEulerAngles.z);
    // A zero scale has no inverse; that axis yields 0 rather than infinity or NaN.
    auto safe = [](float a, float s) { return s == 0 ? 0.0f : a / s; };
    return {safe(v.x, localScale.x), safe(v.y, localScale.y), safe(v.z, localScale.z)};
}
Transform* Transform::parent() const {
    auto* p = gameObject()->parent();
    return p ? p->transform() : nullptr;
}
int Transform::childCount() const { return gameObject()->childCount(); }
Transform* Transform::GetChild(int i) const {
    auto* c = gameObject()->GetChild(i);
    return c ? c->transform() : nullptr;
}
Transform* Transform::Find(std::string_view path) const {
    auto* g = gameObject()->FindPath(path);
    return g ? g->transform() : nullptr;
}
void Transform::SetParent(Transform* p, bool stays) { gameObject()->SetParent(p ? p->gameObject() : nullptr, stays); }
int Transform::GetSiblingIndex() const { return gameObject()->GetSiblingIndex(); }
void Transform::SetSiblingIndex(int i) { gameObject()->SetSiblingIndex(i); }
void Transform::SetAsFirstSibling() { gameObject()->SetSiblingIndex(0); }
// SetSiblingIndex clamps the huge index to the last place.
void Transform::SetAsLastSibling() { gameObject()->SetSiblingIndex(INT32_MAX); }

// ---- GameObject ----

GameObject::~GameObject() {
    *alive = false;
    // Children go first, while this object's components still exist.
    children.clear();
    components.clear();
}

// Returns a non-owning pointer; the list it was added to owns the object. It has no transform yet,
// so installTransform must follow before SetParent or other code that uses transformComp.
GameObject* GameObject::createBare(std::string name, GameObject* parent) {
    auto* go = new GameObject(std::move(name));
    if (parent) {
        go->parentObj = parent;
        go->ownerScene = parent->ownerScene;
        go->activeInHierarchyFlag = parent->activeInHierarchyFlag;
        parent->children.emplace_back(go);
    } else {
        Scene& scene = detail::ActiveScene();
        go->ownerScene = &scene;
        scene.roots.emplace_back(go);
    }
    return go;
}

void GameObject::installTransform(Transform* t, uint8_t framePasses) {
    // Set before attach, so transform() already works when detail::Attach receives the component.
    transformComp = t;
    attach(t, framePasses);
}

// Takes ownership of c. The owner link and the list entry are in place before detail::Attach is
// told.
void GameObject::attach(Component* c, uint8_t framePasses) {
    c->owner = this;
    c->framePasses = framePasses;
    components.emplace_back(c);
    detail::Attach(c);
}

GameObject* GameObject::GetChild(int i) const { return i >= 0 && i < childCount() ? children[i].get() : nullptr; }

// Looks at direct children only and returns the first match in sibling order. Inactive children
// count, those pending destruction don't.
GameObject* GameObject::FindChild(std::string_view n) const {
    for (auto& c : children)
        if (c->objName == n && !c->destroyPending) return c.get();
    return nullptr;
}

GameObject* GameObject::FindPath(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        auto seg = path.substr(0, slash);
        // Empty segments keep the current object, so "a//b" equals "a/b" and an empty path returns
        // this object.
        cur = seg.empty() ? cur : cur->FindChild(seg);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const { return parentObj ? parentObj->Path() + "/" + objName : objName; }

namespace {
GameObject* findActive(GameObject* go, std::string_view name) {
    // An inactive object ends the search of its whole branch, as nothing below it can be active in
    // the hierarchy.
    if (!go->activeInHierarchy() || go->IsDestroyed()) return nullptr;
    if (go->name() == name) return go;
    for (int i = 0; i < go->childCount(); ++i)
        if (auto* f = findActive(go->GetChild(i), name)) return f;
    return nullptr;
}
}  // namespace

// Searches the active scene before the kept one. With a slash, the first segment must name a root;
// if that root has no active match, later roots of the same name are still tried.
GameObject* GameObject::Find(std::string_view what) {
    for (Scene* s : {&detail::ActiveScene(), &detail::KeptScene()}) {
        for (auto& root : s->roots) {
            if (what.find('/') != std::string_view::npos) {
                auto slash = what.find('/');
                if (root->objName != what.substr(0, slash)) continue;
                auto* g = root->FindPath(what.substr(slash + 1));
                if (g && g->activeInHierarchy()) return g;
            } else if (auto* g = findActive(root.get(), what)) {
                return g;
            }
        }
    }
    return nullptr;
}

void GameObject::SetActive(bool a) {
    if (activeSelfFlag == a) return;
    activeSelfFlag = a;
    refreshActive(parentObj ? parentObj->activeInHierarchyFlag : true);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelfFlag;
    // The children's state depends on this flag, so when it is unchanged the whole subtree can be
    // left alone.
    if (now == activeInHierarchyFlag) return;
    activeInHierarchyFlag = now;
    detail::LivenessChanged(this);
    // The copied token outlives this object and reads false once the destructor has run; members
    // may be touched after a callback only while it is true.
    auto token = alive;
    // Indexing with a fresh size check copes with callbacks that add components and reallocate the
    // vector.
    for (size_t i = 0; i < components.size() && *token; ++i) {
        Component* c = components[i].get();
        if (c->destroyCalled) continue;
        if (now) detail::Activate(c);
        else detail::Deactivate(c);
        if (!*token) return;                       // a callback destroyed us
        if (activeInHierarchyFlag != now) return;  // a callback toggled us again: it has handled the rest
    }
    // Callbacks may destroy or move children, so a snapshot of references is walked, and a child
    // is refreshed only if it still exists and still belongs here.
    std::vector<Ref<GameObject>> kids;
    kids.reserve(children.size());
    for (auto& ch : children) kids.emplace_back(ch.get());
    for (auto& k : kids)
        if (auto* g = k.get(); g && *token && g->parentObj == this) g->refreshActive(activeInHierarchyFlag);
}

void GameObject::SetParent(GameObject* newParent, bool stays) {
    if (newParent == parentObj) return;
    // Walks up from the new parent; a cycle would make the subtree own itself and the recursive
    // parent walks endless.
    for (auto* p = newParent; p; p = p->parentObj)
        if (p == this) {
            Debug::LogError("SetParent: an object cannot become its own descendant");
            return;
        }
    // World position and rotation must be read before relinking, because they are computed through
    // the old parents. Scale is not preserved: localScale stays as it is.
    Vector3 world = transformComp->position();
    float worldRot = transformComp->rotationZ();
    GameObject* oldParent = parentObj;
    auto& from = parentObj ? parentObj->children : ownerScene->roots;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    // Ownership is moved out before the erase; erasing a pointer that still owned this object
    // would delete it.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    parentObj = newParent;
    // Without a new parent the object becomes a root of the scene it is already in, so a kept
    // object stays kept.
    Scene* scene = newParent ? newParent->ownerScene : ownerScene;
    (newParent ? newParent->children : scene->roots).push_back(std::move(self));
    setSceneRecursive(scene);
    if (stays) {
        transformComp->SetPosition(world);
        transformComp->SetRotationZ(worldRot);
    }
    // Runs after links, scene and pose are settled, so activation callbacks see the object in its
    // new place.
    refreshActive(newParent ? newParent->activeInHierarchyFlag : true);
    for (auto& c : components)
        if (c->awoken) c->OnTransformParentChanged();
    for (auto* p : {oldParent, newParent})
        if (p)
            for (auto& c : p->components)
                if (c->awoken) c->OnTransformChildrenChanged();
}

void GameObject::setSceneRecursive(Scene* s) {
    ownerScene = s;
    for (auto& c : children) c->setSceneRecursive(s);
}

int GameObject::GetSiblingIndex() const {
    auto& list = parentObj ? parentObj->children : ownerScene->roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parentObj ? parentObj->children : ownerScene->roots;
    int cur = GetSiblingIndex();
    // Also ensures the list is not empty, which keeps the upper bound of the clamp at 0 or more.
    if (cur < 0) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == cur) return;
    auto self = std::move(list[cur]);
    list.erase(list.begin() + cur);
    // The index counts after removal: moving A to 1 in [A, B, C] leaves [B, C], then gives [B, A,
    // C].
    list.insert(list.begin() + index, std::move(self));
    if (parentObj)
        for (auto& c : parentObj->components)
            if (c->awoken) c->OnTransformChildrenChanged();
}

// ---- free functions ----

void Destroy(GameObject* obj) {
    if (!obj || obj->destroyPending) return;
    // Marks the whole subtree at once, so FindChild and findActive skip it before it is deleted.
    // Only the top object is queued, as it owns the rest.
    std::function<void(GameObject*)> mark = [&](GameObject* g) {
        g->destroyPending = true;
        detail::LivenessChanged(g);
        for (auto& c : g->children) mark(c.get());
    };
    mark(obj);
    detail::DestroyAtEndOfFrame(obj);
}

void Destroy(Component* comp) {
    if (!comp || comp->destroyPending) return;
    // Refused because the object keeps a raw transformComp pointer that its other methods use
    // unchecked.
    if (comp == comp->gameObject()->transform()) {
        Debug::LogError("Destroy: a transform cannot be destroyed alone");
        return;
    }
    comp->destroyPending = true;
    detail::LivenessChanged(comp);
    detail::DestroyAtEndOfFrame(comp);
}

// Does not look at destroyPending, so an object already queued by Destroy is passed on too.
void DestroyImmediate(GameObject* obj) {
    if (obj) detail::DestroyNow(obj);
}
void DestroyImmediate(Component* comp) {
    if (comp) detail::DestroyNow(comp);
}

void DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    if (obj->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects");
        return;
    }
    Scene& keep = detail::KeptScene();
    if (obj->scene() == &keep) return;
    auto& from = detail::ActiveScene().roots;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == obj; });
    if (it == from.end()) return;
    // Only the owning pointer changes lists; the object stays at the same address, and no
    // activation callback is triggered here.
    keep.roots.push_back(std::move(*it));
    from.erase(it);
    obj->setSceneRecursive(&keep);
}

GameObject* Instantiate(const Prefab& prefab, GameObject* parent) {
    if (!prefab) return nullptr;
    GameObject* root = nullptr;
    // The prefab's result comes back through the captured root, which stays null if the prefab
    // returns null.
    Runtime::Current().Build([&] { root = prefab(parent); });
    return root;
}

}  // namespace Engine
