#pragma once
// Variable assets: named values shared by the scenes (the player's profile texts, counters). An
// asset's name is also its preference key. The asset's owner calls OnEnable when it is loaded and
// OnDisable when it is unloaded.
#include <string>

class VarBase {
public:
    explicit VarBase(std::string assetName) : assetName(std::move(assetName)) {}
    virtual ~VarBase() = default;
    VarBase(const VarBase&) = delete;
    VarBase& operator=(const VarBase&) = delete;

    const std::string& name() const { return assetName; }

    bool syncToCloud = false;  // a cloud-synced value: loading keeps what is in memory (IntVar)
    std::string cloudKey;
    bool saveToPreferences = false;  // the value is stored under the asset's name

    const std::string& CloudKey() const { return cloudKey; }

    virtual void ParseCloudString() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}

private:
    std::string assetName;
};
