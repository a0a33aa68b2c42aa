/*
 * Compares the running platform with iPhone and switches its object off on a mismatch.
 */
#include "shell/kit/showIfiOS.h"

#include "engine/Device.h"

void showIfiOS::OnEnable() {
    if (Engine::Device::platform() != Engine::RuntimePlatform::IPhonePlayer) gameObject()->SetActive(false);
}
