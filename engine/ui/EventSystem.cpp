/*
 * Turns the frame's mouse events into hover, press, click and drag calls on UI handlers. Process
 * places the canvases and rebuilds the draw order, then feeds the events in sequence to the
 * current event system. HandleDown and HandleUp both start with HandleMove, so hover is up to date
 * before a target is chosen. Targets are found by walking up the tree from the top-most hit, and
 * m_pointer carries them from one event to the next.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Collects the enabled components on one object that implement H. A null or inactive object gives
// an empty list, so Send to a missing target does nothing.
template <typename H>
std::vector<H*> HandlersOn(GameObject* go) {
    std::vector<H*> out;
    if (!go || !go->activeInHierarchy()) return out;
    for (auto& c : go->components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && !c->IsDestroyPending() && c->enabled())
            out.push_back(h);
    return out;
}

// Sends to every handler on `go`; handlers may destroy things, so the list is taken first.
template <typename H, typename Fn>
void Send(GameObject* go, Fn fn) {
    for (H* h : HandlersOn<H>(go)) fn(*h);
}

// The nearest raycaster on the way up decides alone: a disabled one blocks the graphic even if an
// enabled one sits higher.
bool CanHit(Graphic* g) {
    if (!g->raycastTarget || !g->enabled()) return false;
    for (Transform* t = g->transform(); t; t = t->parent())
        if (auto* r = t->gameObject()->GetComponent<GraphicRaycaster>()) return r->enabled();
    return false;
}

}  // namespace

// Starts at go itself. An object whose handlers are all disabled is passed over, and the search
// goes on with its parent.
template <typename H>
GameObject* FindHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (!HandlersOn<H>(t->gameObject()).empty()) return t->gameObject();
    return nullptr;
}

EventSystem* EventSystem::current() {
    EventSystem* found = nullptr;
    World::Get().ForEachBehaviour([&](Component& c) {
        // The loop cannot stop early, so this check keeps the first match.
        if (!found) found = dynamic_cast<EventSystem*>(&c);
    });
    return found;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    m_selected = go;
}

bool EventSystem::IsPointerOverGameObject() const {
    return m_pointer.pointerEnter.get() != nullptr;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screen) {
    std::vector<Graphic*> out;
    // GUI pixels (y down) as the graphics draw.
    Vector2 gui(screen.x, static_cast<float>(Screen::height()) - screen.y);
    const auto& drawn = CanvasSystem::DrawOrder();
    // The order lists the top graphic last, so walking backwards puts the top-most hit first.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        Graphic* g = it->graphic.get();
        // The order was gathered earlier, and a graphic in it may be gone by now.
        if (!g || !CanHit(g)) continue;
        Rect r = g->ScreenRect();
        if (!r.Contains(gui)) continue;
        // Parts of a graphic hidden by a mask do not take hits.
        if (it->clipped && !it->clip.Contains(gui)) continue;
        out.push_back(g);
    }
    return out;
}

void EventSystem::Install(Engine& engine) {
    engine.AddHook(FramePhase::AfterFixedSteps, [] { Process(); });
}

void EventSystem::Process() {
    EventSystem* es = current();
    if (!es) return;
    // Placing and collecting first makes the events hit this frame's layout and not that of the
    // last drawing.
    CanvasSystem::UpdateCanvases();
    CanvasSystem::CollectDrawOrder();
    for (const InputEvent& e : Input::FrameEvents()) {
        if (es != current()) return;  // a handler switched it off
        switch (e.kind) {
            case InputEvent::Kind::MouseMove:
                es->HandleMove(e.position);
                break;
            case InputEvent::Kind::MouseDown:
                es->HandleDown(e.position, e.id);
                break;
            case InputEvent::Kind::MouseUp:
                es->HandleUp(e.position, e.id);
                break;
            default:
                break;
        }
    }
}

// The drag end and the exits are sent before the reset because the handlers receive m_pointer. The
// selected object is kept.
void EventSystem::OnDisable() {
    // Pointer state does not outlive the switch: nothing stays pressed or hovered.
    if (m_pointer.dragging)
        Send<IEndDragHandler>(m_pointer.pointerDrag.get(),
                              [&](IEndDragHandler& h) { h.OnEndDrag(m_pointer); });
    SetHover(nullptr);
    m_pointer = PointerEventData{};
    m_pressed = false;
}

// Moving from Panel/A to its sibling Panel/B exits A and enters B, while Panel, present in both
// chains, hears nothing.
void EventSystem::SetHover(GameObject* target) {
    GameObject* old = m_pointer.pointerEnter.get();
    if (old == target) return;
    // Exit the objects from the old one up that do not hold the new one, enter the new chain likewise.
    std::vector<GameObject*> newChain;
    for (Transform* t = target ? target->transform() : nullptr; t; t = t->parent())
        newChain.push_back(t->gameObject());
    std::vector<GameObject*> oldChain;
    for (Transform* t = old ? old->transform() : nullptr; t; t = t->parent())
        oldChain.push_back(t->gameObject());
    // Set before sending, so exit and enter handlers already see the new target.
    m_pointer.pointerEnter = target;
    for (GameObject* go : oldChain)
        if (std::find(newChain.begin(), newChain.end(), go) == newChain.end())
            Send<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(m_pointer); });
    // Enters run from the outermost object inwards; the exits above run from the innermost
    // outwards.
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (std::find(oldChain.begin(), oldChain.end(), *it) == oldChain.end())
            Send<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(m_pointer); });
}

void EventSystem::HandleMove(Vector2 at) {
    // The delta needs the old position, so it is taken before the overwrite.
    m_pointer.delta = at - m_pointer.position;
    m_pointer.position = at;
    auto hits = RaycastAll(at);
    SetHover(hits.empty() ? nullptr : hits[0]->gameObject());
    if (!m_pressed || m_pointer.delta == Vector2(0, 0)) return;
    GameObject* drag = m_pointer.pointerDrag.get();
    if (!drag) return;
    if (!m_pointer.dragging) {
        // Measured from the press point, not per event: with a threshold of 5, two moves of 3
        // pixels in one direction start the drag on the second. Once started, it continues even if
        // the pointer comes back.
        if ((at - m_pointer.pressPosition).magnitude() < static_cast<float>(pixelDragThreshold)) return;
        m_pointer.dragging = true;
        Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(m_pointer); });
    }
    // Read from m_pointer again because OnBeginDrag may have destroyed or replaced the target.
    Send<IDragHandler>(m_pointer.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(m_pointer); });
}

void EventSystem::HandleDown(Vector2 at, int button) {
    if (button != 0) return;
    // Runs while m_pressed is still false, so the jump to the press point updates hover without
    // counting as a drag.
    HandleMove(at);
    m_pressed = true;
    m_pointer.delta = Vector2(0, 0);
    m_pointer.button = button;
    m_pointer.pressPosition = at;
    m_pointer.dragging = false;
    GameObject* hit = m_pointer.pointerEnter.get();
    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    // An object that handles only clicks still becomes the press target when no press handler is
    // found above the hit.
    if (!press) press = FindHandler<IPointerClickHandler>(hit);
    m_pointer.pointerPress = press;
    m_pointer.pointerDrag = FindHandler<IDragHandler>(hit);
    // A press that finds no handler leaves press null and so clears the selection.
    if (press != m_selected.get()) m_selected = press;
    Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(m_pointer); });
}

void EventSystem::HandleUp(Vector2 at, int button) {
    // A release whose press was not seen, or was dropped by OnDisable, is ignored.
    if (button != 0 || !m_pressed) return;
    // m_pressed is still true here, so the last movement can deliver a drag or even begin one
    // before the release.
    HandleMove(at);
    m_pressed = false;
    GameObject* press = m_pointer.pointerPress.get();
    Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(m_pointer); });
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(m_pointer.pointerEnter.get());
    // A click needs the release to resolve to the same object that took the press, with no drag in
    // between. Sliding off a button before letting go gives an up but no click.
    if (press && clickTarget == press && !m_pointer.dragging) {
        m_pointer.clickCount = 1;
        Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(m_pointer); });
    }
    if (m_pointer.dragging)
        Send<IEndDragHandler>(m_pointer.pointerDrag.get(),
                              [&](IEndDragHandler& h) { h.OnEndDrag(m_pointer); });
    // Cleared only after OnEndDrag, whose handlers still see dragging set and the drag target in
    // place.
    m_pointer.dragging = false;
    m_pointer.pointerPress = nullptr;
    m_pointer.pointerDrag = nullptr;
}

// The template's body lives in this source file, so other files can link only against the types
// instantiated here. Using FindHandler elsewhere with another handler type needs a line here.
template GameObject* FindHandler<IPointerDownHandler>(GameObject*);
template GameObject* FindHandler<IPointerClickHandler>(GameObject*);
template GameObject* FindHandler<IDragHandler>(GameObject*);

// clang-format off
static ComponentType<EventSystem> kEventSystemType("EventSystem", {
    Field("pixelDragThreshold", &EventSystem::pixelDragThreshold),
});
// clang-format on

}  // namespace engine
