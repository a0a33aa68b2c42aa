/*
 * Edits a line of UTF-8 text at its end and mirrors it to the display text and placeholder. A
 * single shared reference names the focused field, and the event system's keyboard step sends
 * typing there. Each edit changes the value, refreshes the display and then raises the event, so
 * listeners see both up to date.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/ui/Text.h"

#include <cctype>

namespace Engine {

namespace {
Ref<InputField> focused;

size_t countChars(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += Utf8CharLength(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}
}  // namespace

InputField* InputField::Focused() { return focused.get(); }
bool InputField::isFocused() const { return focused.get() == this; }

void InputField::SetText(const std::string& t) {
    if (t == value) return;
    value = t;
    refresh();
    onValueChanged.Invoke(value);
}

void InputField::SetTextWithoutNotify(const std::string& t) {
    value = t;
    refresh();
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    // The field losing focus raises its onEndEdit before this one takes over.
    if (auto* f = focused.get(); f && f != this) f->DeactivateInputField();
    focused = this;
}

void InputField::DeactivateInputField() {
    if (focused.get() != this) return;
    // Focus is dropped before the event, so a listener that deactivates the field again does not
    // raise it twice.
    focused = nullptr;
    onEndEdit.Invoke(value);
}

bool InputField::accepts(char32_t c) const {
    if (c < 0x20) return false;
    switch (contentType) {
        // Typing appends at the end, so a minus sign is accepted only while the value is empty.
        case ContentType::IntegerNumber: return (c >= '0' && c <= '9') || (c == '-' && value.empty());
        case ContentType::DecimalNumber:
            return (c >= '0' && c <= '9') || (c == '-' && value.empty()) ||
                   (c == '.' && value.find('.') == std::string::npos);
        case ContentType::EmailAddress: return c < 0x80 && c != ' ';
        default: return true;
    }
}

void InputField::Type(const std::string& utf8) {
    if (!IsInteractable()) return;
    for (size_t i = 0; i < utf8.size();) {
        // Limits a character cut off at the end of the input to the bytes that are there.
        size_t n = std::min(Utf8CharLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        std::string ch = utf8.substr(i, n);
        i += n;
        if (ch == "\n" || ch == "\r") {
            DeactivateInputField();
            continue;
        }
        if (ch == "\b") {
            Backspace();
            continue;
        }
        // A multi-byte character is tested as 0x80, which is enough here because the rules only
        // tell ASCII characters apart.
        if (!accepts(n == 1 ? static_cast<unsigned char>(ch[0]) : 0x80)) continue;
        // The limit counts characters, not bytes.
        if (characterLimit > 0 && static_cast<int>(countChars(value)) >= characterLimit) continue;
        value += ch;
        refresh();
        onValueChanged.Invoke(value);
    }
}

void InputField::Backspace() {
    if (value.empty() || !IsInteractable()) return;
    // Steps back over continuation bytes to the lead byte: "aé" has three bytes, and erasing from
    // index 1 leaves "a".
    size_t i = value.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(value[i]) & 0xC0) == 0x80) --i;
    value.erase(i);
    refresh();
    onValueChanged.Invoke(value);
}

void InputField::refresh() {
    if (textComponent) {
        if (contentType == ContentType::Password) textComponent->text = std::string(countChars(value), '*');
        else textComponent->text = value;
    }
    if (placeholder && placeholder->gameObject()) placeholder->gameObject()->SetActive(value.empty());
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() { DeactivateInputField(); }
void InputField::OnDestroy() {
    // Unlike deactivation, destruction raises no onEndEdit here.
    if (focused.get() == this) focused = nullptr;
}

void InputField::ProcessKeyboard() {
    InputField* f = focused.get();
    if (!f) return;
    // A field that stopped being interactable loses focus before it can take this frame's typing.
    if (!f->IsInteractable()) {
        f->DeactivateInputField();
        return;
    }
    if (!Input::inputString().empty()) f->Type(Input::inputString());
    if (Input::GetKeyDown(KeyCode::Backspace)) f->Backspace();
    if (Input::GetKeyDown(KeyCode::Return)) f->DeactivateInputField();
}

}  // namespace Engine
