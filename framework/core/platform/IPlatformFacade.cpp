#include "framework/core/platform/IPlatformFacade.h"

#include <mutex>

namespace ZeltoExternals {

namespace {
std::mutex facadeMu;
std::shared_ptr<IPlatformFacade> facade;  // guarded by facadeMu
}  // namespace

void SetPlatformFacade(std::shared_ptr<IPlatformFacade> f) {
    std::lock_guard lock(facadeMu);
    facade = std::move(f);
}

std::shared_ptr<IPlatformFacade> PlatformFacade() {
    std::lock_guard lock(facadeMu);
    return facade;
}

}  // namespace ZeltoExternals
