#pragma once
// Links inside a rich-text label: a click on a <link="id"> opens the address of the first entry
// with that exact id in the system browser. An id without an entry, or an entry with an empty
// address, opens nothing.
#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"

#include <string>
#include <vector>

namespace Engine {
class Text;
}

struct TextLink {
    std::string Id;
    std::string Link;
};
using SimpleTextLink = TextLink;

class MyTextMeshLinkHandler : public Engine::Component, public Engine::IPointerClickHandler {
public:
    std::vector<TextLink> _textLinks;  // scene

    // The address for the link under the screen point; "" when nothing would open.
    std::string LinkAt(Engine::Vector2 screenPoint) const;
    void OnPointerClick(Engine::PointerEventData& e) override;

protected:
    void Awake() override;

private:
    Engine::Text* label = nullptr;
};

// The same behaviour on a plain rich-text label.
class SimpleTextLinkHandler : public MyTextMeshLinkHandler {};
