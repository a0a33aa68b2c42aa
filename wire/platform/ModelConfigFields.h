/*
 * Lets code walk the weights of a ModelConfig in a loop instead of naming every member. One
 * constant table ties a text name to a member pointer for reading and to a setter for writing, and
 * both are applied to whichever ModelConfig the caller holds. The table holds no weights itself,
 * so one copy serves every configuration.
 */
#pragma once
// The weights of a model configuration by name, in wire order: the intercept, then one weight per
// feature ("UnusedWeight" is the reserved one).
#include "wire/platform/Oskel_types.h"

#include <array>
#include <string_view>

namespace ZeltoExternals::Oskel {

// Given a configuration c and an entry f, c.*f.value reads the weight and (c.*f.set)(x) stores
// one.
struct ModelConfigField {
    // Views a string literal, so it stays valid for the whole run; an entry built from a temporary
    // string would dangle.
    std::string_view name;
    double ModelConfig::*value;
    // Preferred to writing through value: for an optional field, a Thrift setter also marks the
    // field as present, and a plain assignment would leave that mark unset.
    void (ModelConfig::*set)(double);
};

// Returns a reference to a single table built on the first call, which C++ makes thread-safe for a
// local static. Callers may keep the reference or pointers into it until the program exits.
// Position carries meaning: entry 0 is the intercept, so a loop over the feature weights alone
// runs from 1 to 31.
inline const std::array<ModelConfigField, 32>& ModelConfigFields() {
    // The size must match the number of entries here and in the return type. One entry too many
    // does not compile, but one too few compiles and leaves a last entry with an empty name and
    // null member pointers. The compiler also does not check that the three parts of an entry
    // belong together, so a name paired with another weight's member would go unnoticed. Entries
    // follow wire order rather than grouping by meaning, which is why H1_CompletedLevels stands
    // last, at index 31, away from its H1_24 and D1 counterparts at 18 and 19.
    static const std::array<ModelConfigField, 32> fields = {{
        ModelConfigField{"intercept", &ModelConfig::intercept, &ModelConfig::__set_intercept},
        ModelConfigField{"ScoreUpto", &ModelConfig::ScoreUpto, &ModelConfig::__set_ScoreUpto},
        ModelConfigField{"LevelsAttemptedUpto", &ModelConfig::LevelsAttemptedUpto,
                         &ModelConfig::__set_LevelsAttemptedUpto},
        ModelConfigField{"LevelsFailedUpto", &ModelConfig::LevelsFailedUpto, &ModelConfig::__set_LevelsFailedUpto},
        ModelConfigField{"LevelsCompletedUpto", &ModelConfig::LevelsCompletedUpto,
                         &ModelConfig::__set_LevelsCompletedUpto},
        ModelConfigField{"LevelsReachedUpto", &ModelConfig::LevelsReachedUpto, &ModelConfig::__set_LevelsReachedUpto},
        ModelConfigField{"InterstitialCountUpto", &ModelConfig::InterstitialCountUpto,
                         &ModelConfig::__set_InterstitialCountUpto},
        ModelConfigField{"RewardedCountUpto", &ModelConfig::RewardedCountUpto, &ModelConfig::__set_RewardedCountUpto},
        ModelConfigField{"LevelTimeDifferenceUpto", &ModelConfig::LevelTimeDifferenceUpto,
                         &ModelConfig::__set_LevelTimeDifferenceUpto},
        ModelConfigField{"LevelDurationUpto", &ModelConfig::LevelDurationUpto, &ModelConfig::__set_LevelDurationUpto},
        ModelConfigField{"AvgLevelDurationUpto", &ModelConfig::AvgLevelDurationUpto,
                         &ModelConfig::__set_AvgLevelDurationUpto},
        ModelConfigField{"AvgDailyLevelsUpto", &ModelConfig::AvgDailyLevelsUpto,
                         &ModelConfig::__set_AvgDailyLevelsUpto},
        ModelConfigField{"H1_Playtime", &ModelConfig::H1_Playtime, &ModelConfig::__set_H1_Playtime},
        ModelConfigField{"H1_24_Playtime", &ModelConfig::H1_24_Playtime, &ModelConfig::__set_H1_24_Playtime},
        ModelConfigField{"D1_Playtime", &ModelConfig::D1_Playtime, &ModelConfig::__set_D1_Playtime},
        ModelConfigField{"H1_GamePlays", &ModelConfig::H1_GamePlays, &ModelConfig::__set_H1_GamePlays},
        ModelConfigField{"H1_24_GamePlays", &ModelConfig::H1_24_GamePlays, &ModelConfig::__set_H1_24_GamePlays},
        ModelConfigField{"D1_GamePlays", &ModelConfig::D1_GamePlays, &ModelConfig::__set_D1_GamePlays},
        ModelConfigField{"H1_24_CompletedLevels", &ModelConfig::H1_24_CompletedLevels,
                         &ModelConfig::__set_H1_24_CompletedLevels},
        ModelConfigField{"D1_CompletedLevels", &ModelConfig::D1_CompletedLevels,
                         &ModelConfig::__set_D1_CompletedLevels},
        ModelConfigField{"InterstitialRevenueUpto", &ModelConfig::InterstitialRevenueUpto,
                         &ModelConfig::__set_InterstitialRevenueUpto},
        ModelConfigField{"RewardedRevenueUpto", &ModelConfig::RewardedRevenueUpto,
                         &ModelConfig::__set_RewardedRevenueUpto},
        ModelConfigField{"TotalRevenueUpto", &ModelConfig::TotalRevenueUpto, &ModelConfig::__set_TotalRevenueUpto},
        ModelConfigField{"LevelsUnknownUpto", &ModelConfig::LevelsUnknownUpto, &ModelConfig::__set_LevelsUnknownUpto},
        ModelConfigField{"LevelsChurnedUpto", &ModelConfig::LevelsChurnedUpto, &ModelConfig::__set_LevelsChurnedUpto},
        ModelConfigField{"BannerRevenueUpto", &ModelConfig::BannerRevenueUpto, &ModelConfig::__set_BannerRevenueUpto},
        ModelConfigField{"UnusedWeight", &ModelConfig::UnusedWeight, &ModelConfig::__set_UnusedWeight},
        ModelConfigField{"PadChurnMax", &ModelConfig::PadChurnMax, &ModelConfig::__set_PadChurnMax},
        ModelConfigField{"PadChurnMin", &ModelConfig::PadChurnMin, &ModelConfig::__set_PadChurnMin},
        ModelConfigField{"PadChurnNoReturnMax", &ModelConfig::PadChurnNoReturnMax,
                         &ModelConfig::__set_PadChurnNoReturnMax},
        ModelConfigField{"PadChurnNoReturnMin", &ModelConfig::PadChurnNoReturnMin,
                         &ModelConfig::__set_PadChurnNoReturnMin},
        ModelConfigField{"H1_CompletedLevels", &ModelConfig::H1_CompletedLevels,
                         &ModelConfig::__set_H1_CompletedLevels},
    }};
    return fields;
}

}  // namespace ZeltoExternals::Oskel
