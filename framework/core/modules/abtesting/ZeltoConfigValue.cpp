/*
 * Reads the stored text of an override value as a typed value, treating absent text as the type's
 * zero and unreadable text as an exception.
 */
#include "framework/core/modules/abtesting/ZeltoConfigValue.h"

#include "sdk/remoteconfig/RemoteConfig.h"

namespace Zelto::Modules::ABTesting {

namespace rc = Sdk::RemoteConfig;

namespace {
template <class T>
T view(const std::optional<std::string>& text, std::optional<T> (*parse)(std::string_view, std::string*)) {
    if (!text) return T{};
    std::string why;
    // Tests the optional, not the value in it, so a parsed false or 0 is returned and does not
    // throw.
    if (auto v = parse(*text, &why)) return *v;
    throw ConfigValueFormatError(why);
}
}  // namespace

bool ZeltoConfigValue::BooleanValue() const { return view<bool>(stringValue, rc::ParseBoolean); }
int64_t ZeltoConfigValue::LongValue() const { return view<int64_t>(stringValue, rc::ParseLong); }
double ZeltoConfigValue::DoubleValue() const { return view<double>(stringValue, rc::ParseDouble); }

const std::string& ZeltoConfigValue::Text() const {
    static const std::string none;
    return stringValue ? *stringValue : none;
}

}  // namespace Zelto::Modules::ABTesting
