#pragma once
// The store disclaimer under the prize pages: the Android text, its year brought to 2020.
#include "engine/Object.h"

#include <string>

class Disclaimer : public Engine::Component {
public:
    std::string android =
        "<b>© 2019 Halvo</b>\nGoogle is not a sponsor of, nor is it\ninvolved in, this game's sweepstakes or prizes. "
        "Age 18+.";
    std::string ios =
        "<b>© 2019 Halvo</b>\nApple is not a sponsor of, nor is it\ninvolved in, this game's sweepstakes or prizes. "
        "Age 17+.";

    // Every "2019" of the text as "2020".
    static std::string WithYear(std::string text);

protected:
    void Awake() override;
};
