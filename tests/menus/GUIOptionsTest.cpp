// The stored options and the options screen: defaults, what Load puts into effect, what Save
// writes, the typed numbers, the tabs, leaving without applying, and the crosshair drawing on the
// preview and on the HUD.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/Shooter.h"
#include "core/Lang.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hud/HUDIndicator.h"
#include "match/ControllTouch.h"
#include "menus/GUIOptions.h"
#include "menus/UIAccount.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Pixels.h"

using engine::Screen;

namespace {

// The menu canvas with the built-in options layout, the HUD crosshair's parts, and the options
// component on the GUI root.
constexpr const char* kScene = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "CanvasMenu", "layer": 5, "rect": {}, "components": [{"type": "Canvas"}, {"type": "CanvasScaler"},
                                                    {"type": "GraphicRaycaster"}],
   "children": [{"name": "Image", "layer": 5, "components": [{"type": "Image"}]}]},
  {"name": "CanvasCrosshair", "layer": 5, "children": [
    {"name": "Crosshair_Up", "layer": 5, "rect": {"sizeDelta": [4, 4]}, "components": [{"type": "Image"}]},
    {"name": "Crosshair_Right", "layer": 5, "rect": {"sizeDelta": [4, 4]}, "components": [{"type": "Image"}]},
    {"name": "Crosshair_Down", "layer": 5, "rect": {"sizeDelta": [4, 4]}, "components": [{"type": "Image"}]},
    {"name": "Crosshair_Left", "layer": 5, "rect": {"sizeDelta": [4, 4]}, "components": [{"type": "Image"}]},
    {"name": "Crosshair_Center", "layer": 5, "rect": {"sizeDelta": [4, 4]}, "components": [{"type": "Image"}]}]}
]})";

// Fixture for the options tests. Each test builds its own scene and component through Start, so
// the keys a test sets must be in the store before that call to count as stored options.
class Options : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The graphics memory decides the resolution percentage when no key is stored, so each
        // test begins from the same 1024.
        SystemInfo::SetGraphicsMemorySize(1024);
    }
    void TearDown() override {
        // The size is set through a static call and outlasts a test. The first test leaves it at
        // 512, so it is put back before the engine goes down.
        SystemInfo::SetGraphicsMemorySize(1024);
        EngineFixture::TearDown();
    }
    // A fresh screen; its first frame loads the stored options.
    GUIOptions* Start() {
        // The scene comes first, because the component works on the canvases in it. The options
        // panel is not in the JSON, yet it is found under CanvasMenu once the component has
        // started.
        LoadSceneJson(kScene);
        auto* o = GameObject::Create("GUI")->AddComponent<GUIOptions>();
        Step();
        return o;
    }
    // Gives the slider itself, so that SetValue on it runs the screen's change handling as a moved
    // handle would.
    static engine::Slider* SliderOf(GameClass::BarSlider& bar) { return bar.mSlider.get(); }
    // Only fills the field. The test then calls the matching change method, such as Input0Change,
    // to have the text read.
    static void Type(GameClass::BarSlider& bar, const std::string& text) { bar.mInput->SetText(text); }
    // The second argument lets the search reach objects that are switched off, such as the options
    // panel after SetActive(false) or the hidden arms of the crosshair.
    static GameObject* Find(const std::string& path) { return GameObject::Find(path, true); }
};

// Starts a new screen for each row and compares the resolution it sets, then checks the remaining
// defaults and the base size that a later Load uses.
TEST_F(Options, FirstRunDefaultsAndResolutionScale) {
    struct Case {
        int memory;
        int stored;  // 0x7fffffff: no key
        int w, h;
    };
    constexpr int kNone = 0x7fffffff;
    // Both sides are a percentage of 1280 x 720, cut to whole pixels: 99 percent gives 1267.2 and
    // 712.8, so 1267 x 712. Without a key, 1024 of memory gives 50 percent and 2048 gives 75. A
    // stored 60 wins over the memory's choice, 150 is held at 100, and 0 or less at 25, which is
    // 320 x 180.
    for (auto c : std::vector<Case>{{1024, kNone, 640, 360},
                                    {2048, kNone, 960, 540},
                                    {4096, 60, 768, 432},
                                    {512, 99, 1267, 712},
                                    {512, 100, 1280, 720},
                                    {512, 150, 1280, 720},
                                    // Nothing or less is held at the slider's lowest percentage.
                                    {512, 0, 320, 180},
                                    {512, -20, 320, 180}}) {
        // Clears the key of the row before, which would otherwise stand in for the rows that have
        // none.
        Prefs::DeleteAll();
        SystemInfo::SetGraphicsMemorySize(c.memory);
        if (c.stored != kNone) Prefs::SetInt("qvx_resolution", c.stored);
        // The previous row's load has changed the resolution, so the full size is set again before
        // the next screen starts.
        Screen::SetSize(1280, 720);
        auto* o = Start();
        EXPECT_EQ(Screen::resolutionWidth(), c.w) << c.memory << " " << c.stored;
        EXPECT_EQ(Screen::resolutionHeight(), c.h) << c.memory << " " << c.stored;
        EXPECT_TRUE(Screen::fullScreen());
        o->gameObject()->SetActive(false);
        // Removed at once, so the next row's component does not share the scene with this one.
        Object::DestroyImmediate(o->gameObject());
    }
    // The other defaults of a store without keys.
    Prefs::DeleteAll();
    auto* o = Start();
    // Sensitivities are stored as whole tenths: the default 10 gives 1.0 here, and the 5 of the
    // vertical one gives 0.5.
    EXPECT_FLOAT_EQ(ControllTouch::sens, 1.0f);
    EXPECT_FLOAT_EQ(ControllTouch::zoomsens, 1.0f);
    EXPECT_FLOAT_EQ(ControllTouch::mouseaccel, 1.0f);
    EXPECT_FLOAT_EQ(ControllTouch::vsens, 0.5f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.5f);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(GUIOptions::dspbuffersize(), 256);
    EXPECT_EQ(GUIOptions::r_bullethole, 1);
    EXPECT_EQ(GUIOptions::r_blood, 0);
    EXPECT_EQ(HUDCrosshair::crosshair_line_height, 4);
    EXPECT_EQ(HUDCrosshair::crosshair_color_alpha, 100);
    EXPECT_EQ(o->tFpsText->text, "60");
    EXPECT_EQ(o->barslider[0].tSlider->text, "1.0");
    // The screen size of the first load stays the base for the rest of the run.
    Screen::SetSize(640, 480);
    // Half of the new 640 x 480 would be 320 x 240. The expected 640 x 360 is half of 1280 x 720,
    // which shows that Load does not take its base from the current screen again.
    Prefs::SetInt("qvx_resolution", 50);
    o->Load();
    EXPECT_EQ(Screen::resolutionWidth(), 640);
    EXPECT_EQ(Screen::resolutionHeight(), 360);
}

// The arrows move between 30, 45 and 60 and stop at both ends. A stored rate outside these three
// is applied as it is, and neither arrow changes it.
TEST_F(Options, FrameRateArrowsStepOnlyTheirThreeTargets) {
    struct Case {
        int stored;
        const char* shown;
        int afterLeft, afterRight;
    };
    // For 45, left gives 30 and right gives 60. For 250 and -1 both results equal the stored rate,
    // because there is no neighbour to step to.
    for (auto c : std::vector<Case>{{60, "60", 45, 60},
                                    {45, "45", 30, 60},
                                    {30, "30", 30, 45},
                                    {250, "250", 250, 250},
                                    {-1, "MAX", -1, -1}}) {
        Prefs::SetInt("qvx_targetfps", c.stored);
        auto* o = Start();
        EXPECT_EQ(o->tFpsText->text, c.shown);
        EXPECT_EQ(Application::targetFrameRate(), c.stored);
        o->FpsLeft();
        EXPECT_EQ(Application::targetFrameRate(), c.afterLeft) << c.stored;
        // After an arrow the label is the plain number, even for -1, which the load shows as MAX.
        EXPECT_EQ(o->tFpsText->text, std::to_string(c.afterLeft));
        // The arrows step from the rate in effect, so it is put back before the other one is
        // tried. For the row 45, left has made it 30, and right from there would give 45 instead
        // of the expected 60.
        Application::SetTargetFrameRate(c.stored);
        o->FpsRight();
        EXPECT_EQ(Application::targetFrameRate(), c.afterRight) << c.stored;
        Object::DestroyImmediate(o->gameObject());
    }
}

// A stored buffer length is used only if the audio output accepts it. The arrows then move between
// 256, 512 and 1024, each with its own label.
TEST_F(Options, AudioBufferLengthsAndArrows) {
    struct Case {
        int stored;
        int inEffect;
        const char* key;  // the buffer label's text key afterwards; "" leaves the layout's empty text
    };
    for (auto c : std::vector<Case>{{256, 256, "OPTIONS_SOUND_LOW"},
                                    {512, 512, "OPTIONS_SOUND_BAL"},
                                    {1024, 1024, "OPTIONS_SOUND_HIGH"},
                                    // Any other length the output takes is used, with no label.
                                    {300, 300, ""},
                                    // Nothing, less, or more than the output takes is not applied.
                                    {0, 256, "OPTIONS_SOUND_LOW"},
                                    {-512, 256, "OPTIONS_SOUND_LOW"},
                                    {1 << 20, 256, "OPTIONS_SOUND_LOW"}}) {
        // A refused length leaves the output as it was, so each row begins from 256. Without this
        // the row for 0 would find the 300 of the row before it.
        engine::AudioConfiguration back = engine::AudioSettings::GetConfiguration();
        back.dspBufferSize = 256;
        ASSERT_TRUE(engine::AudioSettings::Reset(back));
        Prefs::SetInt("qvx_dspbuffersize", c.stored);
        auto* o = Start();
        EXPECT_EQ(GUIOptions::dspbuffersize(), c.inEffect) << c.stored;
        // The option and the output's own configuration must agree, also after a refused length,
        // so both are compared.
        EXPECT_EQ(engine::AudioSettings::GetConfiguration().dspBufferSize, c.inEffect) << c.stored;
        EXPECT_EQ(o->tDspText->text, *c.key ? Lang::GetString(c.key) : "") << c.stored;
        Object::DestroyImmediate(o->gameObject());
    }
    // The store still holds 1 << 20 from the last row. It is refused again, so this screen starts
    // from 256, the lowest step.
    auto* o = Start();
    ASSERT_EQ(GUIOptions::dspbuffersize(), 256);
    o->DspLeft();  // stays, and the output is set up again with it
    EXPECT_EQ(GUIOptions::dspbuffersize(), 256);
    EXPECT_EQ(o->tDspText->text, Lang::GetString("OPTIONS_SOUND_LOW"));
    o->DspRight();
    EXPECT_EQ(engine::AudioSettings::GetConfiguration().dspBufferSize, 512);
    EXPECT_EQ(o->tDspText->text, Lang::GetString("OPTIONS_SOUND_BAL"));
    o->DspRight();
    // The first press goes from 512 to 1024 and this one has nowhere to go, so the length stays at
    // 1024.
    o->DspRight();
    EXPECT_EQ(engine::AudioSettings::GetConfiguration().dspBufferSize, 1024);
    EXPECT_EQ(o->tDspText->text, Lang::GetString("OPTIONS_SOUND_HIGH"));
    // A single step back gives 512, which shows that the extra press at the top was not counted.
    o->DspLeft();
    EXPECT_EQ(o->tDspText->text, Lang::GetString("OPTIONS_SOUND_BAL"));
}

// Starts from stored values outside their sets, changes options by slider and by button, then
// confirms and checks both the store and what is in effect.
TEST_F(Options, ConfirmWritesTheKeysAndLoadsThemBack) {
    Prefs::SetInt("qvx_bullethole", 0);
    Prefs::SetInt("qvx_cross_line_outline", 9);
    Prefs::SetInt("qvx_cross_color_int", 12);
    Prefs::SetInt("qvx_joystick", 7);
    // Neither hand matches 3, yet the number is kept: Confirm writes the same 3 back, as the table
    // below expects.
    Prefs::SetInt("qvx_lefthand", 3);
    auto* o = Start();
    EXPECT_EQ(GUIOptions::r_bullethole, 0);
    // Outside their sets: an outline held at 5, white for an unknown colour, static for an unknown
    // joystick, and no hand highlighted.
    EXPECT_EQ(HUDCrosshair::crosshair_line_outline, 5);
    EXPECT_EQ(HUDCrosshair::crosshair_color, Color(1, 1, 1, 1));
    EXPECT_FALSE(ControllTouch::dynamic_joy);
    EXPECT_EQ(o->imgJoyStatic->color, GUIOptions::color_orange);
    EXPECT_EQ(o->imgRightHand->color, GUIOptions::kChoiceOff);
    EXPECT_EQ(o->imgLeftHand->color, GUIOptions::kChoiceOff);

    GUIOptions::SetActive(true);  // the page shows the stored values
    Step();
    // The slider works in the same whole tenths as the key, so 25 is a sensitivity of 2.5 and is
    // stored as 25.
    SliderOf(o->barslider[0])->SetValue(25);
    SliderOf(o->barslider[4])->SetValue(80);
    SliderOf(o->barslider[5])->SetValue(3);
    SliderOf(o->barCrossSlider[3])->SetValue(-4);  // held at the slider's 0
    // The buttons, as a player taps them page by page.
    Click("CanvasMenu/Options/m_video");
    // One step down from the default 60, which gives the 45 in the table.
    Click("CanvasMenu/Options/b_video/bar1/Left");
    Click("CanvasMenu/Options/m_audio");
    // One step up from 256, which gives the stored 512.
    Click("CanvasMenu/Options/b_audio/bar1/Right");
    Click("CanvasMenu/Options/m_game");
    Click("CanvasMenu/Options/b_game/bar2/Dynamic");
    Click("CanvasMenu/Options/b_game/bar1/Input");  // the crosshair page
    Click("CanvasMenu/Options/b_crosshair/panel/bar0/Cross1");
    Click("CanvasMenu/Options/b_crosshair/panel/bar6/panel/Color5");
    Click("CanvasMenu/Options/Buttons/Confirm");
    struct Key {
        const char* key;
        int value;
    };
    // Lists the options changed above next to untouched ones, which are written with the values in
    // effect: zoomsens was never set, so its default 1.0 is stored as 10. The outline was loaded
    // as 5, but the slider's -4 was held at 0, so 0 is stored.
    for (auto k : std::vector<Key>{{"qvx_sens", 25},
                                   {"qvx_zoomsens", 10},
                                   {"qvx_mouseaccel", 10},
                                   {"qvx_vsens", 5},
                                   {"qvx_resolution", 80},
                                   {"qvx_volume", 3},
                                   {"qvx_targetfps", 45},
                                   {"qvx_lefthand", 3},
                                   {"qvx_joystick", 1},
                                   {"qvx_cross_type", 1},
                                   {"qvx_cross_static", 0},
                                   {"qvx_cross_line_height", 4},
                                   {"qvx_cross_line_width", 20},
                                   {"qvx_cross_line_offset", 20},
                                   {"qvx_cross_line_outline", 0},
                                   {"qvx_cross_color_int", 5},
                                   {"qvx_cross_color_alpha", 100},
                                   {"qvx_dspbuffersize", 512}}) {
        ASSERT_TRUE(Prefs::HasKey(k.key)) << k.key;
        EXPECT_EQ(Prefs::GetInt(k.key), k.value) << k.key;
    }
    // The language is written by Confirm even though no language button was pressed.
    EXPECT_TRUE(Prefs::HasKey("lang"));
    EXPECT_FALSE(Prefs::HasKey("qvx_stats"));
    // The stored 0 must survive the confirm and not turn into the default 1.
    EXPECT_EQ(Prefs::GetInt("qvx_bullethole"), 0);
    // What was stored is in effect: the volume and resolution only now.
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.3f);
    // 80 percent of 1280 is 1024.
    EXPECT_EQ(Screen::resolutionWidth(), 1024);
    // With everything stored there is nothing left to apply, so the flag is cleared and the
    // Confirm button hidden again.
    EXPECT_FALSE(o->changed);
    EXPECT_FALSE(o->goConfirm->activeSelf());
}

// Checks the number parser by itself first, then the way a typed number reaches the slider, the
// option and the label.
TEST_F(Options, TypedNumbers) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Commas are dropped wherever they stand, so "1,5" is 15 and not one and a half. Spaces around
    // the number and a leading plus are accepted. The whole text must be a number: a trailing
    // letter, a second point or an exponent without digits gives no value. The words for infinity
    // and NaN are refused, and so is 1e999, which is too large for a double.
    for (auto c : std::vector<Case>{{"1.5", 1.5},
                                    {" -2.25 ", -2.25},
                                    {"+3", 3.0},
                                    {"1,5", 15.0},
                                    {"1,000.5", 1000.5},
                                    {"2e1", 20.0},
                                    {".5", 0.5},
                                    {"abc", std::nullopt},
                                    {"", std::nullopt},
                                    {"1.5x", std::nullopt},
                                    {"1,5.2.1", std::nullopt},
                                    {"NaN", std::nullopt},
                                    {"inf", std::nullopt},
                                    {"-Infinity", std::nullopt},
                                    {"1e999", std::nullopt},
                                    {"2e", std::nullopt}}) {
        EXPECT_EQ(GUIOptions::ParseNumber(c.text), c.value) << c.text;
    }

    // Into a sensitivity field: the slider takes ten times the number, cut to a whole tenth.
    auto* o = Start();
    auto& bar = o->barslider[0];
    struct Typed {
        const char* text;
        float slider, sens;
        const char* shown;
    };
    // The order of the rows matters: text that is no number leaves the slider alone, so those rows
    // expect the 29 of the row before. 2.99 becomes 29.9, cut to 29, which is 2.9. 99 becomes 990
    // and is held at the slider's top of 200, which is 20.0.
    for (auto t : std::vector<Typed>{{"1.5", 15, 1.5f, "1.5"},
                                     {"2.99", 29, 2.9f, "2.9"},
                                     {"not a number", 29, 2.9f, "2.9"},
                                     {"nan", 29, 2.9f, "2.9"},
                                     {"1,5", 150, 15.0f, "15.0"},
                                     {"99", 200, 20.0f, "20.0"}}) {
        Type(bar, t.text);
        o->Input0Change();
        EXPECT_FLOAT_EQ(SliderOf(bar)->value, t.slider) << t.text;
        EXPECT_FLOAT_EQ(ControllTouch::sens, t.sens) << t.text;
        EXPECT_EQ(bar.tSliderDefault->text, t.shown) << t.text;
    }
    // The resolution field takes the number itself.
    Type(o->barslider[4], "66.7");
    o->Input4Change();
    EXPECT_FLOAT_EQ(SliderOf(o->barslider[4])->value, 66.7f);
    EXPECT_EQ(o->barslider[4].tSliderDefault->text, "66");
}

// Slider changes act at once but are not stored until Confirm. Closing the screen must therefore
// load the stored values back into the options and the widgets.
TEST_F(Options, LeavingWithoutApplyingPutsTheStoredValuesBack) {
    Prefs::SetInt("qvx_sens", 20);
    auto* o = Start();
    GUIOptions::SetActive(true);
    EXPECT_TRUE(GUIOptions::show);
    EXPECT_TRUE(Find("CanvasMenu/Options")->activeSelf());
    EXPECT_FALSE(o->changed);
    EXPECT_FALSE(o->goConfirm->activeSelf());

    // The change is in effect immediately as 4.5, and the Confirm button appears because there is
    // now something to apply.
    SliderOf(o->barslider[0])->SetValue(45);
    EXPECT_FLOAT_EQ(ControllTouch::sens, 4.5f);
    EXPECT_TRUE(o->goConfirm->activeSelf());
    // Remembered before the language arrow is clicked, so the test does not depend on which
    // language is the current one.
    const std::string lang = Lang::GetCurrLang();
    Click(o->goMenu[1].get());
    Click("CanvasMenu/Options/b_game/bar4/Right");
    GUIOptions::SetActive(false);
    EXPECT_FALSE(Find("CanvasMenu/Options")->activeSelf());
    EXPECT_FLOAT_EQ(ControllTouch::sens, 2.0f);
    EXPECT_FLOAT_EQ(SliderOf(o->barslider[0])->value, 20);
    EXPECT_FALSE(o->changed);
    // Holds if the key is absent or still 20, and fails if the slider's 45 was written.
    EXPECT_FALSE(Prefs::HasKey("qvx_sens") && Prefs::GetInt("qvx_sens") != 20);
    // The language chosen stays for the run, but is not stored.
    EXPECT_NE(Lang::GetCurrLang(), lang);
    EXPECT_FALSE(Prefs::HasKey("lang"));
}

// Four tabs open the first four pages. The fifth page, the crosshair's, has no tab and is reached
// from the game page.
TEST_F(Options, TabsAndTheCrosshairPage) {
    auto* o = Start();
    GUIOptions::SetActive(true);
    Step();
    auto tabAlpha = [&](int i) { return o->imgMenu[i]->color.a; };
    for (int tab = 0; tab < 4; ++tab) {
        Click(o->goMenu[tab].get());
        for (int i = 0; i < 4; ++i) {
            // The alphas are 50 / 255 for the chosen tab and 100 / 255 for the others.
            EXPECT_FLOAT_EQ(tabAlpha(i), i == tab ? 0.19607843f : 0.39215687f);
            EXPECT_EQ(o->goActive[i]->activeSelf(), i == tab);
        }
        // Runs over five pages with four tabs, so it also checks that the crosshair page is closed
        // by each tab.
        for (int p = 0; p < 5; ++p) EXPECT_EQ(o->goMenuCanvas[p]->activeSelf(), p == tab);
    }
    // The crosshair page through its edit button: no tab chosen, scrolled to the top.
    auto* scroll = Find("CanvasMenu/Options/b_crosshair")->GetComponent<engine::ScrollRect>();
    // The edit button sits on the game page, so that page has to be opened first.
    Click(o->goMenu[1].get());
    Click("CanvasMenu/Options/b_game/bar1/Input");
    EXPECT_EQ(GUIOptions::menu, 4);
    EXPECT_TRUE(o->goMenuCanvas[4]->activeSelf());
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(tabAlpha(i), 0.39215687f);
        EXPECT_FALSE(o->goActive[i]->activeSelf());
    }
    // A normalized position of 1 is the top of the scrolled content and 0 is the bottom.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);

    // A tab switch closes the account panel.
    GameObject::Create("AccountMenu")->AddComponent<UIAccount>();
    ASSERT_TRUE(UIAccount::cs);
    // No page has the index -1, so all five are hidden, and the account panel is closed just as
    // with a real tab. The panel's pointer is checked after one more frame.
    o->SelectMenu(-1);
    Step();
    EXPECT_FALSE(UIAccount::cs);
    for (int p = 0; p < 5; ++p) EXPECT_FALSE(o->goMenuCanvas[p]->activeSelf());

    // The widgets outlive a removed component: their handlers then do nothing.
    auto* tab = Find("CanvasMenu/Options/m_game")->GetComponent<engine::Button>();
    // Removes only the component. Its object, the buttons and the sliders stay in the scene with
    // their handlers still attached.
    Object::DestroyImmediate(o);
    Click(tab->gameObject());
    Find("CanvasMenu/Options/b_control/bar0/Slider")->GetComponent<engine::Slider>()->SetValue(77);
    // The menu is still the -1 chosen above. Had the handler of m_game run, it would be 1.
    EXPECT_EQ(GUIOptions::menu, -1);
}

// Checks that the preview and the HUD crosshair are drawn from the same options, after a load and
// after changes made on the screen.
TEST_F(Options, CrosshairDrawingOnThePreviewAndTheHud) {
    Prefs::SetInt("qvx_cross_line_height", 6);
    Prefs::SetInt("qvx_cross_line_width", 14);
    Prefs::SetInt("qvx_cross_line_offset", 9);
    Prefs::SetInt("qvx_cross_color_int", 1);
    Prefs::SetInt("qvx_cross_color_alpha", 50);
    auto* o = Start();
    // The order fixes the meaning of the indexes below: 0 to 3 are the arms, clockwise from the
    // top, and 4 is the centre.
    const std::array<const char*, 5> names{"Crosshair_Up", "Crosshair_Right", "Crosshair_Down",
                                           "Crosshair_Left", "Crosshair_Center"};
    // Looks the parts up again on each call, including those that are switched off, so it can be
    // used for hidden arms too.
    auto parts = [&](const std::string& base) {
        std::array<GameObject*, 5> out{};
        for (int i = 0; i < 5; ++i) out[i] = Find(base + names[i]);
        return out;
    };
    for (const std::string base : {"CanvasMenu/Options/b_crosshair/preview/", "CanvasCrosshair/"}) {
        auto p = parts(base);
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(p[i]->activeSelf()) << base << names[i];
        // No form is stored in this test, so this is the default one: four arms without the dot.
        EXPECT_FALSE(p[4]->activeSelf()) << base;
        auto* up = p[0]->GetComponent<engine::RectTransform>();
        ASSERT_TRUE(up) << base;
        // The stored height 6 is the x size of the upper arm and the stored width 14 its y size.
        EXPECT_EQ(up->sizeDelta, Vector2(6, 14)) << base;
        EXPECT_EQ(up->anchoredPosition, Vector2(0, 9)) << base;
        // The offset pushes each arm away from the centre along its own axis: 9 up for the upper
        // arm, 9 to the left for the left one.
        EXPECT_EQ(p[3]->GetComponent<engine::RectTransform>()->anchoredPosition, Vector2(-9, 0)) << base;
        // Colour 1 is red, and the stored alpha is a percentage, so 50 becomes 0.5.
        EXPECT_EQ(p[0]->GetComponent<engine::Image>()->color, Color(1, 0, 0, 0.5f)) << base;
    }
    // The dot only: the arms go, the centre is h x h, on both.
    o->SelectCrosshairType(2);
    for (const std::string base : {"CanvasMenu/Options/b_crosshair/preview/", "CanvasCrosshair/"}) {
        auto p = parts(base);
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(p[i]->activeSelf()) << base << names[i];
        EXPECT_TRUE(p[4]->activeSelf()) << base;
        EXPECT_EQ(p[4]->GetComponent<engine::RectTransform>()->sizeDelta, Vector2(6, 6)) << base;
    }
    // An unknown form leaves what is shown; an outline draws sliced with its sprite.
    o->SelectCrosshairType(7);
    EXPECT_TRUE(parts("CanvasCrosshair/")[4]->activeSelf());
    EXPECT_FALSE(parts("CanvasCrosshair/")[0]->activeSelf());
    // The slider's value also picks the sprite: 3 leads to the one whose name ends in outline3.
    SliderOf(o->barCrossSlider[3])->SetValue(3);
    auto* img = parts("CanvasCrosshair/")[4]->GetComponent<engine::Image>();
    EXPECT_EQ(img->type, engine::ImageType::Sliced);
    EXPECT_EQ(img->sprite, engine::Texture2D::Load("gui/crs/crosshair_outline3"));
    ASSERT_TRUE(img->sprite);
    // Without an outline the image goes back to the plain white sprite and is no longer sliced.
    // The same image pointer is used, since the part is changed in place.
    SliderOf(o->barCrossSlider[3])->SetValue(0);
    EXPECT_EQ(img->type, engine::ImageType::Simple);
    EXPECT_EQ(img->sprite, engine::Texture2D::Load("gui/crs/white"));
    // The offset slider moves the HUD arms' resting places too.
    SliderOf(o->barCrossSlider[2])->SetValue(30);
    EXPECT_EQ(HUDCrosshair::crosshair_line_offset, 30);
    // Index 1 is the right arm, so the offset 30 is on the positive x axis.
    EXPECT_EQ(HUDCrosshair::crosshair_pos[1], Vector3(30, 0, 0));
}

// Each page drawn off-screen at 1280 x 720 with the built-in layout, written to
// options_<page>.png in build/<preset>/pictures.
TEST_F(Options, EachPageDrawn) {
    // The drawing needs a real graphics context, so the test is skipped, not failed, on a machine
    // that cannot provide one. This has to come before the scene is built.
    if (!StartPictureEngine(1280, 720)) GTEST_SKIP() << "no OpenGL on this machine";
    Lang::Init();
    Prefs::SetInt("qvx_cross_type", 1);
    Prefs::SetInt("qvx_cross_color_int", 5);
    auto* o = Start();
    GUIOptions::SetActive(true);
    const std::array<const char*, 5> names{"control", "game", "video", "audio", "crosshair"};
    Step();
    for (int page = 0; page < 5; ++page) {
        // The crosshair page has no tab of its own, so it is opened through the game page and its
        // edit button.
        if (page < 4) {
            Click(o->goMenu[page].get());
        } else {
            Click(o->goMenu[1].get());
            Click("CanvasMenu/Options/b_game/bar1/Input");
        }
        Step(2);
        auto shot = engine::Screenshot::CaptureScreen();
        ASSERT_TRUE(shot);
        // Saved before the pixel checks, so the picture is there to look at when one of them
        // fails.
        SavePng(*shot, std::string("options_") + names[page] + ".png");
        // The chosen tab's orange line, under the tab (the tabs start 20 units into the panel).
        auto isOrange = [](const Color& c) { return c.r > 0.9f && c.g > 0.3f && c.g < 0.5f && c.b < 0.1f; };
        // On the crosshair page no tab equals the page number, so all four places must be free of
        // orange.
        for (int tab = 0; tab < 4; ++tab) {
            // The sum starts from the screen's middle, 640, and gives x = 320 for the first tab,
            // then 590, 860 and 1130.
            const float x = 640 + 80 - 550 + 20 + tab * 270 + 130;
            // Gives y = 98 for all four tabs, starting from the middle, 360.
            const float y = 360 - 340 + 16 + 62;
            EXPECT_EQ(isOrange(testsupport::GuiPixel(*shot, x, y)), tab == page)
                << names[page] << " tab " << tab;
        }
    }
    // The crosshair preview shows the green arms and the dot.
    auto shot = engine::Screenshot::CaptureScreen();
    // The loop ends on the crosshair page, so this picture shows it. The search covers a 400 x 400
    // area and counts the pixels that are almost pure green, the colour chosen with 5 above.
    auto box = testsupport::FindPixels(*shot, engine::Rect(800, 100, 400, 400),
                                       [](const Color& c) { return c.g > 0.9f && c.r < 0.1f && c.b < 0.1f; });
    EXPECT_GT(box.count, 50);
}

}  // namespace
