/*
 * Reads typed configuration values from the remote-config service and falls back to the caller's
 * default when a read throws. Initialize ties readiness to the module's start-up step, either at
 * once or through a subscription that is removed when it fires or when the adapter is destroyed.
 * The typed getters differ only in the view they hand to read, which does the lookup, the logging
 * and the fallback. Readiness is not checked by the getters.
 */
#include "framework/core/modules/abtesting/ABTestingAdapter.h"

#include "framework/core/modules/abtesting/ABVariants.h"

#include "engine/Debug.h"
#include "engine/Json.h"

#include <exception>

namespace Zelto::Modules::ABTesting {

using Engine::Debug;
namespace rc = Sdk::RemoteConfig;

FirebaseABTestingAdapter::FirebaseABTestingAdapter(std::shared_ptr<rc::IRemoteConfig> remoteConfig)
    : remoteConfig(std::move(remoteConfig)) {}

FirebaseABTestingAdapter::~FirebaseABTestingAdapter() { unsubscribe(); }

void FirebaseABTestingAdapter::unsubscribe() {
    // The step is held weakly, so it may already be gone. Resetting it makes a repeated call do
    // nothing.
    if (auto s = step.lock()) s->Initialized.Remove(stepHandle);
    step.reset();
}

void FirebaseABTestingAdapter::Initialize(const std::shared_ptr<Common::SDKInitializationStep>& moduleStep) {
    // Initializing again withdraws readiness and drops the earlier subscription, so at most one
    // handle is ever held.
    isAdapterReady = false;
    unsubscribe();
    if (!moduleStep) return;
    auto ready = [this] {
        unsubscribe();
        // The flag is set before the event, so a listener that asks IsAdapterReady gets true.
        isAdapterReady = true;
        FireAdapterReady();
    };
    // With a finished step AdapterReady is raised inside this call, so listeners have to be added
    // before Initialize.
    if (moduleStep->IsInitialized()) {
        ready();
        return;
    }
    step = moduleStep;
    stepHandle = moduleStep->Initialized.Add(ready);
}

template <class T, class View>
T FirebaseABTestingAdapter::read(const char* type, const char* notFound, const std::string& key, T defaultValue,
                                 View view) {
    // Both the lookup and the conversion in view are inside the try, so a missing key and an
    // unreadable value end the same way. For example, GetInt with default 3 on a value that
    // LongValue rejects logs a warning and returns 3.
    try {
        return view(remoteConfig->GetValue(key));
    } catch (const rc::ValueError& e) {
        Debug::LogWarning(std::string("[Firebase AB Testing Adapter] ") + type + " \"" + key + "\"" + notFound +
                          e.what() + "\n" + rc::ValueError::Source() + "\n" + e.StackTrace());
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("[Firebase AB Testing Adapter] ") + type + " \"" + key + "\"" + notFound +
                          e.what() + "\n" + rc::ValueError::Source() + "\n");
    }
    return defaultValue;
}

namespace {
constexpr const char* kUnreadable = " is not found or can not be parsed. Exception: ";
}

int32_t FirebaseABTestingAdapter::GetInt(const std::string& key, int32_t defaultValue) {
    return read("int", kUnreadable, key, defaultValue,
                [](const rc::ConfigValue& v) { return LowInt32(v.LongValue()); });
}

float FirebaseABTestingAdapter::GetFloat(const std::string& key, float defaultValue) {
    return read("float", kUnreadable, key, defaultValue,
                [](const rc::ConfigValue& v) { return ToFloat32(v.DoubleValue()); });
}

bool FirebaseABTestingAdapter::GetBool(const std::string& key, bool defaultValue) {
    return read("bool", kUnreadable, key, defaultValue, [](const rc::ConfigValue& v) { return v.BooleanValue(); });
}

std::string FirebaseABTestingAdapter::GetString(const std::string& key, const std::string& defaultValue) {
    return read("string", " is not found. Exception: ", key, defaultValue,
                [](const rc::ConfigValue& v) { return v.StringValue(); });
}

int64_t FirebaseABTestingAdapter::GetLong(const std::string& key, int64_t defaultValue) {
    return read("long", kUnreadable, key, defaultValue, [](const rc::ConfigValue& v) { return v.LongValue(); });
}

std::string FirebaseABTestingAdapter::GetKeysJSON() {
    Engine::Json::Value fetched = Engine::Json::Value::object(), defaults = Engine::Json::Value::object();
    for (const auto& key : remoteConfig->Keys()) {
        // Only values whose source is DefaultValue go under "default"; all others count as
        // fetched. A value without data is listed as an empty text, so its key still shows.
        rc::ConfigValue v = remoteConfig->GetValue(key);
        (v.Source == rc::ValueSource::DefaultValue ? defaults : fetched)[key] = v.Data.value_or("");
    }
    Engine::Json::Value all = Engine::Json::Value::object();
    all["fetched"] = std::move(fetched);
    all["default"] = std::move(defaults);
    // Invalid UTF-8 in a value is replaced in the output; the strict handler would throw instead.
    return all.dump(2, ' ', false, Engine::Json::Value::error_handler_t::replace);
}

std::shared_ptr<ABTestingAdapter> MakeABTestingAdapter(const std::string& name) {
    // Each call makes a new adapter with its own readiness and subscription.
    if (name == "FirebaseABTestingAdapter") return std::make_shared<FirebaseABTestingAdapter>();
    if (name == "EngineRemoteSettingsAdapter") return std::make_shared<EngineRemoteSettingsAdapter>();
    return nullptr;
}

}  // namespace Zelto::Modules::ABTesting
