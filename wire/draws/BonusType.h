#pragma once
// The eight bonus symbols. On the wire and in storage a symbol travels by its name.
#include <array>
#include <optional>
#include <string>
#include <string_view>

enum class BonusType { Paw = 0, Tree = 1, Car = 2, Bear = 3, Crown = 4, Star = 5, Dolphin = 6, Plane = 7 };

namespace BonusTypes {

inline constexpr int Count = 8;
inline constexpr std::array<std::string_view, Count> Names = {"Paw",   "Tree", "Car",     "Bear",
                                                              "Crown", "Star", "Dolphin", "Plane"};

// The member's name; "" for a value outside the eight.
inline std::string Name(BonusType t) {
    int i = static_cast<int>(t);
    return i >= 0 && i < Count ? std::string(Names[i]) : std::string();
}

// Exact, case-sensitive match of one of the eight names; nothing for any other text.
inline std::optional<BonusType> TryParse(std::string_view name) {
    for (int i = 0; i < Count; ++i)
        if (Names[i] == name) return static_cast<BonusType>(i);
    return std::nullopt;
}

// As the game reads names: any other text reads as Paw.
inline BonusType FromString(std::string_view name) { return TryParse(name).value_or(BonusType::Paw); }

}  // namespace BonusTypes
