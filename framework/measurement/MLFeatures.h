#pragma once
// The 31 numeric features of the player models, computed from the five timelines of the root
// object's ML module and the login answer's ML configuration (through the platform facade). Every
// read computes afresh over the whole timelines, from the dense rows their containers keep of
// them (MLRows.h); nothing else is kept between reads. Float arithmetic, counts as 32-bit
// integers. Main thread only.
#include "framework/measurement/MLData.h"
#include "framework/measurement/MLRows.h"

#include "wire/platform/Oskel_types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Zelto::Common::Classes::ML {

namespace Oskel = ZeltoExternals::Oskel;

enum class HardcodedFeatureKeys : int32_t {
    ScoreUpto = 0,
    LevelsAttemptedUpto = 1,
    LevelsFailedUpto = 2,
    LevelsCompletedUpto = 3,
    LevelsUnknownUpto = 4,
    LevelsChurnedUpto = 5,
    LevelsReachedUpto = 6,
    InterstitialCountUpto = 7,
    RewardedCountUpto = 8,
    LevelTimeDifferenceUpto = 9,
    LevelDurationUpto = 10,
    AvgLevelDurationUpto = 11,
    AvgDailyLevelsUpto = 12,
    H1_Playtime = 13,
    H1_24_Playtime = 14,
    D1_Playtime = 15,
    H1_GamePlays = 16,
    H1_24_GamePlays = 17,
    D1_GamePlays = 18,
    H1_CompletedLevels = 19,
    H1_24_CompletedLevels = 20,
    D1_CompletedLevels = 21,
    BannerRevenueUpto = 22,
    InterstitialRevenueUpto = 23,
    RewardedRevenueUpto = 24,
    reserved = 25,
    TotalRevenueUpto = 26,
    PadChurnMin = 27,
    PadChurnMax = 28,
    PadChurnNoReturnMin = 29,
    PadChurnNoReturnMax = 30,
};
constexpr int32_t FeatureCount = 31;

// The key's name ("ScoreUpto", ...); "" outside 0..30.
const char* Name(HardcodedFeatureKeys key);

// The configuration's weight named like the key (the reserved key: the reserved weight), as float;
// 0 outside 0..30.
float Coefficient(const Oskel::ModelConfig& config, HardcodedFeatureKeys key);

class MLFeaturesMVP {
public:
    static constexpr int64_t MILLISECONDS_IN_ONE_HOUR = 3600000;
    using Entries = std::vector<const CollectionEntry*>;

    // One reading of the timelines: each feature asked of it is computed once, from the timelines
    // and configuration as they are while it lives (they must not change meanwhile: it reads the
    // rows the containers keep). A model evaluation reads all its features through one; a single
    // feature read makes its own.
    class Reading {
    public:
        Reading();
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;
        ~Reading();

        float Value(HardcodedFeatureKeys key);
        // Reads every timeline now, for a reader of all features.
        void ReadAll();
        const Oskel::MLConfig& Configuration() const { return *config; }

        float ProbabilityOfInterstitialAdChurn();
        float ProbabilityOfRewardedAdChurn();
        float ProbabilityOfAdChurn();
        float ProbabilityOfNotComingBackAfterInterstitialAdChurn();
        float ProbabilityOfNotComingBackAfterRewardedAdChurn();
        float ProbabilityOfNotComingBackAfterAdChurn();

    private:
        struct Levels;
        struct Ads;
        struct Sessions;
        const Levels& levels();
        const Ads& ads(AdType type);
        int32_t cameBack(AdType type);  // the exited ads of the kind after which the player came back
        Sessions& sessions();
        const TimelineRows<SessionRow>& sessionRows();  // brought level once a reading
        int64_t installTime();

        std::shared_ptr<const Oskel::MLConfig> config;
        std::optional<int64_t> install;
        const TimelineRows<SessionRow>* sessionTimeline = nullptr;
        std::unique_ptr<Levels> levelStats;
        std::unique_ptr<Sessions> sessionIndex;
        std::array<std::unique_ptr<Ads>, 3> adStats;  // by AdType
    };

    static float GetFeatureValue(HardcodedFeatureKeys featureKey);

    // The first ML configuration of the login answer, else the all-zero default.
    static std::shared_ptr<const Oskel::MLConfig> MLConfiguration();

    static float ScoreUpto();
    static int32_t LevelsAttemptedUpto();
    static int32_t LevelsFailedUpto();
    static int32_t LevelsCompletedUpto();
    static int32_t LevelsUnknownUpto();
    static int32_t LevelsChurnedUpto();
    static int32_t LevelsReachedUpto();
    static int32_t InterstitialCountUpto();
    static int32_t RewardedCountUpto();
    static float LevelTimeDifferenceUpto();
    static float LevelDurationUpto();
    static float AvgLevelDurationUpto();
    static float AvgDailyLevelsUpto();
    static float H1_Playtime();
    static float H1_24_Playtime();
    static float D1_Playtime();
    static int32_t H1_GamePlays();
    static int32_t H1_24_GamePlays();
    static int32_t D1_GamePlays();
    static int32_t H1_CompletedLevels();
    static int32_t H1_24_CompletedLevels();
    static int32_t D1_CompletedLevels();
    static float BannerRevenueUpto();
    static float InterstitialRevenueUpto();
    static float RewardedRevenueUpto();
    static float TotalRevenueUpto();
    static float PadChurnMin();
    static float PadChurnMax();
    static float PadChurnNoReturnMin();
    static float PadChurnNoReturnMax();

    static float ProbabilityOfInterstitialAdChurn();
    static float ProbabilityOfRewardedAdChurn();
    static float ProbabilityOfAdChurn();
    static float ProbabilityOfNotComingBackAfterInterstitialAdChurn();
    static float ProbabilityOfNotComingBackAfterRewardedAdChurn();
    static float ProbabilityOfNotComingBackAfterAdChurn();
    // Triggered and never closed (a failure to show sets the dismissal).
    static Entries InterstitialAdsUserExittedOn();
    static Entries RewardedAdsUserExittedOn();

    // Over the level entries started within [install + from, install + to) (offsets in ms).
    static float PlaytimeWithin(int32_t from, int32_t to);
    static int32_t AttemptedLevelsWithin(int32_t from, int32_t to);
    static int32_t CompletedLevelsWithin(int32_t from, int32_t to);
    // The summed price of the entries' advertisement details.
    static float RevenueUpto(const Entries& entries);
    static float RevenueUpto(const std::vector<std::unique_ptr<CollectionEntry>>& entries);

    static int64_t GetInstallationTime();
    static Entries LevelEntriesWithinTimeFrame(int32_t from, int32_t to);
};

}  // namespace Zelto::Common::Classes::ML
