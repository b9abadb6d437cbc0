// The immediate-mode drawing kit of every OnGUI screen: a 13-colour palette, three font faces, one
// shared text style, text with a drop shadow, invisible and textured buttons, scroll views with a
// drawn bar and pointer hit tests that know the active scroll view. Every length a caller passes is
// written against a 720-line reference screen and scaled to the real height (YRES).
//
// Also the tablet test isPad and the "OnResize" broadcast: the component (on a persistent root)
// checks the screen width each frame and tells the GUI, HUD, Core and GUIDEV trees when it changed
// (always on the first frame). Everything else is static. Main thread only; GUI passes do not nest,
// and neither do scroll views.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "core/EngineNames.h"
#include "engine/gui/Font.h"
#include "engine/gui/GUIStyle.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"

// Palette indices; callers pass them as plain ints.
struct BaseColor {
    enum : int {
        Black = 0,
        White = 1,
        Red = 2,
        Green = 3,
        Blue = 4,
        Yellow = 5,
        Gray = 6,
        Orange = 7,
        Block = 8,
        LightGray = 9,
        LightGray2 = 10,
        Gray32 = 11,
        Gray64 = 12,
    };
    static constexpr int kCount = 13;
};

class GUIM : public Component {
public:
    using Rect = engine::Rect;
    using TexPtr = std::shared_ptr<engine::Texture2D>;

    static std::array<Color, BaseColor::kCount> colorlist;
    static engine::GUIStyle guistyle;
    static std::array<std::shared_ptr<engine::Font>, 3> fontlist;
    static int nextelement;
    static std::array<TexPtr, 6> tBar;
    static float offsetx, offsetx2, offsety, offsety2;
    static TexPtr tButton;
    static std::array<TexPtr, 3> tButtonPic;
    static float currwidth, currheight;
    static Rect r2;
    static std::string hackControlName;
    static Rect rBar;
    static int hover_uid;
    static float hover_time;
    static Rect rScreen;
    static float AspectRatio;

    static constexpr const char* kFontNames[3] = {"fonts/Kelson Sans Regular RU", "fonts/Kelson Sans Bold RU",
                                                  "fonts/Kelson Sans Light RU"};

    // Instance state: the width seen at the last resize and the roots told about it.
    int lastwidth = 0;
    Ref<GameObject> goGUI, goHUD, goCore, goGUIDEV;

    GUIM();
    void Update() override;

    // Scale from the 720-line reference and back (not truncated).
    static float YRES(float val);
    static float RESY(float val);
    static bool isPad();
    // The pixel size of a reference font size: truncate(height / 720 * size).
    static int FontSize(float fontsize);
    // The drop shadow offset of DrawText: truncate(2 * height / 720), kept in 1..4.
    static int ShadowOffset();
    // Thickness of the DrawBox strips: truncate(height / 720), at least 1.
    static int BoxBorder();

    // Text.
    static void DrawText(const Rect& rect, std::string_view text, int alignment, int fontcolor, int fontpos,
                         float fontsize, bool fontshadow);
    static void DrawEdit(const Rect& rect, std::string& text, int alignment, int fontcolor, int fontpos,
                         float fontsize, bool fontshadow, bool autofocus);
    static void DrawTextShadow(const Rect& rect, std::string_view text, int alignment, int fontcolor,
                               int fontpos, float fontsize, int shadowcolor);
    static void DrawTextColor(const Rect& rect, std::string_view text, int alignment, int fontcolor,
                              int fontpos, float fontsize, bool fontshadow);
    // The text without the colour markup the kit's callers use.
    static std::string StripColor(std::string_view text);
    static Vector2 CalcSize(std::string_view text, int fontpos, float fontsize);

    // Buttons and hit tests.
    static bool HideButton(const Rect& rect);
    static bool HideButtonDown(const Rect& rect);
    static bool Button(const Rect& rect, int c, std::string_view text, int anchor, int tc, int fp, float size,
                       bool shadow);
    static bool ButtonPic(const Rect& rect, int c, std::string_view text, int anchor, int tc, int fp,
                          float size, bool shadow, const TexPtr& tPic);
    // The pointer in GUI pixels (y down).
    static Vector2 Pointer();
    static bool Contains(const Rect& rect);
    static bool Contains(const Rect& rect, Vector2 mpos);
    static bool Contains(const Rect& rect, const Rect& rmin);
    static bool ContainsScroll(const Rect& rect);
    static bool ContainsScroll(const Rect& rect, Vector2 mpos);

    // Scroll views.
    static Vector2 BeginScrollView(const Rect& viewzone, Vector2 scrollViewVector, const Rect& scrollzone);
    static void EndScrollView();
    static Vector2 BeginScrollView2(const Rect& viewzone, Vector2 scrollViewVector, const Rect& scrollzone);
    static void EndScrollView2();
    static Vector2 BeginScrollViewORG(const Rect& viewzone, Vector2 scrollViewVector, const Rect& scrollzone,
                                      float barwidth, const TexPtr& thumbtex);
    static void EndScrollViewORG();
    // The bar of a view over content of height ch, scrolled to sy; height 0 when everything fits.
    static Rect ScrollBarRect(const Rect& viewzone, float ch, float sy, float barwidth);
    static void DrawBar(const TexPtr& top, const TexPtr& middle, const TexPtr& bottom);

    // Boxes and sliders.
    static void DrawBox(const Rect& rect, const TexPtr& t);
    static void DrawBox(const Rect& rect, const TexPtr& t, float a);
    static void DrawBoxBorder(const Rect& rect, const TexPtr& t, float a);
    static float DrawSliderH(const Rect& rect, float size, float start, float end, float val);
    static float DrawSliderV(const Rect& rect, float size, float start, float end, float val);

    // Control names and focus.
    static void LoadFont();
    static void ResetGUI();
    static void AutoSetName();
    static void SetFocus();
    static void SetFocusHack();

    // Input filter of a name field, for the key event being handled.
    static void CheckEdit(std::string& sEdit);

    // Start-up.
    static void Init();
    static void LoadEnd();
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();

private:
    void ResizeCheck();
    static void SetStyle(int alignment, int fontpos, float fontsize);
};
