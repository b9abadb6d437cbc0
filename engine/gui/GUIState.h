// Inside the GUI pass (not for game code): the state shared by the controls (GUI, GUILayout,
// GUIStyle) and the pass that runs them. Controls work in local coordinates of the innermost group
// (scroll view or layout area); drawing converts to screen GUI pixels, clips to the visible part of
// the group and records quads in the painting component's list.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/gui/Event.h"
#include "engine/gui/GUIStyle.h"
#include "engine/gui/TextEditor.h"
#include "engine/gui/TextLayout.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine::detail {

struct GUIQuad {
    Rect rect;                         // screen GUI pixels
    Rect uv;                           // (x, y) lower left; a negative width or height mirrors
    std::shared_ptr<Texture> texture;  // none: plain colour
    Color color;
    // A turned widget: the rect is drawn turned by `angle` degrees (anticlockwise as seen) about
    // `centre` (GUI pixels).
    float angle = 0;
    Vector2 centre;
};

struct ClipFrame {
    Rect visible;    // the part of the screen drawing may touch
    Vector2 origin;  // where local (0, 0) lies on the screen
};

struct LayoutFrame {
    float width = 0;  // width of the group's content
    float cursorY = 0;
    bool area = false;  // pushed by BeginArea (its clip is popped with it)
};

struct ScrollFrame {
    uint64_t id = 0;
    Rect position;   // the view, in the parent's coordinates
    Rect clip;       // the visible content area, in the parent's coordinates
    Rect viewRect;   // the content
    Vector2 scroll;  // as returned by BeginScrollView
};

struct GUIState {
    // Across events and frames.
    uint64_t hotControl = 0;
    uint64_t keyboardControl = 0;
    float dragOffset = 0;  // pointer to thumb start, while a thumb is dragged
    std::unordered_map<std::string, uint64_t> names, previousNames;
    std::string pendingName, pendingFocus;
    int pendingFocusFrame = 0;
    std::unordered_set<uint64_t> textFields, previousTextFields;  // ids of text fields seen
    uint64_t editorOwner = 0;                                     // the text field `editor` belongs to
    TextEditor editor;
    // Scroll views the wheel moved: the next BeginScrollView of that view returns the new position.
    std::unordered_map<uint64_t, Vector2> scrolls;
    std::shared_ptr<GUISkin> skin;
    std::unordered_map<int, bool> reportedUnbalanced;  // by component, so each says it once

    // For the component being called.
    Event* event = nullptr;
    Vector2 screenMouse;  // the event's pointer, screen GUI pixels
    uint32_t owner = 0;   // its instance id
    uint32_t nextControl = 0;
    std::vector<ClipFrame> clips;
    std::vector<LayoutFrame> layouts;
    std::vector<ScrollFrame> scrollViews;
    std::vector<GUIQuad>* drawList = nullptr;  // only while painting
};

GUIState& State();

// Clears everything (engine start and stop).
void ResetGUIState();
// Before each component's OnGUI for one event.
void BeginComponent(uint32_t owner, Event& e, Vector2 screenMouse, std::vector<GUIQuad>* drawList);
// After it: closes groups left open; false when some were.
bool EndComponent();

// The next control's id; takes the name given by SetNextControlName and a focus request for it.
uint64_t NextControlId();

bool Painting();
// The pointer is inside `local` and inside the visible part of the group.
bool MouseOver(const Rect& local);

// Groups: `local` in the parent's coordinates; content drawn at `contentOffset` inside it.
void PushClip(const Rect& local, Vector2 contentOffset);
void PopClip();

// Drawing in local coordinates (ignored unless painting). `clipLocal`: an extra clip, or none.
void AddQuad(const Rect& local, const Rect& uv, const std::shared_ptr<Texture>& texture, const Color& color,
             const Rect* clipLocal = nullptr);
// Nine-slice: `border` texels at each edge stay unstretched.
void AddSliced(const Rect& local, const std::shared_ptr<Texture>& texture, const RectOffset& border,
               const Color& color);
void AddText(const TextLayout& layout, Font& font, const Rect* clipLocal, Vector2 offset = {});

Color Tint(const Color& a, const Color& b);

// The event the controls answer: the one the pass replays, else the current one.
Event& CurrentEvent();

// Pointer capture shared by the controls: a control that takes a press becomes the hot control
// and keeps the pointer until the release, wherever the pointer goes meanwhile.

// A press of the left button on `local`.
bool PressedOn(const Event& e, const Rect& local);
// A drag while `id` holds the pointer: used, and true.
bool DragHot(Event& e, uint64_t id);
// The release of the pointer `id` holds: lets go, used, and true.
bool ReleaseHot(Event& e, uint64_t id);
// What a bar with a thumb (slider, scrollbar) does with everything but the press, which each
// handles its own way: while `id` holds the pointer a drag sets the value from `follow`, the
// release lets go; painting draws the track over `bar` and the thumb at `thumb`. Returns the value.
float ThumbEvents(Event& e, uint64_t id, float value, const Rect& bar, const Rect& thumb,
                  const GUIStyle& track, const GUIStyle& thumbStyle, const std::function<float()>& follow);

}  // namespace engine::detail
