/*
 * Declares the interface through which the player-model module shares its event containers and its
 * models, plus a lookup of model weights by feature key. Containers and models are passed as
 * shared pointers and each has a getter and a setter, so an implementation can have them swapped
 * one at a time. The header needs only the names of those classes, so code that looks inside them
 * must include their own definitions.
 */
#pragma once
#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"

#include "wire/platform/Oskel_types.h"

#include <cstdint>
#include <memory>

namespace Zelto::Common::Classes::ML {
// Declarations are enough here because a shared_ptr to an incomplete type may appear in a
// function's signature.
class LevelContainer;
class SessionContainer;
class BannerAdContainer;
class InterstitialAdContainer;
class RewardedAdContainer;
class HardcoreUserModel;
class HighValueUserModel;
class AdToleratorModel;
class SerialChurnerModel;
// An enum can be declared ahead of its enumerators only with a known underlying type; the
// definition must use int32_t too.
enum class HardcodedFeatureKeys : int32_t;
}  // namespace Zelto::Common::Classes::ML

// The contract of the player-model module; the root object holds one instance. Its five
// timelines are read by other modules, which must not change them.
namespace Zelto::Modules::ML {

// Neither settings type adds a member; they give IConfigurable and the installer below a distinct
// interface and class to work with.
class IMachineLearningSettings : public Common::ModuleSettings {};
class MachineLearningSettings : public IMachineLearningSettings {};

class IMachineLearningManager : public Common::IModule, public Common::IConfigurable<IMachineLearningSettings> {
public:
    using LevelContainer = Common::Classes::ML::LevelContainer;
    using SessionContainer = Common::Classes::ML::SessionContainer;
    using BannerAdContainer = Common::Classes::ML::BannerAdContainer;
    using InterstitialAdContainer = Common::Classes::ML::InterstitialAdContainer;
    using RewardedAdContainer = Common::Classes::ML::RewardedAdContainer;
    using HardcodedFeatureKeys = Common::Classes::ML::HardcodedFeatureKeys;

    virtual std::shared_ptr<LevelContainer> LevelCollectionContainer() = 0;
    // Replaces the container for later getter calls. A pointer fetched earlier still refers to the
    // old container and keeps it alive, so fetch again after a swap.
    virtual void SetLevelCollectionContainer(std::shared_ptr<LevelContainer> container) = 0;
    virtual std::shared_ptr<SessionContainer> SessionCollectionContainer() = 0;
    virtual void SetSessionCollectionContainer(std::shared_ptr<SessionContainer> container) = 0;
    virtual std::shared_ptr<BannerAdContainer> BannerAdCollectionContainer() = 0;
    virtual void SetBannerAdCollectionContainer(std::shared_ptr<BannerAdContainer> container) = 0;
    virtual std::shared_ptr<InterstitialAdContainer> InterstitialAdCollectionContainer() = 0;
    virtual void SetInterstitialAdCollectionContainer(std::shared_ptr<InterstitialAdContainer> container) = 0;
    virtual std::shared_ptr<RewardedAdContainer> RewardedAdCollectionContainer() = 0;
    virtual void SetRewardedAdCollectionContainer(std::shared_ptr<RewardedAdContainer> container) = 0;
    // The player models (made in Initialize).
    virtual std::shared_ptr<Common::Classes::ML::HardcoreUserModel> HardcoreUserModel() = 0;
    // The model classes are written with their full namespace because each getter has the same
    // name as its class, and inside this interface the plain name means the method. For the same
    // reason they have no alias like the containers above; adding one would clash with the getter.
    virtual void SetHardcoreUserModel(std::shared_ptr<Common::Classes::ML::HardcoreUserModel> model) = 0;
    virtual std::shared_ptr<Common::Classes::ML::HighValueUserModel> HighValueUserModel() = 0;
    virtual void SetHighValueUserModel(std::shared_ptr<Common::Classes::ML::HighValueUserModel> model) = 0;
    virtual std::shared_ptr<Common::Classes::ML::AdToleratorModel> AdToleratorModel() = 0;
    virtual void SetAdToleratorModel(std::shared_ptr<Common::Classes::ML::AdToleratorModel> model) = 0;
    virtual std::shared_ptr<Common::Classes::ML::SerialChurnerModel> SerialChurnerModel() = 0;
    virtual void SetSerialChurnerModel(std::shared_ptr<Common::Classes::ML::SerialChurnerModel> model) = 0;
    // The configuration's weight named like the key, as float; 0 outside 0..30.
    virtual float GetCoef(const ZeltoExternals::Oskel::ModelConfig& config, HardcodedFeatureKeys key) = 0;
};

using MachineLearningSettingsInstaller =
    Common::SettingsInstaller<MachineLearningSettings, IMachineLearningSettings, Common::ModuleKeys::ML,
                              Common::DefaultContexts::Base>;

}  // namespace Zelto::Modules::ML
