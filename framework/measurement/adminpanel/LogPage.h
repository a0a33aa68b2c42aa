#pragma once
// The captured log: one entry per line logged while the game runs (coloured by kind, its stack
// trace shown on a press), a case-insensitive search that hides what does not match, and a pass
// each frame that makes the entries outside the visible area fully transparent. The log's lines
// arrive on the logging threads and are handed to the main thread.
#include "framework/measurement/adminpanel/PanelUi.h"
#include "framework/measurement/adminpanel/Tabs.h"

#include "engine/Debug.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Engine {
class InputField;
}

namespace ZeltoAdminPanel::Scripts {

enum class ZeltoLogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
const char* Name(ZeltoLogType type);
ZeltoLogType ToZeltoLogType(Engine::LogType type);

struct ZeltoLog {
    std::string Condition;
    std::string StackTrace;
    ZeltoLogType LogType = ZeltoLogType::Log;
};

class LogPage : public TabPage {
public:
    Ui::EntryStack entries;
    Engine::RectTransform* visibleArea = nullptr;
    Engine::Text* stackTraceText = nullptr;
    Engine::InputField* filter = nullptr;

    static Engine::GameObject* Build(Engine::GameObject* parent);

    void Init() override;
    // Main thread: the record's entry, hidden while a search is active; without `grow` the list's
    // size follows at the next entry that grows it (EntryStack::Grow).
    void AddLog(const ZeltoLog& record, bool grow = true);
    // An empty filter ends the search and shows every entry; another hides the shown entries
    // whose message does not contain it, ignoring case.
    void Search(const std::string& text);
    // Entries outside the visible area's vertical extent fully transparent, the others opaque.
    void UpdateTransparency();
    void ShowStackTrace(size_t entry);

    size_t EntryCount() const { return items.size(); }
    Engine::Text* EntryText(size_t entry) const { return items[entry].text; }
    bool EntryShown(size_t entry) const { return !items[entry].hidden; }

    // "<color=C>Kind: </color>\nmessage\n".
    static std::string FormatEntry(const ZeltoLog& record);
    static const char* Colour(ZeltoLogType type);

protected:
    void Update() override { UpdateTransparency(); }
    void OnDestroy() override;

private:
    struct Item {
        Engine::Text* text = nullptr;
        ZeltoLog record;
        bool hidden = false;
        float top = 0;  // below the container's top edge
        float height = 0;
    };
    // Lines on their way from the logging threads.
    struct Inbox {
        std::mutex mu;
        std::vector<ZeltoLog> lines;  // mu
        bool posted = false;          // mu: a drain is queued
        Engine::Ref<LogPage> page;    // main thread only
    };
    static void Drain(const std::shared_ptr<Inbox>& inbox);
    void Restack();

    std::vector<Item> items;
    bool searching = false;
    float visibleBottom = 0, visibleTop = 0;  // world y of the visible area, taken at Init
    std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
    Engine::LogListeners::Handle listener = 0;
};

}  // namespace ZeltoAdminPanel::Scripts
