/*
 * Checks the platform once, in Awake, so a later SetActive(true) is not undone here.
 */
#include "shell/kit/HideOnAndroid.h"

#include "engine/Device.h"

void HideOnAndroid::Awake() {
    if (Engine::Device::platform() == Engine::RuntimePlatform::Android) gameObject()->SetActive(false);
}
