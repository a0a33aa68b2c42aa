/*
 * Shows the platform's analytics events and how their delivery went. A requested event gets an
 * Entry under its replay id, and a completed batch finds the entries of its events by the same id;
 * both then queue Apply on the main thread, where Show fills the texts and moves the counters. The
 * handlers hold the Shared block instead of the page, so a late call finds an empty page reference
 * and stops. Build must come before Init, because it sets that reference.
 */
#include "framework/measurement/adminpanel/EventsPage.h"

#include "framework/core/platform/RequestHandlers.h"
#include "framework/core/platform/ZeltoPlatform.h"
#include "framework/core/platform/ZeltoPlatformClient.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <vector>

namespace ZeltoAdminPanel::Scripts {

using namespace Engine;
using ZeltoExternals::RequestHandler;
using ZeltoExternals::TrackAnalyticsEventsRequestHandler;
using ZeltoExternals::ZeltoPlatform;
using ZeltoExternals::ZeltoPlatformClient;

namespace {
constexpr int FontSize = 30;
constexpr float CountersHeight = 60;

std::string titleOf(const Oskel::AnalyticsEvent& e, const char* color, const std::string& status) {
    return "Analytics Event :" + e.name + " <color=" + color + ">" + status + "</color>";
}
}  // namespace

GameObject* AnalyticsEventsPage::Build(GameObject* parent) {
    auto* root = Ui::Fill("AnalyticsEventsPage", parent);
    auto* page = root->AddComponent<AnalyticsEventsPage>();
    auto* counters = Ui::Fill("Counters", root, {20, 0, 20, 0});
    RectOf(counters)->SetAnchors({0, 1}, {1, 1});
    RectOf(counters)->SetSizeDelta({-40, CountersHeight});
    RectOf(counters)->SetAnchoredPosition({0, -CountersHeight / 2});
    auto counter = [&](const char* name, float from, float to) {
        auto* go = Ui::Fill(name, counters);
        RectOf(go)->SetAnchors({from, 0}, {to, 1});
        return Ui::Label(go, "", FontSize, TextAnchor::MiddleLeft);
    };
    page->requestsText = counter("Requests", 0, 0.33f);
    page->successfulText = counter("Successful", 0.33f, 0.66f);
    page->failsText = counter("Fails", 0.66f, 1);
    // The top inset of 60 + 10 = 70 keeps the list 10 units below the counters strip.
    auto list = Ui::List("Entries", root, {20, 0, 20, CountersHeight + 10});
    page->entries = Ui::EntryStack(list.content, 12);
    page->shared->page = page;
    page->ShowCounters();
    return root;
}

void AnalyticsEventsPage::Init() {
    if (initDone) return;
    initDone = true;
    // The handlers copy this pointer, which keeps the mutex and the map alive for a call still
    // running when the page is destroyed.
    auto s = shared;
    succeededHandle = ZeltoPlatformClient::RequestSucceededEvent().Add(
        [s](const std::shared_ptr<RequestHandler>& r) { OnCompleted(s, r, Outcome::Successful); });
    failedHandle = ZeltoPlatformClient::RequestFailedEvent().Add(
        [s](const std::shared_ptr<RequestHandler>& r) { OnCompleted(s, r, Outcome::Failed); });
    requestedHandle =
        ZeltoPlatform::AnalyticsEventRequested().Add([s](const Oskel::AnalyticsEvent& e) { OnRequested(s, e); });
    // Subscribing comes before this pass, so an event requested in between is not missed. One that
    // arrives both ways still gets a single entry, because OnRequested checks the replay id.
    for (const auto& e : ZeltoPlatform::PendingAnalyticsEvents()) OnRequested(s, e);
}

void AnalyticsEventsPage::OnDestroy() {
    ZeltoPlatformClient::RequestSucceededEvent().Remove(succeededHandle);
    ZeltoPlatformClient::RequestFailedEvent().Remove(failedHandle);
    ZeltoPlatform::AnalyticsEventRequested().Remove(requestedHandle);
}

// Main thread: the entry is made and kept at once; filling it waits for the main-thread queue.
void AnalyticsEventsPage::OnRequested(const std::shared_ptr<Shared>& s, const Oskel::AnalyticsEvent& e) {
    auto* page = s->page.get();
    if (!page) return;
    {
        std::lock_guard lock(s->mu);
        // A repeated replay id makes no second entry and does not raise the request count.
        if (s->entries.count(e.replay_id)) return;
    }
    // Built with the lock released, so threads looking up entries do not wait for UI objects. Only
    // this main-thread method adds to the map, so the id found absent above is still absent at the
    // emplace.
    auto entry = page->MakeEntry();
    {
        std::lock_guard lock(s->mu);
        // The entry is in the map while its texts are still empty, so a completion that arrives
        // before the queued Apply has run already finds it.
        s->entries.emplace(e.replay_id, entry);
    }
    ZeltoPlatform::RunFromMainThread([s, entry, e] { Apply(s, entry, e, Outcome::Requested, "Requested"); });
}

// Any thread: only the lookups; every change goes to the main thread.
void AnalyticsEventsPage::OnCompleted(const std::shared_ptr<Shared>& s, const std::shared_ptr<RequestHandler>& r,
                                      Outcome outcome) {
    // Every kind of platform request raises these events; only batches of analytics events go
    // further.
    if (!r || r->RequestType() != TrackAnalyticsEventsRequestHandler::Type) return;
    auto* batch = dynamic_cast<TrackAnalyticsEventsRequestHandler*>(r.get());
    if (!batch) return;
    // A failed batch has one status text, taken from the request and shown on each of its events.
    std::string status = outcome == Outcome::Successful ? "Successful" : ToString(r->Status());
    for (const auto& e : batch->AnalyticsEvents) {
        std::shared_ptr<Entry> entry;
        {
            std::lock_guard lock(s->mu);
            auto it = s->entries.find(e.replay_id);
            // An event that has no entry here is skipped, so it does not reach the counters
            // either.
            if (it == s->entries.end()) continue;
            entry = it->second;
        }
        // The event and the status are captured by value, since the batch may be gone by the time
        // the main thread runs this.
        ZeltoPlatform::RunFromMainThread([s, entry, e, outcome, status] { Apply(s, entry, e, outcome, status); });
    }
}

void AnalyticsEventsPage::Apply(const std::shared_ptr<Shared>& s, const std::shared_ptr<Entry>& entry,
                                const Oskel::AnalyticsEvent& e, Outcome outcome, const std::string& status) {
    auto* page = s->page.get();
    // Checked again here because the page or the entry's object may have been destroyed while the
    // call was queued.
    if (!page || !entry->object) return;
    // The same cyan, green and red as in ShowCounters, so a title can be matched to its counter by
    // colour.
    const char* color = outcome == Outcome::Requested    ? "#00ffffff"
                        : outcome == Outcome::Successful ? "#00ff00ff"
                                                         : "#ff0000ff";
    page->Show(*entry, titleOf(e, color, status), ContentText(e), outcome);
}

std::shared_ptr<AnalyticsEventsPage::Entry> AnalyticsEventsPage::MakeEntry() {
    auto entry = std::make_shared<Entry>();
    auto* go = GameObject::Create<RectTransform>("Entry", entries.Container() ? entries.Container()->gameObject()
                                                                              : gameObject());
    go->SetActive(false);  // shown once filled
    auto* title = Ui::Fill("Title", go);
    // Title and content both hang from the top edge with a top pivot, so Show can place the
    // content from the title's height alone.
    RectOf(title)->SetAnchors({0, 1}, {1, 1});
    RectOf(title)->SetPivot({0.5f, 1});
    entry->title = Ui::Label(title, "", FontSize);
    auto* content = Ui::Fill("Content", go);
    RectOf(content)->SetAnchors({0, 1}, {1, 1});
    RectOf(content)->SetPivot({0.5f, 1});
    entry->content = Ui::Label(content, "", FontSize - 4, TextAnchor::UpperLeft, Ui::Html("#c0c0c0ff"));
    entry->object = go;
    return entry;
}

// Sets the texts every time but lays the entry out only once; a later status keeps the place and
// height of the first. The counters count outcomes, not entries: an event that is requested and
// then fails raises Requests and Fails by one each.
void AnalyticsEventsPage::Show(Entry& entry, const std::string& title, const std::string& content, Outcome outcome) {
    entry.title->text = title;
    entry.content->text = content;
    if (!entry.placed) {
        entry.placed = true;
        auto* go = entry.object.get();
        go->SetActive(true);
        // The entry takes its full width before its texts are measured, since the height of
        // wrapped text depends on the width.
        RectOf(go)->SetAnchors({0, 1}, {1, 1});
        RectOf(go)->SetSizeDelta({0, 0});
        float titleHeight = Ui::TextHeight(*entry.title);
        RectOf(entry.title->gameObject())->SetSizeDelta({0, titleHeight});
        // With a title 40 high the content starts at y -40; if the content is 60 high, the stack
        // reserves 100 for the entry.
        RectOf(entry.content->gameObject())->SetAnchoredPosition({0, -titleHeight});
        float contentHeight = content.empty() ? 0 : Ui::TextHeight(*entry.content);
        RectOf(entry.content->gameObject())->SetSizeDelta({0, contentHeight});
        entries.Add(RectOf(go), titleHeight + contentHeight);
    }
    // The conditional yields the chosen member itself, not a copy, so the increment changes the
    // page's counter.
    ++(outcome == Outcome::Requested ? requested : outcome == Outcome::Successful ? successful : failed);
    ShowCounters();
}

void AnalyticsEventsPage::ShowCounters() {
    if (requestsText) requestsText->text = "<color=#00ffffff>Requests</color> : " + std::to_string(requested);
    if (successfulText) successfulText->text = "<color=#00ff00ff>Successful</color> : " + std::to_string(successful);
    if (failsText) failsText->text = "<color=#ff0000ff>Fails</color> : " + std::to_string(failed);
}

std::string AnalyticsEventsPage::ContentText(const Oskel::AnalyticsEvent& e) {
    std::string out;
    // Data of a=1 and b=2 gives "\r[a, 1]\r[b, 2]". An event without data gives an empty string,
    // for which Show reserves no height.
    for (const auto& [key, value] : e.data) out += "\r[" + key + ", " + value + "]";
    return out;
}

size_t AnalyticsEventsPage::EntryCount() const {
    std::lock_guard lock(shared->mu);
    return shared->entries.size();
}

Text* AnalyticsEventsPage::Title(const std::string& replayId) const {
    std::lock_guard lock(shared->mu);
    auto it = shared->entries.find(replayId);
    // The text belongs to the entry's object, so null is returned once that object is destroyed,
    // even though the entry stays in the map.
    return it == shared->entries.end() || !it->second->object ? nullptr : it->second->title;
}

Text* AnalyticsEventsPage::Content(const std::string& replayId) const {
    std::lock_guard lock(shared->mu);
    auto it = shared->entries.find(replayId);
    return it == shared->entries.end() || !it->second->object ? nullptr : it->second->content;
}

}  // namespace ZeltoAdminPanel::Scripts
