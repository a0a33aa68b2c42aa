#pragma once
// The back button of the FAQ and terms pages: closes whichever of the two is open.
#include "engine/Object.h"

class BackButtonTC : public Engine::Component {
public:
    Engine::GameObject* _faqs = nullptr;
    Engine::GameObject* _tcs = nullptr;

    void goback();
};
