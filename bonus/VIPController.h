#pragma once
// The player's VIP state and whether ads are shown. The VIP and no-ads checks set them.
#include "engine/Object.h"

class VIPController : public Engine::Component {
public:
    static inline VIPController* instance = nullptr;

    bool isVIP = false;   // set when the VIP state becomes known
    bool showAds = true;  // false while the player is VIP or a no-ads period runs

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
