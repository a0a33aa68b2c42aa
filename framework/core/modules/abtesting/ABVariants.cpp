/*
 * Converts the declared defaults that need parsing or formatting, and turns typed variants into
 * records for export. A string default is parsed again on every read, and nothing is cached, so a
 * changed default shows at the next call. For export, each Of overload chooses the kind tag and
 * the text form, and wrap fills the record.
 */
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
    // The text "2147483648" fits int64_t but not int32_t, so it gives 0 here, while ABVariantLong
    // would keep the low 32 bits and give -2147483648.
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) return 0;
    return static_cast<int32_t>(*v);
}

bool ABVariantString::ToBooleanVariant() const {
    std::string t = defaultValue;
    // The unsigned char parameter matters: std::isspace is undefined for negative char values. NUL
    // characters are trimmed like white space.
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

namespace {
ABVariantObjectWrapper wrap(const ABVariantObject& v, ABVariantType type, std::string text) {
    ABVariantObjectWrapper w;
    w._variant.variantID = v.variantID;
    w._variant.variantKey = v.variantKey;
    w._variantType = type;
    // The id and key are copied one by one above because _variant is a plain base object; the
    // typed default survives only as this text.
    w._defaultValue = std::move(text);
    return w;
}
}  // namespace

ABVariantObjectWrapper ABVariantObjectWrapper::Of(const ABVariantBool& v) {
    return wrap(v, ABVariantType::Bool, Common::ZeltoExtensions::BoolText(v.defaultValue));
}
ABVariantObjectWrapper ABVariantObjectWrapper::Of(const ABVariantInt& v) {
    return wrap(v, ABVariantType::Integer, std::to_string(v.defaultValue));
}
ABVariantObjectWrapper ABVariantObjectWrapper::Of(const ABVariantLong& v) {
    return wrap(v, ABVariantType::Long, std::to_string(v.defaultValue));
}
ABVariantObjectWrapper ABVariantObjectWrapper::Of(const ABVariantFloat& v) {
    return wrap(v, ABVariantType::Float, Common::ZeltoExtensions::ToInvariantGeneralString(v.defaultValue));
}
ABVariantObjectWrapper ABVariantObjectWrapper::Of(const ABVariantString& v) {
    return wrap(v, ABVariantType::String, v.defaultValue);
}

}  // namespace Zelto::Modules::ABTesting
