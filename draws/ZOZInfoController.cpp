/*
 * Downloads a text and lays it out as labels in a scroll view. Awake starts the fetch;
 * ProcessConfig then either splits the text into sections and adds a title and a body for each, or
 * adds the whole text as one body. After a failure, a coroutine polls until the device is online
 * and fetches again. If the object is inactive at that moment, retryPending carries the retry over
 * to OnEnable.
 */
#include "draws/ZOZInfoController.h"

#include "draws/GameRules.h"

#include "engine/Device.h"
#include "engine/Http.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

constexpr std::string_view Opening = "[HEADER]";
// The common tail of "[HEADER]" and "[/HEADER]", so a single split cuts a paragraph at both.
constexpr std::string_view Marker = "HEADER]";

// Every piece between the separators, empty pieces kept.
std::vector<std::string> SplitAt(const std::string& text, std::string_view separator) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
        out.push_back(text.substr(from, at - from));
    // The rest is added even when empty, so the result has at least one piece.
    out.push_back(text.substr(from));
    return out;
}

}  // namespace

void ZOZInfoController::Awake() {
    tries = 0;
    FetchConfig();
}

void ZOZInfoController::FetchConfig() {
    ++requests;
    Ref<ZOZInfoController> self(this);
    Http::Get(contentURL + FileName, [self](const HttpResponse& r) {
        auto* me = self.get();
        if (!me) return;
        if (r.Ok()) {
            me->ProcessConfig(r.body);
            return;
        }
        // Passes with tries at 0, 1 and 2: three retries after the first request, four requests in
        // all.
        if (me->tries <= 2) {
            ++me->tries;
            me->retry();
        }
    });
}

void ZOZInfoController::retry() {
    // Coroutines need an active object. The flag is worked out anew on each call, so the call from
    // OnEnable clears it and starts the wait.
    retryPending = !gameObject()->activeInHierarchy();
    if (!retryPending) StartRoutine(WaitUntilOnlineAndTryAgain());
}

void ZOZInfoController::OnEnable() {
    if (retryPending) retry();
}

Routine ZOZInfoController::WaitUntilOnlineAndTryAgain() {
    while (Device::internetReachability() == NetworkReachability::NotReachable)
        co_await WaitForSeconds(reachabilityCheckSeconds);
    FetchConfig();
}

void ZOZInfoController::ProcessConfig(const std::string& data) {
    _text = data;
    if (data.find(Opening) != std::string::npos) {
        SplitText();
        GenerateParagraphs();
    } else {
        addText(_bodyTextTemplate, data);
    }
}

void ZOZInfoController::SplitText() {
    _paragraphs.clear();
    auto pieces = SplitAt(_text, Opening);
    // Piece 0 is whatever precedes the first marker and is dropped. The split removed the marker,
    // so it is put back for ParagraphSection, which counts its pieces from it.
    for (size_t i = 1; i < pieces.size(); ++i) _paragraphs.push_back(std::string(Opening) + pieces[i]);
}

// "[HEADER]Rules[/HEADER]Play" splits into "[", "Rules[/" and "Play"; cutting two characters off
// the middle piece leaves the title "Rules".
ZOZInfoController::Section ZOZInfoController::ParagraphSection(const std::string& paragraph) {
    auto pieces = SplitAt(paragraph, Marker);
    Section s;
    if (pieces.size() < 3) {
        // No closing marker: the text after the opening one is the body.
        s.body = pieces.size() > 1 ? pieces[1] : std::string();
        return s;
    }
    const std::string& title = pieces[1];  // ends in the closing marker's "[/"
    s.title = title.size() >= 2 ? title.substr(0, title.size() - 2) : std::string();
    s.body = pieces[2];
    return s;
}

void ZOZInfoController::GenerateParagraphs() {
    for (const auto& paragraph : _paragraphs) {
        Section s = ParagraphSection(paragraph);
        addText(_headerTextTemplate, s.title);
        addText(_bodyTextTemplate, s.body);
    }
}

void ZOZInfoController::addText(const Prefab& prefab, const std::string& text) {
    if (!prefab || !_scrollRect || !_scrollRect->content) return;
    GameObject* go = Instantiate(prefab, _scrollRect->content->gameObject());
    if (auto* label = go->GetComponent<Text>()) label->SetText(text);
}

void ZOZInfoController::refresh() { StartRoutine(rebuildNextFrame()); }

Routine ZOZInfoController::rebuildNextFrame() {
    // Waiting a frame lets the rebuild take in changes made during the current one.
    co_await NextFrame();
    if (_scrollRect && _scrollRect->content) LayoutRebuilder::ForceRebuildLayoutImmediate(_scrollRect->content);
}

void ZOZInfoController::checkIfShowingButton() {
    // Without loaded rules the button keeps its present state.
    if (!GameRules::instance || !GameRules::instance->_rules || !ZOZButtonMenu) return;
    ZOZButtonMenu->SetActive(GameRules::instance->_rules->isZOZ);
}
