#pragma once
// On the draws page: reloads the player's state when the page is shown `reloadSeconds` or more
// (fixed-step game time) after its previous opening.
#include "engine/Object.h"

class DrawsPageRefresh : public Engine::Component {
public:
    double reloadSeconds = 600;
    double timer = 0;  // fixed-step time of the page's last opening

protected:
    void Awake() override;
    void OnEnable() override;
};
