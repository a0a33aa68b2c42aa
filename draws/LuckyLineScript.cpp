/*
 * Fills one row of the lucky-lines panel and forwards its taps to the picker. The row keeps only
 * its zero-based index in the stored list, and both taps hand that index to PickNumbers, so it
 * holds good only as long as the list behind it is unchanged.
 */
#include "draws/LuckyLineScript.h"

#include "draws/BonusSprites.h"
#include "draws/Line.h"
#include "draws/PickNumbers.h"

#include "wire/draws/LineRules.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void LuckyLineScript::setAllInfo(int lineNumber, const std::vector<int>& numbers,
                                 const std::vector<std::string>& bonusNew) {
    // Kept for Delete and selected, which identify the line by this index alone.
    number = lineNumber;
    Engine::Text* texts[] = {number1, number2, number3, number4, number5};
    for (size_t i = 0; i < LineRules::Numbers; ++i)
        if (texts[i] && i < numbers.size()) texts[i]->SetText(Line::CellText(std::to_string(numbers[i])));
    Engine::Image* images[] = {bonus1_image, bonus2_image};
    for (size_t i = 0; i < LineRules::Symbols; ++i)
        if (images[i] && i < bonusNew.size()) {
            images[i]->sprite = BonusSprites::Shadowed(BonusSprites::getBonusTypeFromString(bonusNew[i]));
            images[i]->gameObject()->SetActive(true);
        }
}

void LuckyLineScript::Delete() {
    if (PickNumbers::instance) PickNumbers::instance->deleteLuckyLine(number);
    gameObject()->SetActive(false);
}

void LuckyLineScript::selected() {
    if (PickNumbers::instance) PickNumbers::instance->luckyLineSelected(number);
}
