/*
 * Queues pointer, key and text input and turns it into per-frame state in one step. The feeding
 * calls only append to queues; beginFrame ages the old state, applies the queues in order and
 * hands the pointer events back for delivery. The reading calls look at the result, which stays
 * put until the next step or Reset. It all lives in one static InputState without a lock, so
 * feeding and reading belong on the same thread.
 */
#include "engine/input/Input.h"

#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace Engine {

namespace {

// The queues hold input not yet applied; down, up, typed, mouseDown and mouseUp describe one
// frame, while held and mousePos carry over.
struct InputState {
    std::vector<Touch> touches;
    std::vector<Input::PointerEvent> queue;
    std::vector<std::pair<KeyCode, bool>> keyQueue;
    std::set<KeyCode> held, down, up;
    std::string typedQueue, typed;
    bool mouseDown = false, mouseUp = false;
    Vector2 mousePos;
};
InputState& st() {
    static InputState s;
    return s;
}

// The pointer can go stale when touches grows or shrinks, so look it up afresh for each event.
Touch* touchOf(int id) {
    for (auto& t : st().touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

// Indexed by KeyCode value, so the order must match the enum exactly; a new key needs its name at
// the same place.
const char* kNames[] = {
    "None",       "Escape", "Return", "Backspace", "Space",  "Tab",    "Delete", "UpArrow", "DownArrow", "LeftArrow",
    "RightArrow", "A",      "B",      "C",         "D",      "E",      "F",      "G",       "H",         "I",
    "J",          "K",      "L",      "M",         "N",      "O",      "P",      "Q",       "R",         "S",
    "T",          "U",      "V",      "W",         "X",      "Y",      "Z",      "Alpha0",  "Alpha1",    "Alpha2",
    "Alpha3",     "Alpha4", "Alpha5", "Alpha6",    "Alpha7", "Alpha8", "Alpha9", "F1",      "F2",        "F3",
    "F4",         "F5",     "F6",     "F7",        "F8",     "F9",     "F10",    "F11",     "F12",
};

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
    if (sameName(name, "Back")) return KeyCode::Escape;
    if (sameName(name, "Enter")) return KeyCode::Return;
    // Relies on Alpha0 to Alpha9 being consecutive: "7" becomes Alpha0 + 7, which is Alpha7.
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    for (size_t i = 1; i < std::size(kNames); ++i)
        if (sameName(name, kNames[i])) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

std::string KeyCodeName(KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < std::size(kNames) ? kNames[i] : "None";
}

int Input::touchCount() { return static_cast<int>(st().touches.size()); }
Touch Input::GetTouch(int i) {
    auto& t = st().touches;
    return i >= 0 && i < static_cast<int>(t.size()) ? t[i] : Touch{};
}
const std::vector<Touch>& Input::touches() { return st().touches; }
// A touch that ended this frame is still listed, so its phase is checked too. After a press and
// release within one step this is false, while GetMouseButtonDown and GetMouseButtonUp are both
// true.
bool Input::GetMouseButton(int b) {
    if (b != 0) return false;
    auto* t = touchOf(0);
    return t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
}
bool Input::GetMouseButtonDown(int b) { return b == 0 && st().mouseDown; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && st().mouseUp; }
Vector2 Input::mousePosition() { return st().mousePos; }
bool Input::GetKey(KeyCode k) { return st().held.count(k) > 0; }
bool Input::GetKeyDown(KeyCode k) { return st().down.count(k) > 0; }
bool Input::GetKeyUp(KeyCode k) { return st().up.count(k) > 0; }
bool Input::anyKey() { return !st().held.empty() || GetMouseButton(0); }
bool Input::anyKeyDown() { return !st().down.empty() || st().mouseDown; }
const std::string& Input::inputString() { return st().typed; }

void Input::PointerDown(Vector2 p, int id) {
    EventSystem::Ensure();
    st().queue.push_back({PointerKind::Down, p, id});
}
void Input::PointerMove(Vector2 p, int id) {
    EventSystem::Ensure();
    st().queue.push_back({PointerKind::Move, p, id});
}
void Input::PointerUp(Vector2 p, int id) {
    EventSystem::Ensure();
    st().queue.push_back({PointerKind::Up, p, id});
}
void Input::KeyDown(KeyCode k) {
    EventSystem::Ensure();
    st().keyQueue.emplace_back(k, true);
}
void Input::KeyUp(KeyCode k) {
    EventSystem::Ensure();
    st().keyQueue.emplace_back(k, false);
}
void Input::TypeText(std::string_view s) {
    EventSystem::Ensure();
    st().typedQueue += s;
}
void Input::Reset() { st() = InputState{}; }

std::vector<Input::PointerEvent> Input::beginFrame() {
    auto& s = st();
    // Finished touches go before new events are applied, so an ended touch stays readable until
    // the next step.
    std::erase_if(s.touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    s.down.clear();
    s.up.clear();
    for (auto& [k, isDown] : s.keyQueue) {
        if (isDown) {
            // Only a change of state counts: pressing a key already held adds nothing to down. A
            // press and release in one step lands in both down and up but not in held.
            if (s.held.insert(k).second) s.down.insert(k);
        } else if (s.held.erase(k)) s.up.insert(k);
    }
    s.keyQueue.clear();
    s.typed = std::move(s.typedQueue);
    // A moved-from string has unspecified contents, so it is cleared explicitly.
    s.typedQueue.clear();
    s.mouseDown = s.mouseUp = false;
    auto events = std::move(s.queue);
    s.queue.clear();
    for (auto& e : events) {
        Touch* t = touchOf(e.pointerId);
        if (e.kind == PointerKind::Down && !t) {
            s.touches.push_back({e.pointerId, e.position, {}, TouchPhase::Began, 1});
            if (e.pointerId == 0) s.mouseDown = true;
        } else if (t) {
            // Adds up over the step: moves from x 10 to 14 to 19 leave a delta of 9.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            if (e.kind == PointerKind::Up) {
                t->phase = TouchPhase::Ended;
                if (e.pointerId == 0) s.mouseUp = true;
            } else if (t->phase != TouchPhase::Began) {
                // Began survives moves in the same step, so readers still see the touch start.
                t->phase = TouchPhase::Moved;
            }
        }
        // Follows pointer 0 even when it has no touch, as when hovering.
        if (e.pointerId == 0) s.mousePos = e.position;
    }
    return events;
}

}  // namespace Engine
