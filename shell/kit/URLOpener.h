#pragma once
// Opens an address bound on a control with the platform's opener (only http and https addresses
// are launched).
#include "engine/Device.h"
#include "engine/Object.h"

#include <string>

class URLOpener : public Engine::Component {
public:
    void OpenURL(const std::string& url) { Engine::Device::OpenURL(url); }
};
