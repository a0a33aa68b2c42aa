#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

// Dependency-injection container: maps a type to one shared instance. A later binding of a type
// replaces the earlier one. Main thread only.
//
//   Container c;
//   c.BindSingle<IAdManager, AdManager>();                  // made on the first Resolve
//   c.BindSettings<AdSettings, IAdSettings>(settings);      // as AdSettings and as IAdSettings
//   std::shared_ptr<IAdManager> ads = c.Resolve<IAdManager>();
class Container {
public:
    // I resolves to one Impl, default-constructed on the first Resolve.
    template <class I, class Impl = I>
    void BindSingle() {
        static_assert(std::is_base_of_v<I, Impl> || std::is_same_v<I, Impl>, "Impl must derive from I");
        bind(typeid(I),
             Entry{nullptr, [] { return std::static_pointer_cast<void>(std::shared_ptr<I>(std::make_shared<Impl>())); },
                   0});
    }

    // I resolves to the given instance (unbound when it is null).
    template <class I>
    void BindInstance(std::shared_ptr<I> instance) {
        if (!instance) {
            Unbind<I>();
            return;
        }
        bind(typeid(I), Entry{std::static_pointer_cast<void>(std::move(instance)), nullptr, 0});
    }

    // A settings object bound as itself and as each listed interface; Unbind<T> removes them all.
    template <class T, class... Interfaces>
    void BindSettings(std::shared_ptr<T> settings) {
        static_assert((std::is_base_of_v<Interfaces, T> && ...), "T must derive from every interface");
        Unbind<T>();
        if (!settings) return;
        unsigned group = ++lastGroup;
        bind(typeid(T), Entry{std::static_pointer_cast<void>(settings), nullptr, group, true});
        (bind(typeid(Interfaces),
              Entry{std::static_pointer_cast<void>(std::shared_ptr<Interfaces>(settings)), nullptr, group}),
         ...);
    }

    // Removes T; when T was bound by BindSettings, also the interfaces bound with it.
    template <class T>
    void Unbind() {
        unbind(typeid(T));
    }

    template <class T>
    bool IsBound() const {
        return entries.count(typeid(T)) > 0;
    }

    // The instance bound to T, or nullptr when T is unbound.
    template <class T>
    std::shared_ptr<T> Resolve() {
        return std::static_pointer_cast<T>(resolve(typeid(T)));
    }

    void Clear() { entries.clear(); }

private:
    struct Entry {
        std::shared_ptr<void> instance;  // holds a T* for the entry's own type T
        std::function<std::shared_ptr<void>()> make;
        unsigned group = 0;  // BindSettings group; 0 = none
        bool owner = false;  // the settings type of its group
    };
    void bind(std::type_index type, Entry entry);
    void unbind(std::type_index type);
    std::shared_ptr<void> resolve(std::type_index type);

    std::unordered_map<std::type_index, Entry> entries;
    unsigned lastGroup = 0;
};

}  // namespace Engine
