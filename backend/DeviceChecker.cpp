#include "backend/DeviceChecker.h"

#include "engine/Device.h"

DeviceInfo::DeviceInfo(std::string idfa)
    : Idfa(std::move(idfa)), Model(Engine::Device::deviceModel()), OS(Engine::Device::operatingSystem()) {}

void DeviceChecker::Start() {
    Engine::Ref<DeviceChecker> self(this);
    loaded = Engine::Device::RequestAdvertisingIdentifierAsync([self](const std::string& id, bool, const std::string&) {
        if (!self) return;
        self->info = DeviceInfo(id);
        self->done = true;
    });
    if (!loaded) {
        info = DeviceInfo("");
        done = true;
    }
}
