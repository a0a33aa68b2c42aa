#pragma once
// The four player models over the features: two logistic models (hardcore, high value) weighting
// 27 features with the login answer's coefficients, and two threshold rules (serial churner, ad
// tolerator) over the interstitial count and churn features. Every read evaluates afresh. Main
// thread only.
#include "framework/measurement/MLFeatures.h"

#include <string>
#include <vector>

namespace Zelto::Common::Classes::ML {

class LogisticModel {
public:
    virtual ~LogisticModel() = default;
    const std::vector<HardcodedFeatureKeys> Features;  // keys 0 to 26 in order

    float Exponent() const;     // -(intercept + the weighted sum of the features)
    float Probability() const;  // 1 / (1 + e^Exponent)
    // The probability, then each feature's name and value; numbers as invariant fixed-point texts.
    std::vector<std::string> EventParameters() const;

protected:
    LogisticModel();
    virtual const Oskel::ModelConfig& Config(const Oskel::MLConfig& config) const = 0;

private:
    float exponent(MLFeaturesMVP::Reading& reading) const;
};

class HardcoreUserModel : public LogisticModel {
protected:
    const Oskel::ModelConfig& Config(const Oskel::MLConfig& config) const override { return config.Hardcore; }
};

class HighValueUserModel : public LogisticModel {
protected:
    const Oskel::ModelConfig& Config(const Oskel::MLConfig& config) const override { return config.HighValue; }
};

class SerialChurnerModel {
public:
    const std::vector<HardcodedFeatureKeys> Features{HardcodedFeatureKeys::InterstitialCountUpto,
                                                     HardcodedFeatureKeys::PadChurnMin,
                                                     HardcodedFeatureKeys::PadChurnNoReturnMax};
    // More interstitials and a higher churn than the thresholds, a lower no-return probability.
    bool IsSerialChurner() const;
    // The same through a reading shared with other reads of the same moment.
    bool IsSerialChurner(MLFeaturesMVP::Reading& reading) const;
    // The verdict, then "intersitial_count", "p_int_ad_churn", "p_int_ad_churn_no_return" with their values.
    std::vector<std::string> EventParameters() const;
};

class AdToleratorModel {
public:
    const std::vector<HardcodedFeatureKeys> Features{HardcodedFeatureKeys::InterstitialCountUpto,
                                                     HardcodedFeatureKeys::PadChurnMax,
                                                     HardcodedFeatureKeys::PadChurnNoReturnMin};
    // More interstitials than the threshold, a lower churn, a higher no-return probability.
    bool IsAdTolerator() const;
    bool IsAdTolerator(MLFeaturesMVP::Reading& reading) const;
    std::vector<std::string> EventParameters() const;
};

}  // namespace Zelto::Common::Classes::ML
