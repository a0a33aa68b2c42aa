/*
 * Takes log lines from the threads that log them and turns them into entries that can be pressed
 * and searched. The listener puts each line into the Inbox and queues one Drain per burst; Drain
 * takes the batch on the main thread, adds each line through AddLog and grows the list once at the
 * end. Search sets the hidden flags and Restack lays out what is left. UpdateTransparency relies
 * on the tops that AddLog and Restack store in the items.
 */
#include "framework/measurement/adminpanel/LogPage.h"

#include "framework/core/MainThreadDispatch.h"

#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>

namespace ZeltoAdminPanel::Scripts {

using namespace Engine;

namespace {
constexpr int FontSize = 26;
constexpr float FilterHeight = 80;
constexpr float StackHeight = 280;

std::string lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values other than EOF, so a byte above 127 has to
    // become an unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

const char* Name(ZeltoLogType type) {
    switch (type) {
        case ZeltoLogType::Error: return "Error";
        case ZeltoLogType::Assert: return "Assert";
        case ZeltoLogType::Warning: return "Warning";
        case ZeltoLogType::Log: return "Log";
        case ZeltoLogType::Exception: return "Exception";
    }
    return "Log";
}

// The result is never Assert; a type without a case of its own becomes Log.
ZeltoLogType ToZeltoLogType(LogType type) {
    switch (type) {
        case LogType::Error: return ZeltoLogType::Error;
        case LogType::Warning: return ZeltoLogType::Warning;
        case LogType::Exception: return ZeltoLogType::Exception;
        case LogType::Log: break;
    }
    return ZeltoLogType::Log;
}

const char* LogPage::Colour(ZeltoLogType type) {
    switch (type) {
        case ZeltoLogType::Error: return "red";
        case ZeltoLogType::Assert: return "cyan";
        case ZeltoLogType::Warning: return "yellow";
        case ZeltoLogType::Log: return "green";
        case ZeltoLogType::Exception: return "red";
    }
    return "white";
}

// A warning "low memory" gives "<color=yellow>Warning: </color>\nlow memory\n". The stack trace is
// left out, as ShowStackTrace displays it separately.
std::string LogPage::FormatEntry(const ZeltoLog& r) {
    return std::string("<color=") + Colour(r.LogType) + ">" + Name(r.LogType) + ": </color>\n" + r.Condition + "\n";
}

GameObject* LogPage::Build(GameObject* parent) {
    auto* root = Ui::Fill("LogPage", parent);
    auto* page = root->AddComponent<LogPage>();
    auto* field = Ui::Fill("Search", root, {20, 0, 20, 0});
    RectOf(field)->SetAnchors({0, 1}, {1, 1});
    RectOf(field)->SetSizeDelta({-40, FilterHeight});
    RectOf(field)->SetAnchoredPosition({0, -FilterHeight / 2});
    page->filter = field->AddComponent<InputField>();
    page->filter->targetGraphic = Ui::Box(field, Ui::Unselected);
    page->filter->textComponent = Ui::Label(Ui::Fill("Text", field, {16, 0, 16, 0}), "", 32, TextAnchor::MiddleLeft);
    page->filter->placeholder = Ui::Label(Ui::Fill("Placeholder", field, {16, 0, 16, 0}), "Search", 32,
                                          TextAnchor::MiddleLeft, Ui::Html("#808080ff"));
    Ref<LogPage> self(page);
    page->filter->onEndEdit.AddListener([self](const std::string& text) {
        if (auto* p = self.get()) p->Search(text);
    });
    // The bottom inset clears the 280 high stack trace panel and the top inset the 80 high filter,
    // with 10 units to spare at each.
    auto list = Ui::List("Entries", root, {20, StackHeight + 10, 20, FilterHeight + 10});
    page->visibleArea = list.viewport;
    page->entries = Ui::EntryStack(list.content, 6);
    auto* stack = Ui::Fill("StackTrace", root, {20, 0, 20, 0});
    RectOf(stack)->SetAnchors({0, 0}, {1, 0});
    RectOf(stack)->SetPivot({0.5f, 0});
    RectOf(stack)->SetSizeDelta({-40, StackHeight});
    Ui::Box(stack, Ui::Unselected);
    page->stackTraceText = Ui::Label(Ui::Fill("Text", stack, {12, 12, 12, 12}), "", 24);
    page->inbox->page = page;
    return root;
}

void LogPage::Init() {
    if (listener) return;
    Vector3 corners[4];
    if (visibleArea) {
        visibleArea->GetWorldCorners(corners);
        visibleBottom = corners[0].y;
        visibleTop = corners[1].y;
    }
    // The listener shares ownership of the inbox and never touches the page, so a line logged
    // while the page goes away still has somewhere to land.
    auto box = inbox;
    listener = Debug::logMessageReceived().Add([box](const std::string& m, const std::string& st, LogType type) {
        bool post = false;
        {
            std::lock_guard lock(box->mu);
            box->lines.push_back({m, st, ToZeltoLogType(type)});
            // Only the line that finds no drain queued posts one. If three lines come before the
            // main thread runs, the first posts and the other two just join the vector.
            post = !box->posted;
            box->posted = true;
        }
        // Posted with the lock released, because Drain takes the same mutex.
        if (post) Zelto::Common::DispatchToMainThread([box] { Drain(box); });
    });
}

void LogPage::OnDestroy() { Debug::logMessageReceived().Remove(listener); }

void LogPage::Drain(const std::shared_ptr<Inbox>& box) {
    std::vector<ZeltoLog> lines;
    {
        std::lock_guard lock(box->mu);
        // Taking the lines and clearing the flag under one lock means that a line arriving later
        // queues its own drain. The entries are built after the lock is released, so a line logged
        // meanwhile can enter the inbox.
        lines.swap(box->lines);
        box->posted = false;
    }
    auto* page = box->page.get();
    // The batch has already left the inbox, so without a page or a running engine its lines are
    // dropped.
    if (!page || !Runtime::HasCurrent()) return;
    for (const auto& line : lines) page->AddLog(line, false);
    page->entries.Grow();
}

void LogPage::AddLog(const ZeltoLog& record, bool grow) {
    auto* container = entries.Container();
    auto* go = GameObject::Create<RectTransform>("Entry", container ? container->gameObject() : gameObject());
    RectOf(go)->SetAnchors({0, 1}, {1, 1});
    RectOf(go)->SetSizeDelta({0, 0});
    Item item;
    item.text = Ui::Label(go, FormatEntry(record), FontSize);
    item.text->raycastTarget = true;
    item.record = record;
    item.height = Ui::TextHeight(*item.text);
    auto* button = go->AddComponent<Button>();
    button->targetGraphic = item.text;
    Ref<LogPage> self(this);
    // The index is taken before the push_back, so it is this item's position. It stays right
    // because items are only appended, while a pointer into the vector would dangle when it grows.
    size_t index = items.size();
    button->onClick.AddListener([self, index] {
        if (auto* p = self.get()) p->ShowStackTrace(index);
    });
    // A line that arrives during a search is recorded but stays hidden, match or not, until an
    // empty filter ends the search.
    item.hidden = searching;
    if (item.hidden) {
        go->SetActive(false);
    } else {
        entries.Add(RectOf(go), item.height, grow);
        // Positions below the container's top edge are negative, so an entry placed at y -120 gets
        // a top of 120.
        item.top = -RectOf(go)->anchoredPosition().y;
    }
    items.push_back(std::move(item));
}

void LogPage::ShowStackTrace(size_t entry) {
    if (stackTraceText && entry < items.size()) stackTraceText->text = items[entry].record.StackTrace;
}

void LogPage::Search(const std::string& text) {
    searching = !text.empty();
    const std::string wanted = lower(text);
    for (auto& item : items) {
        if (!searching) item.hidden = false;
        else if (!item.hidden && lower(item.record.Condition).find(wanted) == std::string::npos) item.hidden = true;
        item.text->gameObject()->SetActive(!item.hidden);
    }
    Restack();
}

// Stacks the shown entries again in logged order, with the heights measured in AddLog. Hidden
// items keep an old top, which UpdateTransparency does not read.
void LogPage::Restack() {
    entries.Reset();
    for (auto& item : items) {
        if (item.hidden) continue;
        auto* rect = RectOf(item.text->gameObject());
        entries.Add(rect, item.height, false);
        item.top = -rect->anchoredPosition().y;
    }
    entries.Grow();
}

void LogPage::UpdateTransparency() {
    auto* container = entries.Container();
    if (!container || items.empty()) return;
    const float containerTop = container->position().y + container->rect().yMax() * container->lossyScale().y;
    const float scale = container->lossyScale().y;
    for (auto& item : items) {
        if (item.hidden) continue;
        // Converts the entry's top edge to world units: with the container's top at 1000, a scale
        // of 0.5 and a top of 120, y is 940, which is outside a visible range of 200 to 900.
        float y = containerTop - item.top * scale;
        float alpha = y < visibleBottom || y > visibleTop ? 0.0f : 1.0f;
        if (item.text->color.a != alpha) item.text->color.a = alpha;
    }
}

}  // namespace ZeltoAdminPanel::Scripts
