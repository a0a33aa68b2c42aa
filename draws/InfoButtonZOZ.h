#pragma once
// The ZOZ information button shown with the selected draw: its image and button are enabled only
// for the draw "afternoon" while the loaded rules carry `isZOZ`, checked each time it is shown.
#include "engine/Object.h"

class InfoButtonZOZ : public Engine::Component {
public:
    static constexpr const char* ZOZDraw = "afternoon";

protected:
    void OnEnable() override;
};
