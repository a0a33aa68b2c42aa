#pragma once
#include "framework/core/SettingsInstaller.h"

namespace Zelto::Common {

// Binds each module interface to its manager class as one shared instance.
class ZeltoGameInstaller : public IInstaller {
public:
    void InstallBindings(Engine::Container& container) override;
};

}  // namespace Zelto::Common
