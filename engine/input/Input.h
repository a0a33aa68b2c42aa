#pragma once
// Player input: touches (pointer 0 doubles as the mouse) and keys. Front-ends, tests and the
// automation console feed events in; they take effect at the next frame's input step, when the
// event system also delivers the pointer events to the UI.
#include "engine/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin bottom left
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

enum class KeyCode {
    None,
    Escape,
    Return,
    Backspace,
    Space,
    Tab,
    Delete,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

// "Escape" (also "Back"), "Return" (also "Enter"), "Space", "A", "Alpha1" or "1", ...; None when unknown.
KeyCode KeyCodeFromName(std::string_view name);
std::string KeyCodeName(KeyCode key);

class Input {
public:
    // ---- reading (main thread, during a frame) ----
    static int touchCount();
    static Touch GetTouch(int index);  // a default touch when out of range
    static const std::vector<Touch>& touches();
    static bool GetMouseButton(int button);  // button 0 only: pointer 0 held
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    static const std::string& inputString();  // characters typed this frame

    // ---- feeding (applied at the next frame's input step) ----
    static void PointerDown(Vector2 screen, int pointerId = 0);
    static void PointerMove(Vector2 screen, int pointerId = 0);
    static void PointerUp(Vector2 screen, int pointerId = 0);
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    static void TypeText(std::string_view utf8);
    // Forgets every touch, key and queued event.
    static void Reset();

    // The input step of a frame (run by the event system's input hook): applies queued events
    // and calls onPointer for each pointer event in order.
    enum class PointerKind { Down, Move, Up };
    struct PointerEvent {
        PointerKind kind;
        Vector2 position;
        int pointerId;
    };
    template <class F>
    static void BeginFrame(F&& onPointer) {
        for (auto& e : beginFrame()) onPointer(e);
    }

private:
    static std::vector<PointerEvent> beginFrame();
};

}  // namespace Engine
