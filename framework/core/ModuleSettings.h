#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Zelto::Common {

class SDKInitializationStep;

// Base of every module settings asset: the start-up step after which the module completes its
// initialization.
class ModuleSettings {
public:
    virtual ~ModuleSettings() = default;
    std::shared_ptr<SDKInitializationStep> _moduleInitializationStep;
    const std::shared_ptr<SDKInitializationStep>& ModuleInitializationStep() const { return _moduleInitializationStep; }
};

// A (module key, context key) pair of the context selector's lists.
struct ModuleContextOption {
    std::string moduleKey;
    std::string contextKey;
    const std::string& ModuleKey() const { return moduleKey; }
    const std::string& ContextKey() const { return contextKey; }
    void SetModuleKey(std::string k) { moduleKey = std::move(k); }
    void SetContextKey(std::string k) { contextKey = std::move(k); }
};

// Settings whose binding depends on the context chosen for their module.
class IContextAwareSettings {
public:
    virtual ~IContextAwareSettings() = default;
    virtual const std::vector<std::string>& GetContextKeys() const = 0;
};

}  // namespace Zelto::Common
