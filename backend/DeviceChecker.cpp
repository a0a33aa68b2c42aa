/*
 * Start requests the advertising id, and finish stores the record and sets the flag before it
 * tells the gate, which can therefore read a complete record.
 */
#include "backend/DeviceChecker.h"

#include "backend/GameStatusChecker.h"

#include "engine/Device.h"

DeviceInfo::DeviceInfo(std::string idfa)
    : Idfa(std::move(idfa)), Model(Engine::Device::deviceModel()), OS(Engine::Device::operatingSystem()) {}

void DeviceChecker::Start() {
    Engine::Ref<DeviceChecker> self(this);
    loaded = Engine::Device::RequestAdvertisingIdentifierAsync([self](const std::string& id, bool, const std::string&) {
        if (auto* me = self.get()) me->finish(DeviceInfo(id));
    });
    // A refused request still finishes, with an empty id; otherwise the start-up gate would wait
    // forever.
    if (!loaded) finish(DeviceInfo(""));
}

void DeviceChecker::finish(DeviceInfo collected) {
    info = std::move(collected);
    done = true;
    if (auto* gate = gameStatus.get()) gate->deviceCheckDone();
}
