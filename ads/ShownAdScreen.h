#pragma once
// The screen of a full-screen ad the local mediation service is showing: above every canvas, with
// the ad network's name, the ad's kind, for a rewarded ad the seconds left until its reward, a
// control that opens the ad (a click) and one that closes it ("CLOSE"; a rewarded ad closed early
// gives no reward). It follows the service each frame and goes when the ad has gone.
#include "engine/Object.h"

#include <string>

namespace Engine {
class Text;
}

class ShownAdScreen : public Engine::Component {
public:
    static constexpr int Sorting = 600;  // above every canvas of the game and the framework
    // Creates the one screen object, kept across scenes; again: nothing.
    static void Attach();

protected:
    void Update() override;

private:
    void build(const std::string& network, bool rewarded);
    Engine::Ref<Engine::GameObject> canvas;
    Engine::Text* timeLeft = nullptr;
    std::string shownUnit;
};
