#pragma once
// Shows the offline screen while the device reports no internet connection, checked at a fixed
// interval of engine time.
#include "engine/Object.h"

class ConnectionChecker : public Engine::Component {
public:
    float _checkIntervalInSeconds = 2;               // scene
    Engine::Ref<Engine::GameObject> _offlineScreen;  // scene
    double lastCheckTime = 0;                        // engine time of the last check
    bool isOnline = true;                            // the last result

protected:
    void Update() override;
};
