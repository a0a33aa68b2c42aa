#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace Zelto::Modules::ABTesting {

// The format error of a ZeltoConfigValue view.
class ConfigValueFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One value of an ML override set: its text (none for a JSON null) and three views read in the
// invariant culture. A view of text it cannot read throws ConfigValueFormatError.
struct ZeltoConfigValue {
    std::optional<std::string> stringValue;

    // 1, true, t, yes, y, on / 0, false, f, no, n, off and the empty text (any case); no text is
    // false. Any other text: "ConfigValue '<text>' is not a boolean value".
    bool BooleanValue() const;
    int64_t LongValue() const;        // no text gives 0
    double DoubleValue() const;       // no text gives 0; ',' may separate digit groups
    const std::string& Text() const;  // the text, "" for none
};

}  // namespace Zelto::Modules::ABTesting
