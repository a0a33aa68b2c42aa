#pragma once
#include "engine/ui/Selectable.h"

#include <string>

namespace Engine {

class Text;

// An editable text line. Typing goes to the focused field (focus by a click).
class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, EmailAddress, Password };
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;         // 0: none
    Text* textComponent = nullptr;  // shows the text
    Text* placeholder = nullptr;    // shown while the text is empty
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return value; }
    void SetText(const std::string& t);  // raises onValueChanged on a change
    void SetTextWithoutNotify(const std::string& t);
    bool isFocused() const;
    void ActivateInputField();    // takes the typing focus
    void DeactivateInputField();  // ends editing (raises onEndEdit)
    // Types characters as a player would: each accepted character raises onValueChanged.
    void Type(const std::string& utf8);
    void Backspace();

    void OnPointerClick(PointerEventData& e) override;
    const char* Kind() const override { return "InputField"; }
    static InputField* Focused();
    // Sends this frame's typed characters, Backspace and Return to the focused field (input step).
    static void ProcessKeyboard();

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool accepts(char32_t c) const;
    void refresh();
    std::string value;
};

}  // namespace Engine
