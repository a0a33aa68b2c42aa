#include "framework/ui/consent/ConsentPrefabs.h"

#include <string>

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/consent/NewConsentPopUp.h"

namespace Zelto::UI {

using namespace Engine;

namespace {
constexpr Color Dim{0, 0, 0, 0.7f};
constexpr Color Paper{0.97f, 0.97f, 0.95f, 1};
constexpr Color Ink{0.1f, 0.1f, 0.15f, 1};
constexpr Color Accept{0.16f, 0.55f, 0.3f, 1};
constexpr Color Decline{0.45f, 0.45f, 0.5f, 1};

GameObject* rect(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
    auto* go = GameObject::Create<RectTransform>(name, parent);
    auto* r = RectOf(go);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    return go;
}

Image* box(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, Color color) {
    auto* image = rect(name, parent, position, size)->AddComponent<Image>();
    image->color = color;
    return image;
}

Image* fill(const std::string& name, GameObject* parent, Color color) {
    auto* image = box(name, parent, {0, 0}, {0, 0}, color);
    auto* r = RectOf(image->gameObject());
    r->SetAnchors({0, 0}, {1, 1});
    r->SetSizeDelta({0, 0});
    return image;
}

Text* label(const std::string& name, GameObject* parent, const std::string& text, Vector2 position, Vector2 size,
            int fontSize, Color color = Ink) {
    auto* t = rect(name, parent, position, size)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

Button* button(const std::string& name, GameObject* parent, Vector2 position, Color color, Text** caption,
               const std::string& text) {
    auto* image = box(name, parent, position, {420, 150}, color);
    auto* b = image->gameObject()->AddComponent<Button>();
    b->targetGraphic = image;
    *caption = label("Label", image->gameObject(), text, {0, 0}, {400, 140}, 52, Color::White());
    return b;
}

GameObject* buildConsentPopup(GameObject* parent) {
    auto* root = CreateCanvas(ConsentPopupResource, 29000, parent);
    fill("Dim", root, Dim);
    auto* panel = box("ConsentBox", root, {0, 0}, {940, 1000}, Paper)->gameObject();
    label("Title", panel, "YOUR PRIVACY", {0, 390}, {860, 110}, 64);
    auto* popup = root->AddComponent<NewConsentPopUp>();
    popup->_description = label("Description", panel,
                                "We use data from this device to measure how the game is played and to show ads "
                                "that suit you. Accept to agree, or decline and play with ads that do not use "
                                "your data.",
                                {0, 80}, {820, 460}, 40);
    auto* yes = button("AcceptButton", panel, {-230, -360}, Accept, &popup->_yesButtonText, "ACCEPT");
    auto* no = button("DeclineButton", panel, {230, -360}, Decline, &popup->_noButtonText, "DECLINE");
    Ref<NewConsentPopUp> self(popup);
    yes->onClick.AddListener([self] { if (auto* p = self.get()) p->OnYesButtonClick(); });
    no->onClick.AddListener([self] { if (auto* p = self.get()) p->OnNoButtonClick(); });
    root->SetActive(false);
    return root;
}
}  // namespace

void RegisterConsentPrefabs() {
    if (!Resources::Load(ConsentPopupResource)) Resources::RegisterPrefab(ConsentPopupResource, buildConsentPopup);
}

}  // namespace Zelto::UI
