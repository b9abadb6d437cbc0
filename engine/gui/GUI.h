// Immediate-mode GUI controls, called from a component's OnGUI. Each frame the GUI pass calls
// OnGUI once per input event and once to paint (Event.h); a control reacts to the event at hand
// and draws only while painting, so the same calls both handle input and draw. Rectangles are GUI
// pixels: origin at the upper left, y down, local to the innermost scroll view or layout area.
//
// Tints: `color` tints everything; `backgroundColor` also the backgrounds of controls and
// `contentColor` their text. Lower `depth` draws on top and gets input first. Both are reset at
// the start of each OnGUI (tints to white, depth to what the component set last).
//
// Buttons return true in the pass of the release of a press that began on them; a text field
// takes the keyboard focus when clicked or when focused by name, edits its string in place
// (typed text, Backspace, Delete, arrows, Home, End, Shift to select) and leaves every other key
// (Return, arrows up and down, function keys ...) to the code after it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/gui/GUIContent.h"
#include "engine/gui/GUIStyle.h"
#include "engine/gui/TextEditor.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

class GUI {
public:
    static inline Color color = Color::white();
    static inline Color backgroundColor = Color::white();
    static inline Color contentColor = Color::white();
    static inline int depth = 0;

    // The skin of controls given no style; changes to it last until the engine stops.
    static GUISkin& skin();

    static void Label(const Rect& position, const GUIContent& content);
    static void Label(const Rect& position, const GUIContent& content, const GUIStyle& style);

    // The whole texture stretched over `position`, tinted by `color`.
    static void DrawTexture(const Rect& position, const std::shared_ptr<Texture>& image);
    // The part `texCoords` of the texture (0..1, origin at its lower left); a negative width or
    // height mirrors it.
    static void DrawTextureWithTexCoords(const Rect& position, const std::shared_ptr<Texture>& image,
                                         const Rect& texCoords);

    static bool Button(const Rect& position, const GUIContent& content);
    static bool Button(const Rect& position, const GUIContent& content, const GUIStyle& style);

    // One line of text edited in place; true when this call changed it. Markup is never
    // interpreted in a field. maxLength (in characters) of 0 or less: no limit of its own.
    static bool TextField(const Rect& position, std::string& text, int maxLength = -1);
    static bool TextField(const Rect& position, std::string& text, const GUIStyle& style, int maxLength = -1);
    static constexpr int kMaxTextFieldLength = 16384;

    // Control names and keyboard focus. A name given before a control belongs to it; focusing a
    // name that no control has yet waits for one (until the end of the next frame); an empty
    // name takes the focus away.
    static void SetNextControlName(std::string_view name);
    static void FocusControl(std::string_view name);
    static std::string GetNameOfFocusedControl();
    // Caret and selection of the text field with the focus; none when no text field has it.
    static TextEditor* FocusedTextEditor();

    // Sliders between two values (either may be the larger one).
    static float HorizontalSlider(const Rect& position, float value, float leftValue, float rightValue);
    static float HorizontalSlider(const Rect& position, float value, float leftValue, float rightValue,
                                  const GUIStyle& slider, const GUIStyle& thumb);
    static float VerticalSlider(const Rect& position, float value, float topValue, float bottomValue);
    static float VerticalSlider(const Rect& position, float value, float topValue, float bottomValue,
                                const GUIStyle& slider, const GUIStyle& thumb);

    // A view of `position` onto the content `viewRect`, scrolled to `scrollPosition`; returns the
    // scroll position after this event (clamped to the content). Bars appear where the content
    // does not fit (or always, when asked), are as wide as their style's fixed size (15 when it
    // has none) and their thumbs use the skin's thumb styles. Until EndScrollView, controls work
    // in content coordinates and draw clipped to the view.
    static Vector2 BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect,
                                   bool alwaysShowHorizontal = false, bool alwaysShowVertical = false);
    static Vector2 BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect,
                                   bool alwaysShowHorizontal, bool alwaysShowVertical,
                                   const GUIStyle& horizontalScrollbar, const GUIStyle& verticalScrollbar);
    // With handleScrollWheel, the wheel over the view scrolls it (the next BeginScrollView returns
    // the new position).
    static void EndScrollView(bool handleScrollWheel = true);
    static constexpr float kWheelStepPixels = 30;
};

}  // namespace engine
