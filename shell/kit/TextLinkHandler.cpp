/*
 * Opens the address behind a clicked link: the label gives the link id under the pointer, and the
 * first entry of _textLinks with that id gives the address.
 */
#include "shell/kit/TextLinkHandler.h"

#include "engine/Device.h"
#include "engine/ui/Text.h"

void MyTextMeshLinkHandler::Awake() { label = GetComponent<Engine::Text>(); }

std::string MyTextMeshLinkHandler::LinkAt(Engine::Vector2 screenPoint) const {
    const std::string id = label ? label->FindLinkAt(screenPoint) : std::string();
    if (id.empty()) return {};
    for (const auto& entry : _textLinks)
        if (entry.Id == id) return entry.Link;
    return {};
}

void MyTextMeshLinkHandler::OnPointerClick(Engine::PointerEventData& e) {
    // An empty result covers a missing label, a click beside the links and an unlisted id alike.
    if (std::string link = LinkAt(e.position); !link.empty()) Engine::Device::OpenURL(link);
}
