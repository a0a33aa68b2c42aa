#pragma once
// A text page: a built-in text resource laid out in a scroll view as titled sections. Each section
// is "[HEADER]" title "[/HEADER]" body, the body running to the next "[HEADER]"; text before the
// first section is not shown, a section without its closing tag is skipped, and a missing resource
// leaves the page empty. Built on the first frame after the page is first shown; the layout is
// rebuilt one frame later, when the labels have their sizes.
#include "engine/Object.h"
#include "engine/Routine.h"

#include <string>
#include <utility>
#include <vector>

namespace Engine {
class ScrollRect;
}

namespace Halvo {

class UI_TextFileDisplayer : public Engine::Component {
public:
    struct Section {
        std::string title, body;
        bool operator==(const Section&) const = default;
    };

    // Scene.
    Engine::Prefab titleTemplate;  // a section title's label
    Engine::Prefab bodyTemplate;   // a section body's label
    std::string _textFileName;
    std::string _textFileNameAndroid, _textFileNameiOS;
    Engine::ScrollRect* _scrollRect = nullptr;

    std::string _text;
    std::vector<std::string> _paragraphs;  // the sections' texts, in order

    // The platform name when both platform names are set, else _textFileName.
    std::string resourceName() const;
    static std::vector<Section> Sections(const std::string& text);
    bool built() const { return isBuilt; }

protected:
    void OnEnable() override;
    void OnDisable() override { building = false; }  // its routine stops with the page

private:
    Engine::Routine build();
    bool isBuilt = false, building = false;
};

}  // namespace Halvo
