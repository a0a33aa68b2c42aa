#pragma once
#include <memory>
#include <mutex>

namespace Sdk {

// The process-wide instance of one outside service: a Local implementation made on first use until
// Set replaces it (a test's scripted instance, another implementation). Thread-safe.
template <class Interface, class Local>
class DefaultService {
public:
    static std::shared_ptr<Interface> Get() {
        std::lock_guard lock(mu());
        if (!slot()) slot() = std::make_shared<Local>();
        return slot();
    }
    static void Set(std::shared_ptr<Interface> service) {
        std::lock_guard lock(mu());
        slot() = std::move(service);
    }

private:
    static std::mutex& mu() {
        static std::mutex m;
        return m;
    }
    static std::shared_ptr<Interface>& slot() {
        static std::shared_ptr<Interface> s;
        return s;
    }
};

}  // namespace Sdk
