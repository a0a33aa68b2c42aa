#pragma once
// Pointer events and the handler interfaces components implement to receive them. An event goes
// to the first object, from the one hit upwards, with an enabled component handling it.
#include "engine/Object.h"

namespace Engine {

struct RaycastResult {
    GameObject* gameObject = nullptr;  // the topmost raycast target under the point
    Vector2 screenPosition;
    double sortKey = 0;  // canvas rank of the hit
    int depth = 0;       // draw order within its canvas
    bool isValid() const { return gameObject != nullptr; }
};

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;  // screen pixels
    Vector2 pressPosition;
    Vector2 delta;                        // since the last event of this pointer
    RaycastResult pointerCurrentRaycast;  // what is under the pointer now
    RaycastResult pointerPressRaycast;    // what was under it at the press
    GameObject* pointerPress = nullptr;   // the object that took the press
    GameObject* pointerDrag = nullptr;    // the object that takes drags
    GameObject* pointerEnter = nullptr;
    bool eligibleForClick = false;
    bool dragging = false;
    int clickCount = 0;
    bool used = false;
    void Use() { used = true; }
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace Engine
