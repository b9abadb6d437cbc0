// The touch-control layout on the match canvas's widgets, and its editor.
//
// The static side applies the layout records to the widgets: each record gives its control's
// anchored position (by anchor kind), size, opacity, style and backing. The touch controls call it
// on their first frame and after a reset, the options when the stick mode changes.
//
// The component is the editor: the options add it to the GUI root, and from its first frame it puts
// drag handles on the controls, shows a selection frame and a panel of sliders for the selected
// control, and writes every change into the records at once. Only the panel's save button stores the
// layout. It closes through its return button, at the end of a match or when the game client's
// controls shut down; closing destroys it.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/BarSlider.h"
#include "core/ButtonData.h"
#include "core/EngineNames.h"
#include "engine/render/Texture2D.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class UIDrag;

class GUICanvas : public Component {
public:
    using ButtonData = GameClass::ButtonData;
    using BarSlider = GameClass::BarSlider;

    // The fire zone's height stays in this range while its handle is dragged.
    static constexpr float kMaxZoneHeight = 540.0f;
    // The side of the marker an invisible control shows while the layout is edited.
    static constexpr float kEyeHideSize = 64.0f;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static GUICanvas* cs;              // the open editor, none when closed
    static Ref<GameObject> goElement;  // the selected control
    static std::shared_ptr<engine::Texture2D> tEyeHide, sRound;

    // Loads the editor's two pictures, once.
    static void InitTextures();
    // Applies every key and bar record to its widget under the match canvas.
    static void UpdateButtons();
    // Applies one record to one widget; nothing without a widget.
    static void UpdateButton(const ButtonData& b, GameObject* go);
    // UpdateButtons, then the match canvas shown.
    static void UpdateButtonsCanvas();
    // The widget of a key or bar record by the names the match canvas uses; none when missing.
    static GameObject* FindWidget(const ButtonData& b);
    // The record of a control by its widget's name; none for anything else (LOOK, BUYMENU and DROP
    // have no widget name, so they are never found).
    static ButtonData* GetData(std::string_view name);
    static void UpdateAlpha(GameObject* go, int val);
    static void UpdateStyle(GameObject* go, int val);
    static void UpdateBack(GameObject* go, int val);

    // The widgets the editor works on ("Canvas/...").
    Ref<GameObject> goResize, goButtonShoot, goWeaponIcon, goAmmoBar, goButtonJump, goButtonZoom, goMoveBack,
        goMoveStick, goHealthArmorBar, goMenuChat, goMenuScore, goMenuBar, goChatZone;
    std::vector<Ref<UIDrag>> buttonui;  // by key index
    std::array<Ref<UIDrag>, 3> barui;   // by bar index
    Ref<GameObject> goSelect;           // the selection frame
    Ref<GameObject> goEdit;             // the panel, "CanvasEdit"
    std::optional<BarSlider> barsize, baralpha, barback;
    Ref<GameObject> goStyle;
    Ref<engine::Text> tStyle;
    std::array<Ref<engine::Button>, 3> bStyle;
    std::array<Ref<engine::Text>, 3> tStyleButton;
    Ref<engine::Text> tSave, tReset;

    // Selects a control: the panel shows its record's values. Nothing for none or the selected one.
    void Select(GameObject* go);
    // The end of a drag: the dragged position goes into the selected control's record.
    void End(GameObject* go);
    void SliderSizeChange();
    void SliderAlphaChange();
    void SliderBackChange();
    void InputSizeChange();
    void InputAlphaChange();
    void InputBackChange();
    void SelectStyle(int val);
    void LangUpdateText();
    // Closes the editor and destroys it.
    void CustomizeControllDisabled();

    void Start() override;
    void OnGUI() override;
    void OnDestroy() override;

private:
    void Setup();
    void CleanUp();
    static void InputChange(BarSlider& bar, void (GUICanvas::*handler)(), GUICanvas* self);
};
