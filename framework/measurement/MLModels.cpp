/*
 * Evaluates the logistic and threshold models over feature readings. A public call that is not
 * handed a reading makes one of its own, and the verdict or probability and the event texts of
 * that call all draw on it, so a reported value is the one the result was computed from. The
 * logistic path runs from the weighted sum through its negation to the probability.
 */
#include "framework/measurement/MLModels.h"

#include "framework/core/ZeltoExtensions.h"

#include <cmath>

namespace Zelto::Common::Classes::ML {

namespace {
std::string text(float value) { return ZeltoExtensions::ToInvariantFixedPointString(value); }

// Relies on the keys being numbered without gaps from 0: a count of 27 yields ScoreUpto to
// TotalRevenueUpto and leaves out the four churn keys, 27 to 30.
std::vector<HardcodedFeatureKeys> firstKeys(int32_t count) {
    std::vector<HardcodedFeatureKeys> out;
    for (int32_t k = 0; k < count; ++k) out.push_back(static_cast<HardcodedFeatureKeys>(k));
    return out;
}

// The verdict and the three features of a threshold model, in its Features order.
std::vector<std::string> thresholdParameters(bool verdict, MLFeaturesMVP::Reading& reading,
                                             const std::vector<HardcodedFeatureKeys>& features) {
    // Labels are matched to features by position, so the order of each model's Features list
    // decides what is reported: "p_int_ad_churn" carries PadChurnMin for the serial churner and
    // PadChurnMax for the ad tolerator.
    return {ZeltoExtensions::BoolText(verdict), "intersitial_count",
            text(reading.Value(features[0])),   "p_int_ad_churn",
            text(reading.Value(features[1])),   "p_int_ad_churn_no_return",
            text(reading.Value(features[2]))};
}

// Narrowed so that both sides of a comparison are floats: 0.1 kept as a double lies just below
// 0.1f, so an equal feature would pass as greater.
float threshold(double value) { return static_cast<float>(value); }
}  // namespace

// ---- logistic models ----

LogisticModel::LogisticModel() : Features(firstKeys(27)) {}

float LogisticModel::exponent(MLFeaturesMVP::Reading& reading) const {
    reading.ReadAll();
    const Oskel::ModelConfig& c = Config(reading.Configuration());
    float z = static_cast<float>(c.intercept);
    for (HardcodedFeatureKeys key : Features) z += Coefficient(c, key) * reading.Value(key);
    // Negated because logistic() raises e to this power: a sum of 2 gives -2 and a probability of
    // about 0.88.
    return -z;
}

float LogisticModel::Exponent() const {
    MLFeaturesMVP::Reading reading;
    return exponent(reading);
}

namespace {
// An exponent of 0 gives 0.5; a large positive one, such as 100, overflows the power to infinity
// and gives 0.
float logistic(float exponent) {
    constexpr float e = static_cast<float>(2.718281828459045);
    return 1.0f / (1.0f + std::pow(e, exponent));
}
}  // namespace

float LogisticModel::Probability() const {
    MLFeaturesMVP::Reading reading;
    return logistic(exponent(reading));
}

std::vector<std::string> LogisticModel::EventParameters() const {
    MLFeaturesMVP::Reading reading;
    std::vector<std::string> out{text(logistic(exponent(reading)))};
    for (HardcodedFeatureKeys key : Features) {
        out.emplace_back(Name(key));
        out.push_back(text(reading.Value(key)));
    }
    return out;
}

// ---- threshold models ----

bool SerialChurnerModel::IsSerialChurner(MLFeaturesMVP::Reading& reading) const {
    // The comparisons are strict, so a feature equal to its threshold makes the verdict false.
    const Oskel::ModelConfig& c = reading.Configuration().SerialChurner;
    return reading.Value(HardcodedFeatureKeys::InterstitialCountUpto) > threshold(c.InterstitialCountUpto) &&
           reading.Value(HardcodedFeatureKeys::PadChurnNoReturnMax) < threshold(c.PadChurnNoReturnMax) &&
           reading.Value(HardcodedFeatureKeys::PadChurnMin) > threshold(c.PadChurnMin);
}

bool SerialChurnerModel::IsSerialChurner() const {
    MLFeaturesMVP::Reading reading;
    return IsSerialChurner(reading);
}

std::vector<std::string> SerialChurnerModel::EventParameters() const {
    MLFeaturesMVP::Reading reading;
    return thresholdParameters(IsSerialChurner(reading), reading, Features);
}

bool AdToleratorModel::IsAdTolerator(MLFeaturesMVP::Reading& reading) const {
    const Oskel::ModelConfig& c = reading.Configuration().AdTolerator;
    return reading.Value(HardcodedFeatureKeys::InterstitialCountUpto) > threshold(c.InterstitialCountUpto) &&
           reading.Value(HardcodedFeatureKeys::PadChurnNoReturnMin) > threshold(c.PadChurnNoReturnMin) &&
           reading.Value(HardcodedFeatureKeys::PadChurnMax) < threshold(c.PadChurnMax);
}

bool AdToleratorModel::IsAdTolerator() const {
    MLFeaturesMVP::Reading reading;
    return IsAdTolerator(reading);
}

std::vector<std::string> AdToleratorModel::EventParameters() const {
    MLFeaturesMVP::Reading reading;
    return thresholdParameters(IsAdTolerator(reading), reading, Features);
}

}  // namespace Zelto::Common::Classes::ML
