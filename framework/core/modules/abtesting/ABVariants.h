#pragma once
#include "engine/Json.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Zelto::Modules::ABTesting {

// Narrowings of the module's reads: the low 32 bits of a 64-bit integer; a double as float32
// (beyond the float range: an infinity); a fraction rounded up to an integer (saturating at the
// type's bounds, NaN gives 0).
inline int32_t LowInt32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
inline float ToFloat32(double v) {
    if (v > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (v < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}
template <class Int>
Int CeilTo(double v) {
    if (std::isnan(v)) return 0;
    double c = std::ceil(v);
    if (c <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (c >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(c);
}

// A declared remote-config key with its default value. The five conversions of the default value
// are the record's contract (slot order); the base gives "", 0, false, 0, 0.
struct ABVariantObject {
    int32_t variantID = 0;   // informational
    std::string variantKey;  // the remote-config key

    virtual ~ABVariantObject() = default;
    virtual std::string ToStringVariant() const { return ""; }
    virtual int32_t ToIntVariant() const { return 0; }
    virtual bool ToBooleanVariant() const { return false; }
    virtual float ToFloatVariant() const { return 0; }
    virtual int64_t ToLongVariant() const { return 0; }
};

// "True"/"False"; true 1 and false -1 (not 0) as numbers.
struct ABVariantBool : ABVariantObject {
    bool defaultValue = false;
    std::string ToStringVariant() const override { return defaultValue ? "True" : "False"; }
    int32_t ToIntVariant() const override { return defaultValue ? 1 : -1; }
    bool ToBooleanVariant() const override { return defaultValue; }
    float ToFloatVariant() const override { return defaultValue ? 1.0f : -1.0f; }
    int64_t ToLongVariant() const override { return defaultValue ? 1 : -1; }
};

struct ABVariantInt : ABVariantObject {
    int32_t defaultValue = 0;
    std::string ToStringVariant() const override { return std::to_string(defaultValue); }
    int32_t ToIntVariant() const override { return defaultValue; }
    bool ToBooleanVariant() const override { return defaultValue > 0; }
    float ToFloatVariant() const override { return static_cast<float>(defaultValue); }
    int64_t ToLongVariant() const override { return defaultValue; }
};

struct ABVariantLong : ABVariantObject {
    int64_t defaultValue = 0;
    std::string ToStringVariant() const override { return std::to_string(defaultValue); }
    int32_t ToIntVariant() const override { return LowInt32(defaultValue); }
    bool ToBooleanVariant() const override { return defaultValue > 0; }
    float ToFloatVariant() const override { return static_cast<float>(defaultValue); }
    int64_t ToLongVariant() const override { return defaultValue; }
};

// Text in the invariant fixed-point form; integers rounded up.
struct ABVariantFloat : ABVariantObject {
    float defaultValue = 0;
    std::string ToStringVariant() const override;
    int32_t ToIntVariant() const override { return CeilTo<int32_t>(defaultValue); }
    bool ToBooleanVariant() const override { return defaultValue > 0; }
    float ToFloatVariant() const override { return defaultValue; }
    int64_t ToLongVariant() const override { return CeilTo<int64_t>(defaultValue); }
};

// Parsed in the invariant culture; a text that does not parse gives 0 or false.
struct ABVariantString : ABVariantObject {
    std::string defaultValue;
    std::string ToStringVariant() const override { return defaultValue; }
    int32_t ToIntVariant() const override;
    bool ToBooleanVariant() const override;  // "true" or "false", any case, white space around
    float ToFloatVariant() const override;
    int64_t ToLongVariant() const override;
};

// The kinds of declared variant, as the export records name them.
enum class ABVariantType { Bool = 0, Integer = 1, String = 2, Float = 3, Long = 4 };

// One declared variant for export: its id and key, its kind and its default as text in the
// invariant culture ("True"/"False", decimal, the float's general format, the text itself).
struct ABVariantObjectWrapper {
    ABVariantObject _variant;
    ABVariantType _variantType = ABVariantType::Bool;
    std::string _defaultValue;

    static ABVariantObjectWrapper Of(const ABVariantBool& v);
    static ABVariantObjectWrapper Of(const ABVariantInt& v);
    static ABVariantObjectWrapper Of(const ABVariantLong& v);
    static ABVariantObjectWrapper Of(const ABVariantFloat& v);
    static ABVariantObjectWrapper Of(const ABVariantString& v);
};

// Every exported variant of a settings asset.
struct AllVariantsJsonWrapper {
    std::vector<ABVariantObjectWrapper> _allVariants;
};

JSON_RECORD(ABVariantObject, variantID, variantKey)
JSON_RECORD(ABVariantObjectWrapper, _variant, _variantType, _defaultValue)
JSON_RECORD(AllVariantsJsonWrapper, _allVariants)
JSON_RECORD(ABVariantBool, variantID, variantKey, defaultValue)
JSON_RECORD(ABVariantInt, variantID, variantKey, defaultValue)
JSON_RECORD(ABVariantLong, variantID, variantKey, defaultValue)
JSON_RECORD(ABVariantFloat, variantID, variantKey, defaultValue)
JSON_RECORD(ABVariantString, variantID, variantKey, defaultValue)

}  // namespace Zelto::Modules::ABTesting
