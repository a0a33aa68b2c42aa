/*
 * Keeps a process-wide list of enabled cameras, in the order they were enabled, which OnEnable and
 * OnDisable maintain and main() searches. The list holds plain pointers and owns no camera.
 */
#include "engine/camera/Camera.h"

#include "engine/ui/Canvas.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<Camera*>& cameras() {
    static std::vector<Camera*> v;
    return v;
}
}  // namespace

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
// Both casts come before the division: 1920 by 1080 gives about 1.78, where integer division would
// give 1.
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

const std::vector<Camera*>& Camera::All() { return cameras(); }

Camera* Camera::main() {
    for (auto* c : cameras())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return cameras().empty() ? nullptr : cameras().front();
}

void Camera::OnEnable() {
    if (std::find(cameras().begin(), cameras().end(), this) == cameras().end()) cameras().push_back(this);
}
void Camera::OnDisable() { std::erase(cameras(), this); }

}  // namespace Engine
