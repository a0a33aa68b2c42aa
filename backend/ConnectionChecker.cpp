/*
 * Update returns early until the interval has passed since the last check, then stores the
 * reachability and switches the screen to match.
 */
#include "backend/ConnectionChecker.h"

#include "engine/Device.h"
#include "engine/Runtime.h"

void ConnectionChecker::Update() {
    const double now = Engine::Time::time();
    if (now < lastCheckTime + _checkIntervalInSeconds) return;
    isOnline = Engine::Device::internetReachability() != Engine::NetworkReachability::NotReachable;
    if (auto* screen = _offlineScreen.get()) screen->SetActive(!isOnline);
    lastCheckTime = now;
}
