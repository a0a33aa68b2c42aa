/*
 * Reads flags and numbers from event texts strictly, giving nothing instead of a default when a
 * text does not fit.
 */
#include "framework/measurement/AnalyticsAdaptor.h"

#include "sdk/remoteconfig/RemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace Zelto::Modules::Analytics {

std::optional<bool> ReadFlag(std::string_view text) {
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // Only the text is lowered, not the word, so the words passed in must be lower case.
    auto is = [&](std::string_view word) {
        return text.size() == word.size() && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == b;
               });
    };
    if (is("true")) return true;
    if (is("false")) return false;
    return std::nullopt;
}

std::optional<int32_t> ReadInt32(std::string_view text) {
    auto value = Sdk::RemoteConfig::ParseLong(text);
    // The check is made on the wider value, before narrowing: "2147483648" gives nothing instead
    // of wrapping to a negative number.
    if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*value);
}

std::optional<float> ReadFloat(std::string_view text) {
    auto value = Sdk::RemoteConfig::ParseDouble(text);
    // Tested before the cast, because converting a double beyond the float's range is undefined.
    if (!value || std::abs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*value);
}

}  // namespace Zelto::Modules::Analytics
