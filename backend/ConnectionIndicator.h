#pragma once
// Shows whether the framework's platform client is up: the connected icon once the platform facade
// is initialized or, failing that, once its next login has succeeded.
#include "engine/Object.h"
#include "engine/ui/Sprite.h"

namespace Engine {
class Image;
}

class ConnectionIndicator : public Engine::Component {
public:
    Engine::SpritePtr _connectionIcon, _disconnectionIcon;  // scene
    Engine::Ref<Engine::Image> _indicator;                  // shows one of them (scene)

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void show(bool connected);
    uint64_t listener = 0;  // on the facade's login event while waiting for it
};
