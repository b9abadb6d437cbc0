/*
 * Keeps the one state object the controls share and does their common work: numbering controls,
 * nesting clip groups, recording quads and capturing the pointer. BeginComponent has to run first,
 * as it sets the event and draw list and pushes the whole screen as the bottom clip that later
 * groups build on. Controls then work in local coordinates, and both AddSliced and AddText end in
 * AddQuad, which converts to the screen, clips and appends to the draw list. EndComponent drops
 * groups left open and takes the draw list away, so nothing paints until the next BeginComponent.
 */
#include "engine/gui/GUIState.h"

#include <algorithm>

#include "engine/gui/GUIContent.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"

namespace engine::detail {

namespace {

// The overlap of two rectangles (empty when they do not meet).
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Spans 0 to 10 and 20 to 30 give x0 = 20 and x1 = 10; the max turns the width of -10 into 0.
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// Rewrites the event's pointer for the innermost group and has to follow each change of the clip
// stack. It starts from screenMouse each time, so pushes and pops add up no error: pointer 50 with
// origin 20 gives 30.
void SyncMouse() {
    GUIState& s = State();
    if (s.event && !s.clips.empty()) s.event->mousePosition = s.screenMouse - s.clips.back().origin;
}

}  // namespace

GUIState& State() {
    static GUIState state;
    return state;
}

void ResetGUIState() {
    GUIState& s = State();
    // Assigns over the same object, so references from State() stay valid, but pointers to what
    // its containers held do not.
    s = GUIState();
}

Color Tint(const Color& a, const Color& b) {
    return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

void BeginComponent(uint32_t owner, Event& e, Vector2 screenMouse, std::vector<GUIQuad>* drawList) {
    GUIState& s = State();
    s.owner = owner;
    // Restarting the count for each event gives a control the same id again, provided the
    // component makes the same calls in the same order.
    s.nextControl = 0;
    s.event = &e;
    s.screenMouse = screenMouse;
    s.drawList = drawList;
    // Only the per-component part is reset. The hot control, keyboard focus and names stay, which
    // lets a drag span several events.
    s.clips.clear();
    s.clips.push_back({Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())),
                       Vector2(0, 0)});
    s.layouts.clear();
    s.scrollViews.clear();
    s.pendingName.clear();
    e.mousePosition = screenMouse;
}

bool EndComponent() {
    GUIState& s = State();
    // Judged before the stacks are cut back below. Layout frames that are not areas may be left
    // over without counting as unbalanced.
    bool balanced =
        s.clips.size() == 1 && s.scrollViews.empty() &&
        std::none_of(s.layouts.begin(), s.layouts.end(), [](const LayoutFrame& f) { return f.area; });
    s.clips.resize(1);
    s.layouts.clear();
    s.scrollViews.clear();
    SyncMouse();
    s.drawList = nullptr;
    return balanced;
}

uint64_t NextControlId() {
    GUIState& s = State();
    // The owner fills the upper 32 bits and the count starts at 1, so the first control of owner 5
    // is 21474836481. An id of 0 is left to mean that no control is hot.
    uint64_t id = (static_cast<uint64_t>(s.owner) << 32) | ++s.nextControl;
    if (!s.pendingName.empty()) {
        // The pending name goes to whichever control asks for an id next. A matching focus request
        // is cleared, so it moves the focus once.
        if (s.pendingName == s.pendingFocus) {
            s.keyboardControl = id;
            s.pendingFocus.clear();
        }
        s.names[s.pendingName] = id;
        s.pendingName.clear();
    }
    return id;
}

bool Painting() {
    const GUIState& s = State();
    return s.event && s.event->type == EventType::Repaint && s.drawList;
}

bool MouseOver(const Rect& local) {
    const GUIState& s = State();
    if (!s.event || s.clips.empty()) return false;
    // The first test is in local coordinates, the second in screen ones; it stops content scrolled
    // out of view from reacting.
    return local.Contains(s.event->mousePosition) && s.clips.back().visible.Contains(s.screenMouse);
}

void PushClip(const Rect& local, Vector2 contentOffset) {
    GUIState& s = State();
    const ClipFrame& parent = s.clips.back();
    Rect screen(local.x + parent.origin.x, local.y + parent.origin.y, local.width, local.height);
    // The visible part can only shrink with nesting, while the origin may lie outside it. Parent
    // origin 10, local.x 5 and offset -40 give origin -25, so content at 40 shows at 15, the
    // clip's left edge.
    s.clips.push_back({Intersect(parent.visible, screen), screen.position() + contentOffset});
    SyncMouse();
}

void PopClip() {
    GUIState& s = State();
    // The bottom frame, the screen, stays even after one pop too many.
    if (s.clips.size() > 1) s.clips.pop_back();
    SyncMouse();
}

void AddQuad(const Rect& local, const Rect& uv, const std::shared_ptr<Texture>& texture, const Color& color,
             const Rect* clipLocal) {
    // Dropping empty rectangles also keeps the divisions by width and height below valid.
    if (!Painting() || local.width <= 0 || local.height <= 0 || color.a <= 0) return;
    GUIState& s = State();
    const ClipFrame& frame = s.clips.back();
    Rect screen(local.x + frame.origin.x, local.y + frame.origin.y, local.width, local.height);
    Rect visible = frame.visible;
    if (clipLocal)
        visible = Intersect(visible, Rect(clipLocal->x + frame.origin.x, clipLocal->y + frame.origin.y,
                                          clipLocal->width, clipLocal->height));
    Rect cut = Intersect(screen, visible);
    if (cut.width <= 0 || cut.height <= 0) return;
    // The uv follows the cut; y runs down on the screen and up in the texture.
    float u0 = uv.x + uv.width * (cut.x - screen.x) / screen.width;
    // A quad 100 wide that loses its left 25 keeps u from 0.25 to 1, so the picture is cut and not
    // squeezed.
    float u1 = uv.x + uv.width * (cut.xMax() - screen.x) / screen.width;
    float vTop = uv.yMax() - uv.height * (cut.y - screen.y) / screen.height;
    float vBottom = uv.yMax() - uv.height * (cut.yMax() - screen.y) / screen.height;
    s.drawList->push_back({cut, Rect(u0, vBottom, u1 - u0, vTop - vBottom), texture, color, 0, {}});
}

void AddSliced(const Rect& r, const std::shared_ptr<Texture>& texture, const RectOffset& border,
               const Color& color) {
    if (!Painting() || !texture) return;
    float tw = static_cast<float>(std::max(texture->width(), 1));
    float th = static_cast<float>(std::max(texture->height(), 1));
    // Borders never take more than the texture or the rectangle has.
    auto fit = [](float a, float b, float limit) {
        float total = a + b;
        if (total <= limit || total <= 0) return std::pair{a, b};
        // Shrinks both borders by one factor and so keeps their ratio: 6 and 2 with a limit of 4
        // become 3 and 1.
        float k = limit / total;
        return std::pair{a * k, b * k};
    };
    auto [tl, tr] =
        fit(static_cast<float>(std::max(border.left, 0)), static_cast<float>(std::max(border.right, 0)), tw);
    auto [tt, tb] =
        fit(static_cast<float>(std::max(border.top, 0)), static_cast<float>(std::max(border.bottom, 0)), th);
    // The first fit settles the texels taken from the texture, this one the pixels they cover. A
    // narrow rectangle therefore squeezes whole corners instead of cutting them.
    auto [l, rr] = fit(tl, tr, r.width);
    auto [t, b] = fit(tt, tb, r.height);
    if (l == 0 && rr == 0 && t == 0 && b == 0) {
        AddQuad(r, Rect(0, 0, 1, 1), texture, color);
        return;
    }
    float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
    float ys[4] = {r.y, r.y + t, r.yMax() - b, r.yMax()};
    // Borders of 2 in a texture 8 wide give 0, 0.25, 0.75 and 1.
    float us[4] = {0, tl / tw, 1 - tr / tw, 1};
    float vs[4] = {1, 1 - tt / th, tb / th, 0};  // top of the texture first
    // Slices without width or height need no test here, as AddQuad drops them.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            AddQuad(Rect(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]),
                    Rect(us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]), texture, color);
}

void AddText(const TextLayout& layout, Font& font, const Rect* clipLocal, Vector2 offset) {
    if (!Painting()) return;
    const auto& pages = font.pages();
    for (const auto& q : layout.quads()) {
        if (q.page < 0 || static_cast<size_t>(q.page) >= pages.size()) continue;
        Rect r(q.rect.x + offset.x, q.rect.y + offset.y, q.rect.width, q.rect.height);
        AddQuad(r, q.uv, pages[static_cast<size_t>(q.page)], q.color, clipLocal);
    }
}

Event& CurrentEvent() {
    GUIState& s = State();
    return s.event ? *s.event : Event::current();
}

bool PressedOn(const Event& e, const Rect& local) {
    // Looks at the button and place only; the caller must already know that the event is a press.
    return e.button == 0 && MouseOver(local);
}

bool DragHot(Event& e, uint64_t id) {
    if (State().hotControl != id) return false;
    e.Use();
    return true;
}

bool ReleaseHot(Event& e, uint64_t id) {
    GUIState& s = State();
    if (s.hotControl != id) return false;
    s.hotControl = 0;
    e.Use();
    return true;
}

float ThumbEvents(Event& e, uint64_t id, float value, const Rect& bar, const Rect& thumb,
                  const GUIStyle& track, const GUIStyle& thumbStyle, const std::function<float()>& follow) {
    GUIState& s = State();
    switch (e.type) {
        case EventType::MouseDrag:
            // follow is called only for the bar that holds the pointer; for others the value
            // passes through unchanged.
            if (DragHot(e, id)) value = follow();
            break;
        case EventType::MouseUp:
            ReleaseHot(e, id);
            break;
        case EventType::Repaint: {
            track.Draw(bar, GUIContent::none(), false, false, false);
            // While another control is hot the thumb does not light up under the pointer.
            bool hot = s.hotControl == id;
            thumbStyle.Draw(thumb, GUIContent::none(), hot || (s.hotControl == 0 && MouseOver(thumb)), hot,
                            false);
            break;
        }
        default:
            break;
    }
    return value;
}

}  // namespace engine::detail
