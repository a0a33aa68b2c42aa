#pragma once
// The device record: advertising id, model and operating system, collected once when the main
// scene begins; read by the start-up checks, the event log and the rules request.
#include "engine/Object.h"

#include <string>

struct DeviceInfo {
    std::string Idfa;  // the advertising id; empty when the platform offers none
    std::string Model;
    std::string OS;

    DeviceInfo() = default;
    // Model and OS from the engine's system information.
    explicit DeviceInfo(std::string idfa);
};

class GameStatusChecker;

class DeviceChecker : public Engine::Component {
public:
    Engine::Ref<GameStatusChecker> gameStatus;  // told when the record is complete (scene)

    // A copy of the collected record; all three texts empty until the collection has finished.
    DeviceInfo deviceInfo() const { return info; }
    bool collected() const { return done; }
    // True when constructed, then whether the platform accepted the advertising-id request.
    bool loaded = true;

protected:
    void Start() override;

private:
    void finish(DeviceInfo collected);
    DeviceInfo info;
    bool done = false;
};
