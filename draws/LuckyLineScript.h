#pragma once
// One row of the lucky-lines panel: a stored line's numbers and symbols; tapping it loads the line
// into the picker, its delete control removes it.
#include "engine/Object.h"

#include <string>
#include <vector>

namespace Engine {
class Image;
class Text;
}  // namespace Engine

class LuckyLineScript : public Engine::Component {
public:
    Engine::Text* number1 = nullptr;
    Engine::Text* number2 = nullptr;
    Engine::Text* number3 = nullptr;
    Engine::Text* number4 = nullptr;
    Engine::Text* number5 = nullptr;
    Engine::Image* bonus1_image = nullptr;
    Engine::Image* bonus2_image = nullptr;
    int number = -1;  // the row's index in the stored list

    void setAllInfo(int lineNumber, const std::vector<int>& numbers, const std::vector<std::string>& bonusNew);
    // The row's delete control ("delete"): removes the stored line, then hides the row.
    void Delete();
    void selected();
};
