#include "backend/screens/AccountFoundPopup.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/UiBuilder.h"

using namespace Engine;
namespace C = UiBuilder::Colors;

GameObject* BuildAccountFoundPopup(const std::string& name, GameObject* parent) {
    auto* popup = UiBuilder::Panel(name, parent, C::Dim)->gameObject();
    auto* box = UiBuilder::Box(name + "Box", popup, {0, 0}, {920, 760}, C::Panel)->gameObject();
    UiBuilder::Label(name + "Title", box, "ACCOUNT FOUND", {0, 260}, {840, 110}, 68, C::Ink);
    UiBuilder::Label(name + "Text", box,
                     "This login already has a Trevolo account, so this device's guest progress was not moved to it.",
                     {0, 40}, {800, 260}, 44, C::Ink);
    auto* ok = UiBuilder::Button(name + "OK", box, "OK", {0, -250}, {420, 130});
    Ref<GameObject> self(popup);
    ok->onClick.AddListener([self] {
        if (auto* p = self.get()) p->SetActive(false);
    });
    popup->SetActive(false);
    return popup;
}
