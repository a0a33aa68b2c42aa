#include "framework/core/modules/abtesting/ABVariants.h"

#include "framework/core/ZeltoExtensions.h"

#include "sdk/remoteconfig/RemoteConfig.h"

#include <algorithm>
#include <cctype>

namespace Zelto::Modules::ABTesting {

namespace rc = Sdk::RemoteConfig;

std::string ABVariantFloat::ToStringVariant() const {
    return Common::ZeltoExtensions::ToInvariantFixedPointString(defaultValue);
}

int32_t ABVariantString::ToIntVariant() const {
    auto v = rc::ParseLong(defaultValue);
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) return 0;
    return static_cast<int32_t>(*v);
}

bool ABVariantString::ToBooleanVariant() const {
    std::string t = defaultValue;
    auto space = [](unsigned char c) { return std::isspace(c) != 0 || c == 0; };
    t.erase(t.begin(), std::find_if_not(t.begin(), t.end(), space));
    t.erase(std::find_if_not(t.rbegin(), t.rend(), space).base(), t.end());
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t == "true";
}

float ABVariantString::ToFloatVariant() const {
    auto v = rc::ParseDouble(defaultValue);
    return v ? ToFloat32(*v) : 0.0f;
}

int64_t ABVariantString::ToLongVariant() const { return rc::ParseLong(defaultValue).value_or(0); }

}  // namespace Zelto::Modules::ABTesting
