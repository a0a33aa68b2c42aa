#pragma once
// The platform's analytics events with their delivery: one entry per replay id, made when the
// event is requested (also for those pending when the page starts) and retitled when its batch
// succeeds or fails, with the counts of requests, successes and failures. The request events come
// on the platform client's threads: there the page only looks entries up (under the entry map's
// lock) and hands every change to the main thread.
#include "framework/core/platform/RequestHandler.h"
#include "framework/measurement/adminpanel/PanelUi.h"
#include "framework/measurement/adminpanel/Tabs.h"

#include "wire/platform/Oskel_types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace ZeltoAdminPanel::Scripts {

namespace Oskel = ZeltoExternals::Oskel;

class AnalyticsEventsPage : public TabPage {
public:
    Engine::Text* requestsText = nullptr;
    Engine::Text* successfulText = nullptr;
    Engine::Text* failsText = nullptr;
    Ui::EntryStack entries;

    static Engine::GameObject* Build(Engine::GameObject* parent);

    void Init() override;
    int Requested() const { return requested; }
    int Successful() const { return successful; }
    int Failed() const { return failed; }
    size_t EntryCount() const;
    // The entry's title and content texts; null when the replay id has no entry.
    Engine::Text* Title(const std::string& replayId) const;
    Engine::Text* Content(const std::string& replayId) const;

    // The content text of an event's data: "\r[key, value]" per pair.
    static std::string ContentText(const Oskel::AnalyticsEvent& event);

protected:
    void OnDestroy() override;

private:
    struct Entry {
        Engine::Ref<Engine::GameObject> object;
        Engine::Text* title = nullptr;
        Engine::Text* content = nullptr;
        bool placed = false;
    };
    // What the handlers reach, on any thread and after the page has gone.
    struct Shared {
        mutable std::mutex mu;
        std::map<std::string, std::shared_ptr<Entry>> entries;  // by replay id; mu
        Engine::Ref<AnalyticsEventsPage> page;                  // main thread only
    };
    enum class Outcome { Requested, Successful, Failed };

    static void OnRequested(const std::shared_ptr<Shared>& shared, const Oskel::AnalyticsEvent& event);
    static void OnCompleted(const std::shared_ptr<Shared>& shared,
                            const std::shared_ptr<ZeltoExternals::RequestHandler>& request, Outcome outcome);
    static void Apply(const std::shared_ptr<Shared>& shared, const std::shared_ptr<Entry>& entry,
                      const Oskel::AnalyticsEvent& event, Outcome outcome, const std::string& status);
    std::shared_ptr<Entry> MakeEntry();
    void Show(Entry& entry, const std::string& title, const std::string& content, Outcome outcome);
    void ShowCounters();

    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    int requested = 0, successful = 0, failed = 0;
    uint64_t requestedHandle = 0, succeededHandle = 0, failedHandle = 0;
    bool initDone = false;
};

}  // namespace ZeltoAdminPanel::Scripts
