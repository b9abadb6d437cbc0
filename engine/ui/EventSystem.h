// Pointer input for canvases. The active EventSystem object reads the frame's mouse events (before
// Update), raycasts the canvases' graphics top-most first (a canvas takes part through an enabled
// GraphicRaycaster on it or above it) and sends enter/exit, down/up/click and begin-drag/drag/
// end-drag to the nearest handler up the tree from what was hit. With no active, enabled
// EventSystem nothing reacts. It also holds the selected object (the focused input field).
#pragma once

#include <functional>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class Engine;
class GameObject;
class Graphic;

struct PointerEventData {
    Vector2 position;  // screen pixels, y up
    Vector2 delta;     // since the last event
    Vector2 pressPosition;
    int button = 0;
    int clickCount = 0;
    bool dragging = false;
    Ref<GameObject> pointerEnter;  // what is under the pointer
    Ref<GameObject> pointerPress;  // what took the press
    Ref<GameObject> pointerDrag;   // what takes the drag
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

class EventSystem : public Component {
public:
    // Pixels the pointer moves with the button held before a drag begins.
    int pixelDragThreshold = 5;

    // The active, enabled event system; none when there is none.
    static EventSystem* current();
    GameObject* currentSelectedGameObject() const { return m_selected.get(); }
    void SetSelectedGameObject(GameObject* go);
    bool IsPointerOverGameObject() const;

    // The raycast targets under a screen point (pixels, y up), top-most first.
    static std::vector<Graphic*> RaycastAll(Vector2 screen);

    // Hooks pointer processing into the engine's frame (the engine does this).
    static void Install(Engine& engine);
    static void Process();

    void OnDisable() override;

private:
    void HandleMove(Vector2 at);
    void HandleDown(Vector2 at, int button);
    void HandleUp(Vector2 at, int button);
    void SetHover(GameObject* target);

    Ref<GameObject> m_selected;
    PointerEventData m_pointer;
    bool m_pressed = false;
};

// The nearest object from `go` up whose components handle H, or none.
template <typename H>
GameObject* FindHandler(GameObject* go);

}  // namespace engine
