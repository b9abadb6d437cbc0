/*
 * Runs the GUI once per frame: it turns the frame's input into GUI events, offers each one to the
 * components' OnGUI from the top-most down until one uses it, then has them all paint and hands
 * the collected quads to the renderer. Run drives this through BuildEvents, NextEvent and Call.
 * The pointer, held buttons, modifiers and each component's depth outlive the frame in PassData,
 * while hot control, focus and control names live in the GUI state shared with the controls. Input
 * has to come before painting, so that the picture shows what the input changed.
 */
#include "engine/gui/GUIPass.h"

#include <algorithm>
#include <exception>
#include <numeric>
#include <set>
#include <unordered_map>

#include "engine/gui/Font.h"
#include "engine/gui/GUI.h"
#include "engine/gui/Utf8.h"
#include "engine/input/Input.h"
#include "engine/io/Debug.h"
#include "engine/render/GUIRenderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// An event to replay, with the pointer in screen GUI pixels (its mousePosition turns local inside groups).
struct PassEvent {
    Event event;
    Vector2 screen;
};

struct PassData {
    // Depth is known only after OnGUI has set it, so the value left by a component's last call
    // orders the next pass.
    std::unordered_map<int, int> depths;  // by component instance id
    // Held buttons, kept across frames so that a plain move can be told from a drag.
    bool buttons[3] = {false, false, false};
    Vector2 pointer;  // last pointer position, engine pixels (y up)
    std::set<KeyCode> modifiers;
    std::vector<detail::GUIQuad> lastPaint;
};

PassData& Data() {
    static PassData data;
    return data;
}

Vector2 ToGui(Vector2 p) {
    // Flips y: on a screen 600 high, engine y 100 becomes GUI y 500.
    return Vector2(p.x, static_cast<float>(Screen::height()) - p.y);
}

// Keys whose press types text: the text that follows the press rides on its event.
bool TypesText(KeyCode k) {
    // Relies on the values of KeyCode: 32 to 126, and the keypad keys lying in one run from
    // Keypad0 to KeypadPlus.
    int v = static_cast<int>(k);
    return (v >= 32 && v <= 126) ||
           (v >= static_cast<int>(KeyCode::Keypad0) && v <= static_cast<int>(KeyCode::KeypadPlus));
}

bool IsModifier(KeyCode k) {
    return k == KeyCode::LeftShift || k == KeyCode::RightShift || k == KeyCode::LeftControl ||
           k == KeyCode::RightControl || k == KeyCode::LeftAlt || k == KeyCode::RightAlt;
}

void SetModifiers(Event& e) {
    const auto& m = Data().modifiers;
    e.shift = m.count(KeyCode::LeftShift) || m.count(KeyCode::RightShift);
    e.control = m.count(KeyCode::LeftControl) || m.count(KeyCode::RightControl);
    e.alt = m.count(KeyCode::LeftAlt) || m.count(KeyCode::RightAlt);
}

std::vector<PassEvent> BuildEvents() {
    // Replays the input in order and updates PassData along the way, so each event carries the
    // modifiers and pointer of its own moment, not those at the end of the frame.
    PassData& d = Data();
    std::vector<PassEvent> out;
    const auto& in = Input::FrameEvents();
    auto key = [&](EventType type, KeyCode code, char32_t ch) {
        PassEvent pe;
        pe.event.type = type;
        pe.event.keyCode = code;
        pe.event.character = ch;
        SetModifiers(pe.event);
        pe.screen = ToGui(d.pointer);
        out.push_back(pe);
    };
    auto mouse = [&](EventType type, int button, Vector2 at, Vector2 delta) {
        PassEvent pe;
        pe.event.type = type;
        pe.event.button = button;
        pe.event.delta = delta;
        pe.event.clickCount = type == EventType::MouseDown || type == EventType::MouseUp ? 1 : 0;
        SetModifiers(pe.event);
        pe.screen = ToGui(at);
        out.push_back(pe);
    };
    for (size_t i = 0; i < in.size(); ++i) {
        const InputEvent& e = in[i];
        switch (e.kind) {
            case InputEvent::Kind::KeyDown: {
                // Added before the event is built, so the press of Shift itself already reports
                // shift. The release below removes it first and reports none.
                if (IsModifier(e.key)) d.modifiers.insert(e.key);
                char32_t ch = 0;
                std::string_view rest;
                // Joins a press with the text right behind it, so a control gets key and character
                // in one event. Text "ab" after a key gives that key with 'a', then a KeyDown with
                // KeyCode::None and 'b'.
                if (TypesText(e.key) && i + 1 < in.size() && in[i + 1].kind == InputEvent::Kind::Text &&
                    !in[i + 1].text.empty()) {
                    std::string_view text = in[i + 1].text;
                    size_t at = 0;
                    ch = utf8::Next(text, at);
                    rest = text.substr(at);
                    // The text event has been taken here; without this step the loop would type it
                    // a second time.
                    ++i;
                }
                key(EventType::KeyDown, e.key, ch);
                for (size_t at = 0; at < rest.size();)
                    key(EventType::KeyDown, KeyCode::None, utf8::Next(rest, at));
                break;
            }
            case InputEvent::Kind::Text:
                for (size_t at = 0; at < e.text.size();)
                    key(EventType::KeyDown, KeyCode::None, utf8::Next(e.text, at));
                break;
            case InputEvent::Kind::KeyUp:
                d.modifiers.erase(e.key);
                key(EventType::KeyUp, e.key, 0);
                break;
            case InputEvent::Kind::MouseDown:
                // Other buttons are ignored; the id indexes an array of three.
                if (e.id < 0 || e.id > 2) break;
                d.buttons[e.id] = true;
                d.pointer = e.position;
                mouse(EventType::MouseDown, e.id, e.position, {});
                break;
            case InputEvent::Kind::MouseUp:
                if (e.id < 0 || e.id > 2) break;
                d.buttons[e.id] = false;
                d.pointer = e.position;
                mouse(EventType::MouseUp, e.id, e.position, {});
                break;
            case InputEvent::Kind::MouseMove: {
                Vector2 from = d.pointer;
                d.pointer = e.position;
                // Only moves with a button held are events of the pass (drags).
                for (int b = 0; b < 3; ++b) {
                    // One move makes at most one drag, for the lowest held button: with 0 and 2
                    // down it is a drag of 0.
                    if (!d.buttons[b]) continue;
                    Vector2 delta = e.position - from;
                    // Differences only need their y sign turned, not the screen height: a move of
                    // (5, 3) becomes (5, -3).
                    mouse(EventType::MouseDrag, b, e.position, Vector2(delta.x, -delta.y));
                    break;
                }
                break;
            }
            case InputEvent::Kind::Scroll:
                mouse(EventType::ScrollWheel, 0, d.pointer, Vector2(e.delta.x, -e.delta.y));
                break;
            case InputEvent::Kind::FocusLost:
                // Releases may not arrive once the focus is gone. Forgetting held keys and buttons
                // keeps later moves from counting as drags.
                d.modifiers.clear();
                for (bool& b : d.buttons) b = false;
                break;
            default:
                break;  // touches reach the pass as the mouse events the platform makes of them
        }
    }
    return out;
}

std::string Describe(const Component& c) {
    std::string type = c.TypeName().empty() ? std::string("component") : c.TypeName();
    return c.gameObject() ? fmt::format("{} on '{}'", type, c.gameObject()->name) : type;
}

void Call(Component& c, Event& e, Vector2 screen, std::vector<detail::GUIQuad>* drawList) {
    // One OnGUI call with everything it expects around it. Tints start white, depth starts at what
    // the component left last time, and a null drawList is passed for calls that do not paint.
    PassData& d = Data();
    auto& st = detail::State();
    const int id = c.GetInstanceID();
    GUI::color = GUI::backgroundColor = GUI::contentColor = Color::white();
    auto depth = d.depths.find(id);
    GUI::depth = depth != d.depths.end() ? depth->second : 0;
    Event::SetCurrent(&e);
    detail::BeginComponent(static_cast<uint32_t>(id), e, screen, drawList);
    try {
        c.OnGUI();
    } catch (const std::exception& ex) {
        // An exception is logged and goes no further, so the clean-up below still runs and the
        // other components get their turn.
        Debug::LogException(fmt::format("OnGUI of {}: {}", Describe(c), ex.what()));
    } catch (...) {
        Debug::LogException(fmt::format("OnGUI of {}: unknown exception", Describe(c)));
    }
    // EndComponent has to stay on the left of the && so that it runs after every call. The flag
    // limits the message to one per component instead of one per event.
    if (!detail::EndComponent() && !st.reportedUnbalanced[id]) {
        st.reportedUnbalanced[id] = true;
        Debug::LogErrorf("GUI: OnGUI of {} left a scroll view or layout area open", Describe(c));
    }
    d.depths[id] = GUI::depth;
    st.event = nullptr;
    Event::SetCurrent(nullptr);
}

// Names and text fields are looked up in this event's and the last one's.
void NextEvent() {
    auto& st = detail::State();
    // Keeping one older set lets a name be found before its control has come round again in the
    // current event.
    st.previousNames = std::move(st.names);
    // A moved-from map holds unspecified contents, so it must be cleared before it is filled
    // again.
    st.names.clear();
    st.previousTextFields = std::move(st.textFields);
    st.textFields.clear();
}

}  // namespace

void GUIPass::Install(Engine& engine) {
    // Starts from a clean state, with nothing left over from an earlier engine.
    Shutdown();
    engine.AddHook(FramePhase::GUI, [] { Run(); });
}

void GUIPass::Shutdown() {
    detail::ResetGUIState();
    // Also forgets held buttons, modifiers, depths and the last painted quads.
    Data() = PassData();
    render::GUIRenderer::Release();
    Font::ClearCache();
    GUI::color = GUI::backgroundColor = GUI::contentColor = Color::white();
    GUI::depth = 0;
}

const std::vector<detail::GUIQuad>& GUIPass::LastPaint() {
    return Data().lastPaint;
}

void GUIPass::Run() {
    PassData& d = Data();
    auto& st = detail::State();
    if (!st.skin) st.skin = GUISkin::CreateDefault();

    struct Entry {
        Ref<Component> ref;
        int id;
        int depth;
        std::vector<detail::GUIQuad> quads;
    };
    // Only components whose type has an OnGUI of its own: the others would draw and take nothing.
    static std::vector<Component*> answering;
    World::Get().CollectAnswering(Callback::OnGUI, answering);
    std::vector<Entry> comps;
    comps.reserve(answering.size());
    for (Component* c : answering) {
        auto it = d.depths.find(c->GetInstanceID());
        comps.push_back({Ref<Component>(c), c->GetInstanceID(), it != d.depths.end() ? it->second : 0, {}});
    }
    {
        // Keeps only the depths of components collected this frame, so the map does not grow as
        // components come and go.
        std::unordered_map<int, int> alive;
        for (const auto& e : comps)
            if (auto it = d.depths.find(e.id); it != d.depths.end()) alive.insert(*it);
        d.depths = std::move(alive);
    }
    // Asked again before each component's turn, because an earlier OnGUI may have disabled or
    // destroyed a component that was collected above.
    auto live = [](const Entry& e) -> Component* {
        Component* c = e.ref.get();
        return c && c->isActiveAndEnabled() && !c->IsDestroyPending() ? c : nullptr;
    };

    // Input goes to the top-most first: lowest depth, and of equal depths the one painted last.
    std::vector<size_t> inputOrder(comps.size());
    std::iota(inputOrder.begin(), inputOrder.end(), size_t{0});
    std::stable_sort(inputOrder.begin(), inputOrder.end(), [&](size_t a, size_t b) {
        if (comps[a].depth != comps[b].depth) return comps[a].depth < comps[b].depth;
        // For depths 0, 1, 0 the input order is 2, 0, 1, the exact reverse of the paint order 1,
        // 0, 2 below.
        return a > b;
    });
    for (PassEvent& pe : BuildEvents()) {
        NextEvent();
        const EventType type = pe.event.type;
        if (type == EventType::MouseDown) st.hotControl = 0;  // a release that never came
        for (size_t i : inputOrder) {
            if (pe.event.type == EventType::Used) break;
            Component* c = live(comps[i]);
            if (!c) continue;
            if (c->useGUILayout) {
                // Layout runs on a copy, so using that copy does not use up the real event.
                Event layout = pe.event;
                layout.type = EventType::Layout;
                Call(*c, layout, pe.screen, nullptr);
            }
            // Passed by reference: when a control uses the event, its type becomes Used and the
            // check above stops the loop.
            Call(*c, pe.event, pe.screen, nullptr);
        }
        // A press that nobody used takes the keyboard focus away. The saved type is needed because
        // the event's own may have changed.
        if (type == EventType::MouseDown && pe.event.type != EventType::Used) st.keyboardControl = 0;
        // Cleared only after the components have seen the release, since a button compares its id
        // with hotControl to recognise its click.
        if (type == EventType::MouseUp) st.hotControl = 0;
    }

    // Painting counts as one more event, so the names from the last input event become the
    // previous ones.
    NextEvent();
    Event repaint;
    repaint.type = EventType::Repaint;
    SetModifiers(repaint);
    const Vector2 screen = ToGui(Input::mousePosition());
    for (Entry& entry : comps) {
        Component* c = live(entry);
        if (!c) continue;
        if (c->useGUILayout) {
            Event layout = repaint;
            layout.type = EventType::Layout;
            Call(*c, layout, screen, nullptr);
        }
        Event e = repaint;
        Call(*c, e, screen, &entry.quads);
        // Takes the depth set during this very paint, so a change of GUI::depth affects the paint
        // order in the same frame, but the input order only in the next.
        entry.depth = d.depths[entry.id];
    }
    std::vector<size_t> paintOrder(comps.size());
    std::iota(paintOrder.begin(), paintOrder.end(), size_t{0});
    // Higher depths are painted first and end up underneath. The stable sort keeps equal depths in
    // the order collected, which the input order relies on.
    std::stable_sort(paintOrder.begin(), paintOrder.end(),
                     [&](size_t a, size_t b) { return comps[a].depth > comps[b].depth; });
    d.lastPaint.clear();
    for (size_t i : paintOrder)
        d.lastPaint.insert(d.lastPaint.end(), std::make_move_iterator(comps[i].quads.begin()),
                           std::make_move_iterator(comps[i].quads.end()));

    // A focus request from frame 10 is still kept after the pass of frame 11.
    if (!st.pendingFocus.empty() && Time::frameCount() > st.pendingFocusFrame + 1) st.pendingFocus.clear();
    st.scrolls.clear();  // the paint took every wheel move of a view that is still drawn
    render::GUIRenderer::Draw(d.lastPaint);
}

}  // namespace engine
