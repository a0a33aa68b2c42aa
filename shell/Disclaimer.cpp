/*
 * On waking, writes the Android disclaimer, with its year replaced, into the text component on the
 * same object, if any.
 */
#include "shell/Disclaimer.h"

#include "engine/ui/Text.h"

std::string Disclaimer::WithYear(std::string text) {
    for (size_t at = text.find("2019"); at != std::string::npos; at = text.find("2019", at + 4))
        text.replace(at, 4, "2020");
    return text;
}

void Disclaimer::Awake() {
    if (auto* label = GetComponent<Engine::Text>()) label->SetText(WithYear(android));
}
