/*
 * Start picks the icon at once and subscribes only if a facade exists but is not yet initialized;
 * OnDestroy withdraws that subscription.
 */
#include "backend/ConnectionIndicator.h"

#include "framework/core/platform/IPlatformFacade.h"

#include "engine/ui/Image.h"

void ConnectionIndicator::Start() {
    auto facade = ZeltoExternals::PlatformFacade();
    const bool up = facade && facade->IsInitialized();
    show(up);
    if (up || !facade) return;
    // The listener holds a Ref, not a raw this, so an event that finds the component gone does
    // nothing.
    Engine::Ref<ConnectionIndicator> self(this);
    listener = facade->ZeltoPlatformInitialized().Add([self] {
        if (auto* me = self.get()) me->show(true);
    });
}

void ConnectionIndicator::OnDestroy() {
    if (!listener) return;
    if (auto facade = ZeltoExternals::PlatformFacade()) facade->ZeltoPlatformInitialized().Remove(listener);
    listener = 0;
}

void ConnectionIndicator::show(bool connected) {
    if (auto* image = _indicator.get()) image->sprite = connected ? _connectionIcon : _disconnectionIcon;
}
