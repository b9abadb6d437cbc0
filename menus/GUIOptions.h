// The options: every user setting that survives a restart, kept in the preferences store, pushed
// into the parts that use it (touch look values, the weapon hand, the HUD crosshair, the screen
// resolution, the frame-rate target, the master volume, the audio buffer) and written back when the
// player applies the options screen. The same component owns that screen ("CanvasMenu/Options"):
// its tabs, sliders, choice buttons, the apply button with its change flag, and the crosshair
// drawing that renders both the screen's preview and the HUD crosshair. Main thread only; missing
// widgets are skipped.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/BarSlider.h"
#include "core/EngineNames.h"

namespace engine {
class Button;
class Image;
class ScrollRect;
class Text;
class Texture2D;
}  // namespace engine

class GUIOptions : public Component {
public:
    using BarSlider = GameClass::BarSlider;

    // Ranges of the six option sliders (0 sensitivity, 1 scope sensitivity, 2 acceleration,
    // 3 vertical, all in tenths; 4 resolution in percent; 5 volume in tenths) and of the five
    // crosshair sliders (line height, line width, line offset, outline, alpha).
    static constexpr std::array<std::pair<float, float>, 6> kSliderRange{
        {{0, 200}, {0, 200}, {0, 100}, {0, 100}, {25, 100}, {0, 10}}};
    static constexpr std::array<std::pair<float, float>, 5> kCrossSliderRange{
        {{1, 20}, {0, 60}, {0, 60}, {0, 5}, {0, 100}}};
    // Unchosen choice images, and the chosen one.
    static constexpr Color kChoiceOff{0, 0, 0, 1};
    static constexpr Color color_orange{1.0f, 0.39215687f, 0.0f, 0.78431374f};

    GUIOptions();
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();

    static GUIOptions* cs;
    static bool show;  // the screen is shown
    static int menu;   // page shown: 0 controls, 1 game, 2 video, 3 audio, 4 crosshair, -1 none
    static Ref<GameObject> goCanvasMenu_Image;  // "CanvasMenu/Image"
    static Ref<GameObject> goOptions;           // "CanvasMenu/Options"
    // The HUD crosshair's parts Up, Right, Down, Left, Center; looked up while the first is missing.
    static std::array<Ref<GameObject>, 5> goCrosshairCanvas;

    // Bullet holes are made when not 0.
    static int r_bullethole;
    // Blood splashes on walls behind a hit player when above 0; never stored.
    static int r_blood;
    // The frame-rate and ping overlay is refreshed only when above 0.
    static int d_stats;
    // Incoming chat lines are hidden when above 0; never stored.
    static int disable_chat;
    // The audio buffer length in effect.
    static int dspbuffersize() { return s_dspbuffersize; }

    // The screen size recorded by the first Load: the base of the resolution percentage.
    float lastwidth = -1.0f, lastheight = -1.0f;
    // Changes made on the screen that are not applied yet; the apply button shows meanwhile.
    bool changed = false;
    Ref<GameObject> goConfirm;
    Ref<engine::Button> bConfirm;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Reads every stored option and puts it into effect.
    void Load();
    // Writes the options in effect.
    void Save();

    // The apply operations; each also updates its highlight or label and marks the screen changed.
    void SelectLeftHand(int val);
    void SelectJoystick(int val);
    void SelectCrosshairType(int val);
    void SelectCrosshairStatic(int val);
    void SelectCrosshairColor(int val);
    void CrossSlider0Change();
    void CrossSlider1Change();
    void CrossSlider2Change();
    void CrossSlider3Change();
    void CrossSlider4Change();
    void FpsLeft();
    void FpsRight();
    void DspLeft();
    void DspRight();

    // Shows or hides the screen.
    static void SetActive(bool val);
    // Shows page val (-1 none) and closes an open account panel.
    void SelectMenu(int val);
    // The apply button: store, then load what was stored.
    void Confirm();

    static void FindCrosshairObjects();
    void InitCrosshair();
    void UpdateCrosshair(const std::array<Ref<GameObject>, 5>& parts);

    void CustomizeControll();
    void CustomizeCrosshair();
    void LangLeft();
    void LangRight();
    void Slider0Change();
    void Slider1Change();
    void Slider2Change();
    void Slider3Change();
    void Slider4Change();
    void Slider5Change();
    void Input0Change();
    void Input1Change();
    void Input2Change();
    void Input3Change();
    void Input4Change();
    void Input5Change();
    void LangUpdateText();

    // A typed number: sign, decimal point ".", "," as a thousands separator (ignored, so "1,5" is
    // 15), exponent, surrounding blanks. None for anything else and for results that are not finite.
    static std::optional<double> ParseNumber(std::string_view text);
    // The colour of a crosshair colour index; white outside the table.
    static Color CrosshairColor(int val);

    std::vector<BarSlider> barslider;       // the six option sliders
    std::vector<BarSlider> barCrossSlider;  // the five crosshair sliders
    std::array<Ref<GameObject>, 5> goMenuCanvas;
    std::array<Ref<GameObject>, 4> goMenu, goActive;
    std::array<Ref<engine::Image>, 4> imgMenu;
    std::array<Ref<engine::Button>, 4> bMenu;
    Ref<engine::Text> tLangText, tFpsText, tDspText;
    Ref<engine::Image> imgRightHand, imgLeftHand, imgJoyStatic, imgJoyDynamic, imgCross0, imgCross1,
        imgCross2, imgCrossDynamic, imgCrossStatic;
    std::array<Ref<GameObject>, 5> goCrosshairOptions;

private:
    static int s_dspbuffersize;

    void SetChanged();
    void SliderLook(int index, float& target);
    void InputTenths(int index);
    void CrossSliderValue(int index, int& target);
    void ResetAudio();
    static void Highlight(std::initializer_list<engine::Image*> group, engine::Image* chosen);

    Ref<GameObject> goMenuActive;  // "CanvasMenu/Menu/Options/ActiveLine"
    Ref<engine::ScrollRect> crosshairScroll;
    // Each label text with the text key it shows.
    std::vector<std::pair<Ref<engine::Text>, std::string>> labels;
    std::array<std::shared_ptr<engine::Texture2D>, 6> sOutline;
};
