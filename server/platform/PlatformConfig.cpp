/*
 * Reads the platform configuration from JSON into its typed form, strictly: an unknown name or a
 * wrong type rejects the whole text. The helpers descend from the configuration through its ML
 * configurations to the model weights, each extending a dotted path. The first problem is thrown
 * as Invalid with that path, and ReadPlatformConfig turns it into a false result with a reason.
 */
#include "server/platform/PlatformConfig.h"

#include "wire/platform/ModelConfigFields.h"

#include "engine/Debug.h"
#include "engine/Json.h"

#include <limits>
#include <stdexcept>

namespace Server::Embedded {
extern const char PlatformConfigJson[];
// The array's bound is not known here, so sizeof cannot give its length and the size has to come
// separately.
extern const unsigned long PlatformConfigJsonSize;
}  // namespace Server::Embedded

namespace Server::Platform {

namespace Oskel = ZeltoExternals::Oskel;
using Engine::Json::Value;

namespace {

// A type of its own lets ReadPlatformConfig catch rejected content while other exceptions, such as
// a failed allocation, pass through.
struct Invalid : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Whole numbers are accepted as well, so a weight may be written as 1 or 1.0.
double number(const Value& v, const std::string& where) {
    if (!v.is_number()) throw Invalid(where + " is not a number");
    return v.get<double>();
}

// The JSON type counts, not just the value: 3 passes, but 3.0 is a floating-point number and is
// refused. The range is tested before the cast, so 2147483648 is refused instead of being cut to
// 32 bits.
int32_t integer(const Value& v, const std::string& where) {
    if (!v.is_number_integer() || v.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
        v.get<int64_t>() > std::numeric_limits<int32_t>::max())
        throw Invalid(where + " is not a 32-bit integer");
    return static_cast<int32_t>(v.get<int64_t>());
}

// Returns its argument by reference, not a copy, so the callers' loops over items() walk a value
// that outlives them.
const Value& object(const Value& v, const std::string& where) {
    if (!v.is_object()) throw Invalid(where + " is not an object");
    return v;
}

// Weights are matched by name against the field table, and the entry's member pointer calls the
// setter, so a new weight needs a table entry and no change here. Weights absent from the JSON
// keep their defaults.
Oskel::ModelConfig model(const Value& v, const std::string& where) {
    Oskel::ModelConfig out;
    for (const auto& [name, weight] : object(v, where).items()) {
        const Oskel::ModelConfigField* field = nullptr;
        for (const auto& f : Oskel::ModelConfigFields())
            if (f.name == name) field = &f;
        if (!field) throw Invalid(where + "." + name + " is not a weight");
        (out.*field->set)(number(weight, where + "." + name));
    }
    return out;
}

// Each name picks its setter and the type its value must have; absent names leave the field unset.
// For a stray weight `x` in the Hardcore model of configuration `a`, the message reads
// "mlConfig.a.Hardcore.x is not a weight".
Oskel::MLConfig mlConfig(const Value& v, const std::string& where) {
    Oskel::MLConfig out;
    for (const auto& [name, item] : object(v, where).items()) {
        const std::string at = where + "." + name;
        if (name == "stdDevLevelDuration") out.__set_stdDevLevelDuration(integer(item, at));
        else if (name == "avgLevelDurationAll") out.__set_avgLevelDurationAll(integer(item, at));
        else if (name == "avgSumLevelTimesAll") out.__set_avgSumLevelTimesAll(integer(item, at));
        else if (name == "avgLevelDurationAllUsersPerLevel")
            out.__set_avgLevelDurationAllUsersPerLevel(integer(item, at));
        else if (name == "intercept") out.__set_intercept(number(item, at));
        else if (name == "featureConstants") {
            // These keys are free, unlike the names around them; only the values are checked to be
            // numbers.
            std::map<std::string, double> constants;
            for (const auto& [key, c] : object(item, at).items()) constants[key] = number(c, at + "." + key);
            out.__set_featureConstants(constants);
        } else if (name == "Hardcore") out.__set_Hardcore(model(item, at));
        else if (name == "HighValue") out.__set_HighValue(model(item, at));
        else if (name == "SerialChurner") out.__set_SerialChurner(model(item, at));
        else if (name == "AdTolerator") out.__set_AdTolerator(model(item, at));
        else if (name == "ChurnReduction") out.__set_ChurnReduction(model(item, at));
        else throw Invalid(at + " is not a field of an ML configuration");
    }
    return out;
}

}  // namespace

bool ReadPlatformConfig(std::string_view json, Oskel::Config& out, std::string& why) {
    // The last argument turns parse exceptions off, so bad syntax comes back as a discarded value,
    // which has to be tested before the root is used.
    Value root = Value::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded()) {
        why = "not JSON";
        return false;
    }
    try {
        // The result is built in a local and moved to `out` at the end, so a rejected text leaves
        // the caller's configuration as it was. An empty object is accepted and gives a default
        // configuration.
        Oskel::Config config;
        for (const auto& [name, item] : object(root, "the configuration").items()) {
            if (name != "mlConfig") throw Invalid(name + " is not a field of the configuration");
            std::map<std::string, Oskel::MLConfig> configs;
            for (const auto& [key, ml] : object(item, "mlConfig").items())
                configs[key] = mlConfig(ml, "mlConfig." + key);
            config.__set_mlConfig(configs);
        }
        out = std::move(config);
        return true;
    } catch (const Invalid& e) {
        why = e.what();
        return false;
    }
}

// A failure is logged and not thrown. Since ReadPlatformConfig does not write to `config` on
// failure, the caller then gets a default configuration.
Oskel::Config ShippedPlatformConfig() {
    Oskel::Config config;
    std::string why;
    if (!ReadPlatformConfig(std::string_view(Embedded::PlatformConfigJson, Embedded::PlatformConfigJsonSize), config,
                            why))
        Engine::Debug::LogError("[ZELTO-PLATFORM] the shipped platform configuration does not read: " + why);
    return config;
}

}  // namespace Server::Platform
