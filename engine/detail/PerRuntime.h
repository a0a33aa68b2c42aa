#pragma once
// One engine facility object per runtime (the physics world, the drawing service): made on first
// use with a hook of the current runtime that owns it, so it ends when that runtime ends.
#include "engine/Runtime.h"

#include <memory>

namespace Engine::detail {

template <class T>
class PerRuntime {
public:
    // The object of the current runtime; made, with onHook(object) run in the given phase, if none.
    template <class Hook>
    static std::shared_ptr<T> Get(HookPhase phase, Hook onHook) {
        if (auto s = Existing()) return s;
        auto& rt = Runtime::Current();
        auto s = std::make_shared<T>();
        rt.AddHook(phase, [s, onHook] { onHook(*s); });
        current = s;
        owner = &rt;
        return s;
    }
    // The object of the current runtime, or null.
    static std::shared_ptr<T> Existing() {
        if (!Runtime::HasCurrent()) return nullptr;
        auto s = current.lock();
        return s && owner == &Runtime::Current() ? s : nullptr;
    }

private:
    static inline std::weak_ptr<T> current;
    static inline const Runtime* owner = nullptr;
};

}  // namespace Engine::detail
