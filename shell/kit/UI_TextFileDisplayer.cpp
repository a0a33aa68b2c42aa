/*
 * Turns one tagged text resource into title and body labels under a scroll view. OnEnable starts
 * the build() routine, Sections cuts the text into pairs, and Fill writes each part into a label
 * made from a template. The building flag blocks a second start while the routine waits, and
 * OnDisable resets it so that a page hidden too early can start over; isBuilt then ends further
 * builds.
 */
#include "shell/kit/UI_TextFileDisplayer.h"

#include "engine/Scene.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace Halvo {

namespace {
constexpr std::string_view Open = "[HEADER]";
constexpr std::string_view Close = "[/HEADER]";

// Line breaks and blanks around a title or body are the file's layout, not the text.
std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

void Fill(Engine::GameObject* label, const std::string& text) {
    if (auto* t = label ? label->GetComponentInChildren<Engine::Text>(true) : nullptr) t->SetText(text);
}
}  // namespace

std::string UI_TextFileDisplayer::resourceName() const {
    return !_textFileNameAndroid.empty() && !_textFileNameiOS.empty() ? _textFileNameAndroid : _textFileName;
}

std::vector<UI_TextFileDisplayer::Section> UI_TextFileDisplayer::Sections(const std::string& text) {
    std::vector<Section> out;
    size_t at = text.find(Open);
    while (at != std::string::npos) {
        const size_t start = at + Open.size();
        const size_t next = text.find(Open, start);
        // A piece runs from after one opening tag to the next: "[HEADER]A[/HEADER]x[HEADER]B"
        // gives "A[/HEADER]x", stored as title "A" and body "x", then "B", which has no closing
        // tag and adds nothing.
        const std::string piece = text.substr(start, next == std::string::npos ? std::string::npos : next - start);
        if (size_t close = piece.find(Close); close != std::string::npos)
            out.push_back({Trimmed(piece.substr(0, close)), Trimmed(piece.substr(close + Close.size()))});
        at = next;
    }
    return out;
}

void UI_TextFileDisplayer::OnEnable() {
    if (isBuilt || building) return;
    building = true;
    StartRoutine(build());
}

Engine::Routine UI_TextFileDisplayer::build() {
    co_await Engine::NextFrame();
    _text = Engine::Resources::LoadText(resourceName()).value_or("");
    Engine::RectTransform* content = _scrollRect ? _scrollRect->content : nullptr;
    _paragraphs.clear();
    for (const Section& s : Sections(_text)) {
        _paragraphs.push_back(std::string(Open) + s.title + std::string(Close) + s.body);
        // Without a scroll view or its content the paragraphs are still collected, but no labels
        // are made.
        if (!content) continue;
        if (titleTemplate) Fill(titleTemplate(content->gameObject()), s.title);
        if (bodyTemplate) Fill(bodyTemplate(content->gameObject()), s.body);
    }
    // Set before the second wait, so hiding the page during that frame does not lead to a second
    // set of labels.
    isBuilt = true;
    building = false;
    co_await Engine::NextFrame();
    if (content) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
}

}  // namespace Halvo
