/*
 * Runs the options screen: it finds the widgets under CanvasMenu/Options, applies the stored
 * settings to the game and writes changed ones back. Awake builds the bindings, then Start calls
 * Load, which reads the stored values, applies them and moves the widgets to match. A widget
 * handler usually takes effect at once and calls SetChanged, which shows the Confirm button.
 * Confirm saves and loads again, while opening or closing the screen with unconfirmed changes
 * loads the stored values over them. The crosshair is drawn twice from the same HUDCrosshair
 * values, as a preview here and on the match canvas.
 */
#include "menus/GUIOptions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "combat/Shooter.h"
#include "core/GUIM.h"
#include "core/Items.h"
#include "core/Lang.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/SceneLookup.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "hud/HUD.h"
#include "hud/HUDIndicator.h"
#include "match/ControllTouch.h"
#include "menus/GUICanvas.h"
#include "menus/GUIMain.h"
#include "menus/MenusHooks.h"
#include "menus/MusicPlayer.h"
#include "menus/UIAccount.h"

using SceneLookup::FindComponent;
using SceneLookup::FindObject;

GUIOptions* GUIOptions::cs = nullptr;
bool GUIOptions::show = false;
// Index of the page last chosen through SelectMenu, in the order of kPages; 4 is the crosshair
// page, which has no tab of its own.
int GUIOptions::menu = 0;
Ref<GameObject> GUIOptions::goCanvasMenu_Image;
Ref<GameObject> GUIOptions::goOptions;
// The crosshair parts on the match canvas, in the order of kPartNames; null until
// FindCrosshairObjects finds them.
std::array<Ref<GameObject>, 5> GUIOptions::goCrosshairCanvas;
int GUIOptions::r_bullethole = 1;
int GUIOptions::r_blood = 0;
int GUIOptions::d_stats = 0;
int GUIOptions::disable_chat = 0;
// The audio buffer length in samples. Load takes it from the audio configuration and moves it to
// the stored length only when the output accepts that.
int GUIOptions::s_dspbuffersize = 256;

// Repeats the initial values of the definitions above, so a new static or a changed default has to
// be entered in both places.
void GUIOptions::ResetStatic() {
    cs = nullptr;
    show = false;
    menu = 0;
    goCanvasMenu_Image = nullptr;
    goOptions = nullptr;
    goCrosshairCanvas = {};
    r_bullethole = 1;
    r_blood = 0;
    d_stats = 0;
    disable_chat = 0;
    s_dspbuffersize = 256;
}

// Registers the component under its name while statics are initialised, before main runs.
static engine::ComponentType<GUIOptions> kGUIOptionsType("GUIOptions");

namespace {

// Ends with a slash because Under joins the rest of a path straight onto it.
constexpr std::string_view kRoot = "CanvasMenu/Options/";
// Tab i opens page i of kPages, so the first four entries of both lists must stay in the same
// order.
constexpr std::array<std::string_view, 4> kTabs{"m_control", "m_game", "m_video", "m_audio"};
constexpr std::array<std::string_view, 5> kPages{"b_control", "b_game", "b_video", "b_audio", "b_crosshair"};
// The order is shared with the size and place tables in UpdateCrosshair: four arms clockwise from
// the top, then the centre.
constexpr std::array<std::string_view, 5> kPartNames{"Crosshair_Up", "Crosshair_Right", "Crosshair_Down",
                                                     "Crosshair_Left", "Crosshair_Center"};
// The six stored option keys behind the sliders, with their defaults (the resolution's depends on
// the device).
constexpr std::array<std::string_view, 6> kSliderKeys{"qvx_sens",  "qvx_zoomsens",   "qvx_mouseaccel",
                                                      "qvx_vsens", "qvx_resolution", "qvx_volume"};
// Load and Save address these keys by number, so a new key belongs at the end; moving one would
// swap stored settings between fields.
constexpr std::array<std::string_view, 8> kCrossKeys{
    "qvx_cross_type",        "qvx_cross_static",       "qvx_cross_line_height", "qvx_cross_line_width",
    "qvx_cross_line_offset", "qvx_cross_line_outline", "qvx_cross_color_int",   "qvx_cross_color_alpha"};

// The full path of a widget of this screen from its path inside the screen.
std::string Under(std::string_view path) {
    return std::string(kRoot) + std::string(path);
}

// The first object below `root` (depth first) that has `path` below it.
Transform* FindAtAnyDepth(Transform* root, std::string_view path) {
    // Each level tries the whole path before going down, so a match directly below a node wins
    // over a deeper one. A null root gives null, which lets Awake call this without a screen.
    if (!root) return nullptr;
    if (Transform* t = root->Find(path)) return t;
    for (int i = 0; i < root->childCount(); ++i)
        if (Transform* t = FindAtAnyDepth(root->GetChild(i), path)) return t;
    return nullptr;
}

// Adds a click handler to the button at a path inside the screen. A layout without that button
// just drops the handler.
void Bind(std::string_view path, std::function<void()> fn) {
    if (auto* b = FindComponent<engine::Button>(Under(path))) b->onClick.AddListener(std::move(fn));
}

// Formats with a point as the decimal mark, since ParseNumber skips commas as group separators: a
// shown "1,5" would be read back as 15.
std::string OneDecimal(float v) {
    std::string s = fmt::format("{:.1f}", v);
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

// Writes a bar's value to both of its labels. The input field is emptied only while it has no
// focus, so a slider change does not wipe what the player is typing.
void SetBarText(GameClass::BarSlider& bar, const std::string& text) {
    if (bar.tSlider) bar.tSlider->text = text;
    if (bar.tSliderDefault) bar.tSliderDefault->text = text;
    // The typed text goes, so the new value shows.
    if (bar.mInput && !bar.mInput->isFocused()) bar.mInput->SetText("");
}

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative values, which bytes above 127 have where char is signed.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A slider's value as its number field shows it: tenths with one decimal, the resolution whole.
std::string BarValueText(int index, float value) {
    // Index 4 is the resolution percentage, so 75 shows as "75"; the other bars hold tenths, so 15
    // shows as "1.5".
    if (index == 4) return std::to_string(static_cast<int>(std::trunc(value)));
    return OneDecimal(value / 10.0f);
}

// Gives 0 for a bar whose layout has no slider.
float SliderValue(const GameClass::BarSlider& bar) {
    return bar.mSlider ? bar.mSlider->value : 0.0f;
}

// Sets the slider; a different value runs its change handler.
void SetSlider(GameClass::BarSlider& bar, float v) {
    if (bar.mSlider) bar.mSlider->SetValue(v);
}

}  // namespace

GUIOptions::GUIOptions() = default;

// Reads a typed number strictly: blanks at both ends are dropped, and anything left over after the
// number gives no value. The text is copied into a plain form that from_chars accepts. For example
// " +1,250.5e1 " becomes "1250.5e1" and gives 12505, while "-", "1e" and "12x" give nothing.
std::optional<double> GUIOptions::ParseNumber(std::string_view text) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    std::string clean;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        // A plus sign is skipped and not copied, because from_chars does not accept one at the
        // start.
        if (text[i] == '-') clean += '-';
        ++i;
    }
    // Digits of the whole part with group separators, which carry no value.
    bool digits = false;
    // Commas are skipped wherever they stand in the whole part; their spacing is not checked, so
    // "1,5" reads as 15.
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == ','); ++i) {
        if (text[i] == ',') continue;
        clean += text[i];
        digits = true;
    }
    // Digits may stand on either side of the point, so ".5" and "5." both pass; a lone "." fails
    // at the digit check below.
    if (i < text.size() && text[i] == '.') {
        clean += text[i++];
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
            clean += text[i];
            digits = true;
        }
    }
    if (!digits) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        clean += text[i++];
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) clean += text[i++];
        bool expdigits = false;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
            clean += text[i];
            expdigits = true;
        }
        // An exponent mark without digits makes the whole text invalid. Left to itself, from_chars
        // would stop before the "e" and read "1e" as 1.
        if (!expdigits) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    double v = 0.0;
    auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), v);
    // Also refuses numbers outside the range of a double, which from_chars reports as an error, so
    // callers get a finite value or none.
    if (ec != std::errc() || end != clean.data() + clean.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Maps a stored colour number to its colour. 0 and any number outside 1 to 8 give white. The alpha
// here is a placeholder: UpdateCrosshair replaces it with the stored opacity.
Color GUIOptions::CrosshairColor(int val) {
    switch (val) {
        case 1:
            return {1, 0, 0, 1};
        case 2:
            return {1, 0, 1, 1};
        case 3:
            return {0.19607843f, 0.19607843f, 1, 1};
        case 4:
            return {0, 1, 0.88235295f, 1};
        case 5:
            return {0, 1, 0, 1};
        case 6:
            return {1, 1, 0, 1};
        case 7:
            return {1, 0.6666667f, 0, 1};
        case 8:
            return {0, 0, 0, 1};
        default:
            return {1, 1, 1, 1};
    }
}

// Finds the widgets, attaches the handlers and leaves the screen hidden. No stored setting is
// applied yet; Start does that through Load, which relies on the bars collected here. Every widget
// may be missing, in which case its part is skipped.
void GUIOptions::Awake() {
    cs = this;
    // The widgets may outlive this component; their handlers then do nothing.
    const Ref<GUIOptions> self(this);
    goCanvasMenu_Image = FindObject("CanvasMenu/Image");
    goOptions = FindObject("CanvasMenu/Options");
    // A menu canvas without the screen's layout gets the built-in one.
    if (!goOptions) {
        GameObject* canvas = FindObject("CanvasMenu");
        auto layout = Template::Load("prefabs/ui/Options");
        if (canvas && layout) {
            // The copy must be called "Options" before the lookups below, because they search by
            // paths that begin with "CanvasMenu/Options/".
            goOptions = engine::Instantiate(*layout, canvas->transform());
            goOptions->name = "Options";
        }
    }
    goMenuActive = FindObject("CanvasMenu/Menu/Options/ActiveLine");
    if (goMenuActive) goMenuActive->SetActive(false);

    std::shared_ptr<Template> labelTemplate;
    for (int i = 0; i < 4; ++i) {
        goMenu[i] = FindObject(Under(kTabs[i]));
        if (!goMenu[i]) continue;
        imgMenu[i] = goMenu[i]->GetComponent<engine::Image>();
        bMenu[i] = goMenu[i]->GetComponent<engine::Button>();
        // The marker's name is the tab's name plus "ActiveLine", such as "m_controlActiveLine",
        // and it may sit at any depth of the screen.
        if (Transform* t = FindAtAnyDepth(goOptions ? goOptions->transform() : nullptr,
                                          std::string(kTabs[i]) + "ActiveLine"))
            goActive[i] = t->gameObject();
        if (bMenu[i])
            bMenu[i]->onClick.AddListener([self, i] {
                if (self) self->SelectMenu(i);
            });
        // Here the tabs get text labels from a template, loaded once for the four of them. Their
        // keys start with "OPTIONS_LABEL_", the prefix SetActive uses to refresh them on each
        // call.
        if (Main::lumo) {
            if (!labelTemplate) labelTemplate = Template::Load("prefabs/TextFitMenu");
            if (labelTemplate) {
                GameObject* label = engine::Instantiate(*labelTemplate, goMenu[i]->transform());
                label->name = "label";
                if (auto* text = label->GetComponentInChildren<engine::Text>(true))
                    labels.emplace_back(text, "OPTIONS_LABEL_" + std::to_string(i));
            }
        }
    }
    // One page more than there are tabs: the crosshair page is opened from a button on the game
    // page.
    for (int i = 0; i < 5; ++i) goMenuCanvas[i] = FindObject(Under(kPages[i]));

    // Collects a text with its language key, so that LangUpdateText can rewrite it whenever the
    // language changes. Missing texts are not collected.
    auto label = [this](std::string_view path, std::string key) {
        if (auto* t = FindComponent<engine::Text>(Under(path))) labels.emplace_back(t, std::move(key));
    };
    // The position in this list is the bar's index everywhere else: in kSliderKeys, kSliderRange,
    // the handler tables and the value list in Load. 0 to 3 are the control bars, 4 is the
    // resolution and 5 the volume.
    const std::array<std::string_view, 6> bars{"b_control/bar0", "b_control/bar1", "b_control/bar2",
                                               "b_control/bar3", "b_video/bar0",   "b_audio/bar0"};
    const std::array<const char*, 6> barKeys{"OPTIONS_CONTR_SENSH",   "OPTIONS_CONTR_SENS_SCOPE",
                                             "OPTIONS_CONTR_ACCELER", "OPTIONS_CONTR_SENSV",
                                             "OPTIONS_VIDEO_RESO",    "OPTIONS_AUDIO_VALUE"};
    for (int i = 0; i < 6; ++i) {
        // A bar is added even if its widgets are missing, which keeps the indexes in step; users
        // of a bar check its slider and input themselves.
        barslider.emplace_back(Under(bars[i]));
        label(std::string(bars[i]) + "/Text", barKeys[i]);
    }
    const std::array<void (GUIOptions::*)(), 6> sliderChange{
        &GUIOptions::Slider0Change, &GUIOptions::Slider1Change, &GUIOptions::Slider2Change,
        &GUIOptions::Slider3Change, &GUIOptions::Slider4Change, &GUIOptions::Slider5Change};
    const std::array<void (GUIOptions::*)(), 6> inputChange{
        &GUIOptions::Input0Change, &GUIOptions::Input1Change, &GUIOptions::Input2Change,
        &GUIOptions::Input3Change, &GUIOptions::Input4Change, &GUIOptions::Input5Change};
    for (int i = 0; i < 6; ++i) {
        auto& bar = barslider[i];
        if (bar.mSlider) {
            // The range is set before the handler is attached, so nothing the new limits do to the
            // layout's value can reach the handler.
            bar.mSlider->minValue = kSliderRange[i].first;
            bar.mSlider->maxValue = kSliderRange[i].second;
            // The member pointer is captured by value because the table is a local of Awake and is
            // gone when the handler runs.
            bar.mSlider->onValueChanged.AddListener([self, f = sliderChange[i]](float) {
                if (self) (self.get()->*f)();
            });
        }
        if (bar.mInput)
            bar.mInput->onEndEdit.AddListener([self, f = inputChange[i]](const std::string&) {
                if (self) (self.get()->*f)();
            });
    }
    // Bars 0, 1 and 6 are missing here because they hold buttons for form, type and colour. The
    // five sliders are line height, width, offset, outline and opacity, in that order, which Load
    // and the CrossSlider handlers share.
    const std::array<std::string_view, 5> crossBars{"b_crosshair/panel/bar2", "b_crosshair/panel/bar3",
                                                    "b_crosshair/panel/bar4", "b_crosshair/panel/bar5",
                                                    "b_crosshair/panel/bar7"};
    const std::array<const char*, 5> crossKeys{"OPTIONS_CROSS_SIZE", "OPTIONS_CROSS_LONG",
                                               "OPTIONS_CROSS_DIST", "OPTIONS_CROSS_BORD",
                                               "OPTIONS_CROSS_OPAC"};
    const std::array<void (GUIOptions::*)(), 5> crossChange{
        &GUIOptions::CrossSlider0Change, &GUIOptions::CrossSlider1Change, &GUIOptions::CrossSlider2Change,
        &GUIOptions::CrossSlider3Change, &GUIOptions::CrossSlider4Change};
    for (int i = 0; i < 5; ++i) {
        barCrossSlider.emplace_back(Under(crossBars[i]));
        label(std::string(crossBars[i]) + "/Text", crossKeys[i]);
        if (auto& s = barCrossSlider[i].mSlider) {
            s->minValue = kCrossSliderRange[i].first;
            s->maxValue = kCrossSliderRange[i].second;
            // These settings are stored as integers, so the slider is limited to whole steps.
            s->wholeNumbers = true;
            s->onValueChanged.AddListener([self, f = crossChange[i]](float) {
                if (self) (self.get()->*f)();
            });
        }
    }

    // The number fields show the layout's values until the first change.
    for (size_t i = 0; i < barslider.size(); ++i)
        if (barslider[i].mSlider)
            SetBarText(barslider[i], BarValueText(static_cast<int>(i), barslider[i].mSlider->value));
    for (auto& bar : barCrossSlider)
        if (bar.mSlider) SetBarText(bar, std::to_string(static_cast<int>(std::trunc(bar.mSlider->value))));

    Bind("b_game/bar0/Input", [self] {
        if (self) self->CustomizeControll();
    });
    Bind("b_game/bar1/Input", [self] {
        if (self) self->CustomizeCrosshair();
    });
    label("b_game/bar0/Input/Text", "OPTIONS_GAME_EDIT");
    label("b_game/bar1/Input/Text", "OPTIONS_GAME_EDIT");
    label("b_game/bar0/Text", "OPTIONS_GAME_LAYOUT");
    label("b_game/bar1/Text", "OPTIONS_GAME_CROSSHAIR");
    Bind("b_game/bar2/Static", [self] {
        if (self) self->SelectJoystick(0);
    });
    Bind("b_game/bar2/Dynamic", [self] {
        if (self) self->SelectJoystick(1);
    });
    imgJoyStatic = FindComponent<engine::Image>(Under("b_game/bar2/Static"));
    imgJoyDynamic = FindComponent<engine::Image>(Under("b_game/bar2/Dynamic"));
    label("b_game/bar2/Static/Text", "OPTIONS_GAME_STATIC");
    label("b_game/bar2/Dynamic/Text", "OPTIONS_GAME_DYNAMIC");
    label("b_game/bar2/Text", "OPTIONS_GAME_JOSTIC");
    Bind("b_game/bar3/RightHand", [self] {
        if (self) self->SelectLeftHand(0);
    });
    Bind("b_game/bar3/LeftHand", [self] {
        if (self) self->SelectLeftHand(1);
    });
    imgRightHand = FindComponent<engine::Image>(Under("b_game/bar3/RightHand"));
    imgLeftHand = FindComponent<engine::Image>(Under("b_game/bar3/LeftHand"));
    label("b_game/bar3/RightHand/Text", "OPTIONS_GAME_RIGHT");
    label("b_game/bar3/LeftHand/Text", "OPTIONS_GAME_LEFT");
    label("b_game/bar3/Text", "OPTIONS_GAME_LOCHANDS");
    Bind("b_game/bar4/Left", [self] {
        if (self) self->LangLeft();
    });
    Bind("b_game/bar4/Right", [self] {
        if (self) self->LangRight();
    });
    tLangText = FindComponent<engine::Text>(Under("b_game/bar4/Input/Text"));
    label("b_game/bar4/Text", "OPTIONS_GAME_LANG");

    Bind("b_video/bar1/Left", [self] {
        if (self) self->FpsLeft();
    });
    Bind("b_video/bar1/Right", [self] {
        if (self) self->FpsRight();
    });
    tFpsText = FindComponent<engine::Text>(Under("b_video/bar1/Input/Text"));
    label("b_video/bar1/Text", "OPTIONS_VIDEO_TFPS");
    Bind("b_audio/bar1/Left", [self] {
        if (self) self->DspLeft();
    });
    Bind("b_audio/bar1/Right", [self] {
        if (self) self->DspRight();
    });
    tDspText = FindComponent<engine::Text>(Under("b_audio/bar1/Input/Text"));
    label("b_audio/bar1/Text", "OPTIONS_AUDIO_DSP");

    for (int i = 0; i < 3; ++i) {
        const std::string cross = "b_crosshair/panel/bar0/Cross" + std::to_string(i);
        // The index is captured by value, so each button keeps its own crosshair form.
        Bind(cross, [self, i] {
            if (self) self->SelectCrosshairType(i);
        });
    }
    imgCross0 = FindComponent<engine::Image>(Under("b_crosshair/panel/bar0/Cross0"));
    imgCross1 = FindComponent<engine::Image>(Under("b_crosshair/panel/bar0/Cross1"));
    imgCross2 = FindComponent<engine::Image>(Under("b_crosshair/panel/bar0/Cross2"));
    label("b_crosshair/panel/bar0/Text", "OPTIONS_CROSS_FORM");
    Bind("b_crosshair/panel/bar1/Dynamic", [self] {
        if (self) self->SelectCrosshairStatic(0);
    });
    Bind("b_crosshair/panel/bar1/Static", [self] {
        if (self) self->SelectCrosshairStatic(1);
    });
    imgCrossDynamic = FindComponent<engine::Image>(Under("b_crosshair/panel/bar1/Dynamic"));
    imgCrossStatic = FindComponent<engine::Image>(Under("b_crosshair/panel/bar1/Static"));
    label("b_crosshair/panel/bar1/Dynamic/Text", "OPTIONS_GAME_DYNAMIC");
    label("b_crosshair/panel/bar1/Static/Text", "OPTIONS_GAME_STATIC");
    label("b_crosshair/panel/bar1/Text", "OPTIONS_CROSS_TYPE");
    // Nine buttons, numbered 0 to 8 like the cases of CrosshairColor, with 0 as the white default.
    for (int i = 0; i < 9; ++i)
        Bind("b_crosshair/panel/bar6/panel/Color" + std::to_string(i), [self, i] {
            if (self) self->SelectCrosshairColor(i);
        });
    label("b_crosshair/panel/bar6/Text", "OPTIONS_CROSS_COLO");
    crosshairScroll = FindComponent<engine::ScrollRect>(Under("b_crosshair"));

    goConfirm = FindObject(Under("Buttons/Confirm"));
    if (goConfirm) bConfirm = goConfirm->GetComponent<engine::Button>();
    if (bConfirm)
        bConfirm->onClick.AddListener([self] {
            if (self) self->Confirm();
        });
    label("Buttons/Confirm/Text", "OPTIONS_BUTTON_APPLY");

    // The Confirm button stays hidden until SetChanged shows it.
    if (goConfirm) goConfirm->SetActive(false);
    if (goOptions) goOptions->SetActive(false);
    AnswerMessage("LangUpdateText", [this] { LangUpdateText(); });
}

void GUIOptions::Start() {
    // Applies the stored settings at start-up, without the screen being opened. The Select calls
    // inside Load mark the screen as changed, so the next SetActive loads once more and clears the
    // mark.
    Load();
    if (tLangText) tLangText->text = Upper(Lang::GetCurrLang());
    LangUpdateText();
}

void GUIOptions::OnDestroy() {
    // Clears the singleton only if it is still this object, so destroying an old screen does not
    // unregister a newer one.
    if (cs == this) cs = nullptr;
}

// ---- loading and saving ----

void GUIOptions::Load() {
    // The four control values and the volume are stored as whole tenths: the default 10 means 1.0
    // and 5 means 0.5.
    const int s = Prefs::GetInt("qvx_sens", 10);
    const int z = Prefs::GetInt("qvx_zoomsens", 10);
    const int a = Prefs::GetInt("qvx_mouseaccel", 10);
    const int v = Prefs::GetInt("qvx_vsens", 5);
    int r = Prefs::GetInt("qvx_resolution", 50);
    const int vol = Prefs::GetInt("qvx_volume", 5);
    r_bullethole = Prefs::GetInt("qvx_bullethole", 1);
    int f = Prefs::GetInt("qvx_targetfps", 60);
    const int d = Prefs::GetInt("qvx_dspbuffersize", 256);
    // Without a stored resolution the graphics memory decides: above 1024 MB the screen starts at
    // 75 percent, otherwise at 50. Once Save has written the key, this choice no longer applies.
    if (!Prefs::HasKey("qvx_resolution")) r = SystemInfo::graphicsMemorySize() > 1024 ? 75 : 50;
    if (!Prefs::HasKey("qvx_targetfps")) f = 60;
    // A stored percentage of nothing would ask for an empty screen.
    if (r <= 0) r = static_cast<int>(kSliderRange[4].first);

    ControllTouch::sens = static_cast<float>(s) / 10.0f;
    ControllTouch::zoomsens = static_cast<float>(z) / 10.0f;
    ControllTouch::mouseaccel = static_cast<float>(a) / 10.0f;
    ControllTouch::vsens = static_cast<float>(v) / 10.0f;

    // The screen size is taken once, on the first load, and later loads scale from it. Measured
    // each time, a 1920 x 1080 screen at 50 percent would become 960 x 540 on the first load and
    // 480 x 270 on the second.
    if (lastwidth < 0) {
        lastwidth = static_cast<float>(engine::Screen::width());
        lastheight = static_cast<float>(engine::Screen::height());
    }
    int width = static_cast<int>(lastwidth);
    int height = static_cast<int>(lastheight);
    // At 100 percent or more the remembered size is used unscaled; below that both sides are
    // scaled and cut to whole pixels.
    if (r <= 99) {
        width = static_cast<int>(std::trunc(lastwidth / 100.0f * static_cast<float>(r)));
        height = static_cast<int>(std::trunc(lastheight / 100.0f * static_cast<float>(r)));
    }
    engine::Screen::SetResolution(width, height, !Main::lumo);

    Application::SetTargetFrameRate(f);
    // A negative frame rate, which stands for no fixed target, is shown as "MAX".
    if (tFpsText) tFpsText->text = f < 0 ? "MAX" : std::to_string(f);

    engine::AudioListener::SetVolume(static_cast<float>(vol) / 10.0f);
    if (MusicPlayer::cs) MusicPlayer::cs->UpdateVolume();

    auto config = engine::AudioSettings::GetConfiguration();
    s_dspbuffersize = config.dspBufferSize;
    // A length the output cannot take is not applied; the one in effect stays.
    if (d != s_dspbuffersize && d > 0) {
        config.dspBufferSize = d;
        // The field moves to the new length only if the reset succeeds, so Save later stores the
        // length that is really in use.
        if (engine::AudioSettings::Reset(config)) s_dspbuffersize = d;
    }
    // Only the three lengths offered by the buttons have a text; for another length the label
    // keeps what it showed.
    if (tDspText) {
        if (s_dspbuffersize == 256) tDspText->text = Lang::GetString("OPTIONS_SOUND_LOW");
        if (s_dspbuffersize == 512) tDspText->text = Lang::GetString("OPTIONS_SOUND_BAL");
        if (s_dspbuffersize == 1024) tDspText->text = Lang::GetString("OPTIONS_SOUND_HIGH");
    }

    // Same order as the bars. A slider that really changes runs its handler, which refreshes the
    // number field, writes a control value back to ControllTouch and marks the screen as changed.
    const std::array<int, 6> values{s, z, a, v, r, vol};
    for (size_t i = 0; i < barslider.size(); ++i) SetSlider(barslider[i], static_cast<float>(values[i]));

    Shooter::lefthand = Prefs::GetInt("qvx_lefthand", 0);
    SelectLeftHand(Shooter::lefthand);
    const int j = Prefs::GetInt("qvx_joystick", 0);
    ControllTouch::dynamic_joy = j == 1;
    SelectJoystick(j);

    HUDCrosshair::crosshair_type = Prefs::GetInt(kCrossKeys[0], 0);
    HUDCrosshair::crosshair_static = Prefs::GetInt(kCrossKeys[1], 0);
    HUDCrosshair::crosshair_line_height = Prefs::GetInt(kCrossKeys[2], 4);
    HUDCrosshair::crosshair_line_width = Prefs::GetInt(kCrossKeys[3], 20);
    HUDCrosshair::crosshair_line_offset = Prefs::GetInt(kCrossKeys[4], 20);
    HUDCrosshair::crosshair_line_outline = Prefs::GetInt(kCrossKeys[5], 0);
    HUDCrosshair::crosshair_color_int = Prefs::GetInt(kCrossKeys[6], 0);
    HUDCrosshair::crosshair_color_alpha = Prefs::GetInt(kCrossKeys[7], 100);
    // Height, width, offset, outline, opacity: the order of barCrossSlider, not that of
    // kCrossKeys, where the colour number comes before the opacity.
    const std::array<int, 5> cross{HUDCrosshair::crosshair_line_height, HUDCrosshair::crosshair_line_width,
                                   HUDCrosshair::crosshair_line_offset, HUDCrosshair::crosshair_line_outline,
                                   HUDCrosshair::crosshair_color_alpha};
    for (size_t i = 0; i < barCrossSlider.size(); ++i) {
        // The handlers run below in a fixed order, whatever changed.
        if (barCrossSlider[i].mSlider)
            barCrossSlider[i].mSlider->SetValueWithoutNotify(static_cast<float>(cross[i]));
    }
    SelectCrosshairType(HUDCrosshair::crosshair_type);
    SelectCrosshairStatic(HUDCrosshair::crosshair_static);
    // Called directly because the sliders were set without notice. Each handler reads its slider
    // back into the HUDCrosshair field, shows the number and redraws; if the slider is missing,
    // the loaded value stays.
    CrossSlider0Change();
    CrossSlider1Change();
    CrossSlider2Change();
    CrossSlider3Change();
    SelectCrosshairColor(HUDCrosshair::crosshair_color_int);
    CrossSlider4Change();

    d_stats = Prefs::GetInt("qvx_stats", 0);
    if (d_stats >= 1) HUD::AddStats(true);
}

// Writes what is in effect now, not what Load read: sliders from their widgets, the frame rate
// from Application, the rest from the fields the handlers set. Bullet holes and stats are read by
// Load but not written here.
void GUIOptions::Save() {
    // A bar without a slider is left out, so its stored value is kept instead of being overwritten
    // with 0.
    for (size_t i = 0; i < barslider.size() && i < kSliderKeys.size(); ++i)
        if (barslider[i].mSlider)
            Prefs::SetInt(kSliderKeys[i], static_cast<int>(std::trunc(SliderValue(barslider[i]))));
    Prefs::SetInt("qvx_targetfps", Application::targetFrameRate());
    Prefs::SetInt("qvx_lefthand", Shooter::lefthand);
    Prefs::SetInt("qvx_joystick", ControllTouch::dynamic_joy ? 1 : 0);
    Prefs::SetInt(kCrossKeys[0], HUDCrosshair::crosshair_type);
    Prefs::SetInt(kCrossKeys[1], HUDCrosshair::crosshair_static);
    Prefs::SetInt(kCrossKeys[2], HUDCrosshair::crosshair_line_height);
    Prefs::SetInt(kCrossKeys[3], HUDCrosshair::crosshair_line_width);
    Prefs::SetInt(kCrossKeys[4], HUDCrosshair::crosshair_line_offset);
    Prefs::SetInt(kCrossKeys[5], HUDCrosshair::crosshair_line_outline);
    Prefs::SetInt(kCrossKeys[6], HUDCrosshair::crosshair_color_int);
    Prefs::SetInt(kCrossKeys[7], HUDCrosshair::crosshair_color_alpha);
    Prefs::SetInt("qvx_dspbuffersize", s_dspbuffersize);
    Lang::SaveCurrLang();
}

// ---- apply operations ----

void GUIOptions::SetChanged() {
    changed = true;
    if (goConfirm) goConfirm->SetActive(true);
}

// Colours one choice of a group. The whole group is switched off first, so a null choice leaves
// nothing highlighted; missing images are skipped.
void GUIOptions::Highlight(std::initializer_list<engine::Image*> group, engine::Image* chosen) {
    for (auto* img : group)
        if (img) img->color = kChoiceOff;
    if (chosen) chosen->color = color_orange;
}

void GUIOptions::SelectLeftHand(int val) {
    // The value is stored as given; anything but 0 or 1 leaves both buttons unlit.
    Shooter::lefthand = val;
    Highlight({imgRightHand.get(), imgLeftHand.get()}, val == 0   ? imgRightHand.get()
                                                       : val == 1 ? imgLeftHand.get()
                                                                  : nullptr);
    SetChanged();
}

void GUIOptions::SelectJoystick(int val) {
    // Only 1 means the dynamic stick, and the fixed stick is shown in the opposite case.
    ControllTouch::dynamic_joy = val == 1;
    HUD::ShowJoyStick(!ControllTouch::dynamic_joy);
    // The fixed stick goes back to its stored place, which the dynamic one may have moved.
    if (!ControllTouch::dynamic_joy && ControllTouch::fKey.size() > ControllTouch::MOVE) {
        ControllTouch::ButtonData& move = ControllTouch::fKey[ControllTouch::MOVE];
        ControllTouch::LoadElement(move);
        GUICanvas::UpdateButton(move, GUICanvas::FindWidget(move));
    }
    Highlight({imgJoyStatic.get(), imgJoyDynamic.get()},
              ControllTouch::dynamic_joy ? imgJoyDynamic.get() : imgJoyStatic.get());
    SetChanged();
}

// Stores the form, 0 to 2, lights its button and redraws. With another number no button is lit and
// UpdateCrosshair leaves the parts' visibility as it is.
void GUIOptions::SelectCrosshairType(int val) {
    HUDCrosshair::crosshair_type = val;
    Highlight({imgCross0.get(), imgCross1.get(), imgCross2.get()}, val == 0   ? imgCross0.get()
                                                                   : val == 1 ? imgCross1.get()
                                                                   : val == 2 ? imgCross2.get()
                                                                              : nullptr);
    InitCrosshair();
    SetChanged();
}

void GUIOptions::SelectCrosshairStatic(int val) {
    HUDCrosshair::crosshair_static = val;
    Highlight({imgCrossDynamic.get(), imgCrossStatic.get()}, val == 0   ? imgCrossDynamic.get()
                                                             : val == 1 ? imgCrossStatic.get()
                                                                        : nullptr);
    InitCrosshair();
    SetChanged();
}

void GUIOptions::SelectCrosshairColor(int val) {
    // The colour itself is for drawing and the number is for storing, so both must be set
    // together.
    HUDCrosshair::crosshair_color = CrosshairColor(val);
    HUDCrosshair::crosshair_color_int = val;
    InitCrosshair();
    SetChanged();
}

// Copies a crosshair slider into its setting and shows the number. A bar that is missing or has no
// slider leaves the target untouched, which keeps the value Load has just read.
void GUIOptions::CrossSliderValue(int index, int& target) {
    // The cast turns a negative index into a very large one, so one comparison covers both ends.
    if (static_cast<size_t>(index) >= barCrossSlider.size()) return;
    auto& bar = barCrossSlider[index];
    if (!bar.mSlider) return;
    const int v = static_cast<int>(std::trunc(bar.mSlider->value));
    target = v;
    SetBarText(bar, std::to_string(v));
}

void GUIOptions::CrossSlider0Change() {
    CrossSliderValue(0, HUDCrosshair::crosshair_line_height);
    InitCrosshair();
    SetChanged();
}
void GUIOptions::CrossSlider1Change() {
    CrossSliderValue(1, HUDCrosshair::crosshair_line_width);
    InitCrosshair();
    SetChanged();
}
void GUIOptions::CrossSlider2Change() {
    CrossSliderValue(2, HUDCrosshair::crosshair_line_offset);
    InitCrosshair();
    // The offset is the one line setting that also has to be passed on through SetCrosshairOffset,
    // after the redraw.
    HUDCrosshair::SetCrosshairOffset();
    SetChanged();
}
void GUIOptions::CrossSlider3Change() {
    CrossSliderValue(3, HUDCrosshair::crosshair_line_outline);
    // The outline also picks the sprite from sOutline, which has entries 0 to 5. The clamp covers
    // a stored value out of range when no slider is there to replace it.
    HUDCrosshair::crosshair_line_outline = std::clamp(HUDCrosshair::crosshair_line_outline, 0, 5);
    InitCrosshair();
    SetChanged();
}
void GUIOptions::CrossSlider4Change() {
    CrossSliderValue(4, HUDCrosshair::crosshair_color_alpha);
    InitCrosshair();
    SetChanged();
}

// Steps the frame rate down, 60 to 45 to 30, and stops there. A rate outside these steps stays as
// it is. The new rate applies at once and is stored by Confirm.
void GUIOptions::FpsLeft() {
    int f = Application::targetFrameRate();
    if (f == 60)
        f = 45;
    else if (f == 45)
        f = 30;
    if (tFpsText) tFpsText->text = std::to_string(f);
    Application::SetTargetFrameRate(f);
    SetChanged();
}

// The opposite of FpsLeft: 30 to 45 to 60, stopping at 60.
void GUIOptions::FpsRight() {
    int f = Application::targetFrameRate();
    if (f == 30)
        f = 45;
    else if (f == 45)
        f = 60;
    if (tFpsText) tFpsText->text = std::to_string(f);
    Application::SetTargetFrameRate(f);
    SetChanged();
}

// Starts from the current configuration and replaces only the buffer length, so the other audio
// settings are kept.
void GUIOptions::ResetAudio() {
    auto config = engine::AudioSettings::GetConfiguration();
    config.dspBufferSize = s_dspbuffersize;
    engine::AudioSettings::Reset(config);
}

// Steps down from 1024 to 512 to 256 and restarts the audio output with the new length. From one
// of these lengths a step down ends at 512 or 256, so two texts are enough.
void GUIOptions::DspLeft() {
    if (s_dspbuffersize == 1024)
        s_dspbuffersize = 512;
    else if (s_dspbuffersize == 512)
        s_dspbuffersize = 256;
    if (tDspText)
        tDspText->text = Lang::GetString(s_dspbuffersize == 512 ? "OPTIONS_SOUND_BAL" : "OPTIONS_SOUND_LOW");
    ResetAudio();
    SetChanged();
}

// The opposite of DspLeft; a step up from one of the three lengths ends at 512 or 1024.
void GUIOptions::DspRight() {
    if (s_dspbuffersize == 256)
        s_dspbuffersize = 512;
    else if (s_dspbuffersize == 512)
        s_dspbuffersize = 1024;
    if (tDspText)
        tDspText->text = Lang::GetString(s_dspbuffersize == 512 ? "OPTIONS_SOUND_BAL" : "OPTIONS_SOUND_HIGH");
    ResetAudio();
    SetChanged();
}

// ---- the screen ----

void GUIOptions::SetActive(bool val) {
    if (GUIM::isPad()) {
        for (int i = 0; cs && i < 4; ++i)
            if (cs->goMenuCanvas[i])
                if (auto* fit = cs->goMenuCanvas[i]->GetComponent<engine::ContentSizeFitter>())
                    fit->horizontalFit = engine::ContentSizeFitter::FitMode::MinSize;
        // The crosshair page has its size fitter on the child "panel" rather than on the page, and
        // its height follows the content too.
        if (cs && cs->goMenuCanvas[4])
            if (Transform* panel = cs->goMenuCanvas[4]->transform()->Find("panel"))
                if (auto* fit = panel->gameObject()->GetComponent<engine::ContentSizeFitter>()) {
                    fit->horizontalFit = engine::ContentSizeFitter::FitMode::MinSize;
                    fit->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
                }
    }
    show = val;
    engine::Image* backdrop =
        goCanvasMenu_Image ? goCanvasMenu_Image->GetComponent<engine::Image>() : nullptr;
    if (backdrop) backdrop->fillAmount = 1.0f;
    if (goOptions) goOptions->SetActive(val);
    if (Main::goEventSystem) Main::goEventSystem->SetActive(val);
    GameObject* activeLine = cs ? cs->goMenuActive.get() : nullptr;
    if (activeLine) activeLine->SetActive(val);
    if (val) {
        if (activeLine) {
            Transform* t = activeLine->transform();
            // The line starts at one and a half times its height and springs back to normal in
            // half a second. A tween still running from an earlier opening is stopped first, so
            // that two do not drive the same scale.
            t->SetLocalScale({1, 1.5f, 1});
            engine::Tween::Kill(activeLine);
            engine::Tween::Scale(t, Vector3{1, 1, 1}, 0.5f).SetEase(engine::Ease::OutBack);
        }
        if (GUIMain::goIngame) GUIMain::goIngame->SetActive(false);
        if (Main::OptimizedInventory) GUIMain::HideBackgroundScene();
        if (cs) cs->SelectMenu(0);
    }
    // While the pause menu is open, the menu canvas has to be switched on for the options to
    // appear, since they sit below it, and off again when they close. The empty backdrop leaves
    // the match visible behind them.
    if (GUIMain::showingame && Main::goCanvasMenu) {
        if (val) {
            if (!Main::goCanvasMenu->activeSelf()) Main::goCanvasMenu->SetActive(true);
            if (backdrop) backdrop->fillAmount = 0.0f;
        } else if (Main::goCanvasMenu->activeSelf()) {
            Main::goCanvasMenu->SetActive(false);
        }
    }
    // Load goes through handlers that call SetChanged, so the flag and the button must be cleared
    // after it. The other way round, Confirm would show up without any change by the player.
    if (cs && cs->changed) {
        cs->Load();
        cs->changed = false;
        if (cs->goConfirm) cs->goConfirm->SetActive(false);
    }
    if (Main::lumo && cs)
        for (auto& [text, key] : cs->labels)
            if (text && key.starts_with("OPTIONS_LABEL_")) text->text = Lang::GetString(key);
}

// Shows one page and hides the others; a number outside 0 to 4 leaves them all hidden. Page 4 has
// no tab, so all four tabs then look unselected. An open account window is closed as well.
void GUIOptions::SelectMenu(int val) {
    for (auto& page : goMenuCanvas)
        if (page) page->SetActive(false);
    menu = val;
    if (val >= 0 && val < 5 && goMenuCanvas[val]) goMenuCanvas[val]->SetActive(true);
    for (int i = 0; i < 4; ++i) {
        // The chosen tab gets the fainter black, about 20 percent opaque against 39 for the
        // others.
        if (imgMenu[i]) imgMenu[i]->color = Color(0, 0, 0, i == menu ? 0.19607843f : 0.39215687f);
        if (goActive[i]) goActive[i]->SetActive(i == menu);
    }
    if (UIAccount::cs) Object::Destroy(UIAccount::cs->gameObject());
}

void GUIOptions::Confirm() {
    Log::Add("CONFIRM");
    // Save must come first, because Load reads the stored values back and would otherwise undo the
    // changes. Load is also what puts the resolution and the volume into effect, and since it
    // marks the screen as changed, the flag is cleared last.
    Save();
    Load();
    changed = false;
    if (goConfirm) goConfirm->SetActive(false);
}

// ---- sliders and typed values ----

void GUIOptions::SliderLook(int index, float& target) {
    auto& bar = barslider[index];
    const float x = SliderValue(bar) / 10.0f;
    SetBarText(bar, BarValueText(index, SliderValue(bar)));
    target = x;
    SetChanged();
}

void GUIOptions::Slider0Change() {
    SliderLook(0, ControllTouch::sens);
}
void GUIOptions::Slider1Change() {
    SliderLook(1, ControllTouch::zoomsens);
}
void GUIOptions::Slider2Change() {
    SliderLook(2, ControllTouch::mouseaccel);
}
void GUIOptions::Slider3Change() {
    SliderLook(3, ControllTouch::vsens);
}
// Only the number changes while the slider moves; the screen is resized when Load runs after
// Confirm.
void GUIOptions::Slider4Change() {
    auto& bar = barslider[4];
    SetBarText(bar, BarValueText(4, SliderValue(bar)));
    SetChanged();
}
// Like the resolution, the volume is only shown here and is applied by Load.
void GUIOptions::Slider5Change() {
    auto& bar = barslider[5];
    SetBarText(bar, BarValueText(5, SliderValue(bar)));
    SetChanged();
}

// Takes a number typed into a bar that holds tenths. "1.57" becomes 15.7, is cut to 15 and, if the
// slider's range allows it, shows as "1.5". Text that is not a number changes nothing.
void GUIOptions::InputTenths(int index) {
    auto& bar = barslider[index];
    if (!bar.mInput || !bar.mSlider) return;
    auto x = ParseNumber(bar.mInput->text);
    if (!x) return;
    // Held in the slider's range before it becomes a float.
    const double v = std::clamp(std::trunc(*x * 10.0), static_cast<double>(bar.mSlider->minValue),
                                static_cast<double>(bar.mSlider->maxValue));
    // Set without notice and followed by a direct call, so the handler runs exactly once, even if
    // the slider already had this value. That call is what replaces the typed text with the value
    // really taken.
    bar.mSlider->SetValueWithoutNotify(static_cast<float>(v));
    const std::array<void (GUIOptions::*)(), 6> handlers{
        &GUIOptions::Slider0Change, &GUIOptions::Slider1Change, &GUIOptions::Slider2Change,
        &GUIOptions::Slider3Change, &GUIOptions::Slider4Change, &GUIOptions::Slider5Change};
    (this->*handlers[index])();
}

void GUIOptions::Input0Change() {
    InputTenths(0);
}
void GUIOptions::Input1Change() {
    InputTenths(1);
}
void GUIOptions::Input2Change() {
    InputTenths(2);
}
void GUIOptions::Input3Change() {
    InputTenths(3);
}
void GUIOptions::Input4Change() {
    auto& bar = barslider[4];
    if (!bar.mInput || !bar.mSlider) return;
    auto x = ParseNumber(bar.mInput->text);
    if (!x) return;
    // The resolution is a plain percentage, so it is held in the slider's range without the factor
    // of ten.
    const double v = std::clamp(*x, static_cast<double>(bar.mSlider->minValue),
                                static_cast<double>(bar.mSlider->maxValue));
    bar.mSlider->SetValueWithoutNotify(static_cast<float>(v));
    Slider4Change();
}
void GUIOptions::Input5Change() {
    InputTenths(5);
}

// ---- crosshair drawing ----

void GUIOptions::FindCrosshairObjects() {
    // The first part stands for all of them: once it is found the search is over, and until then
    // every redraw looks again.
    if (goCrosshairCanvas[0]) return;
    for (size_t i = 0; i < kPartNames.size(); ++i)
        goCrosshairCanvas[i] = FindObject("CanvasCrosshair/" + std::string(kPartNames[i]));
}

// Redraws both crosshairs from the current HUDCrosshair values. The objects and sprites are looked
// up on first need, so it can be called from Load as well as from any handler.
void GUIOptions::InitCrosshair() {
    if (!goCrosshairOptions[0] && goOptions) {
        Transform* preview = FindAtAnyDepth(goOptions->transform(), "preview");
        for (size_t i = 0; preview && i < kPartNames.size(); ++i)
            if (Transform* t = preview->Find(kPartNames[i])) goCrosshairOptions[i] = t->gameObject();
    }
    FindCrosshairObjects();
    // The sprite's index is the outline width: 0 is the plain white one, 1 to 5 have a border of
    // that width.
    if (!sOutline[0]) {
        sOutline[0] = engine::Texture2D::Load("gui/crs/white");
        for (int i = 1; i <= 5; ++i)
            sOutline[i] = engine::Texture2D::Load(fmt::format("gui/crs/crosshair_outline{}", i));
    }
    UpdateCrosshair(goCrosshairOptions);
    UpdateCrosshair(goCrosshairCanvas);
}

void GUIOptions::UpdateCrosshair(const std::array<Ref<GameObject>, 5>& parts) {
    // Parts that were not found yet are skipped as a set, judged by the first one.
    if (!parts[0]) return;
    const int type = HUDCrosshair::crosshair_type;
    // Form 0 shows the arms only, 1 shows arms and centre, 2 the centre only.
    if (type >= 0 && type <= 2) {
        for (int i = 0; i < 4; ++i)
            if (parts[i]) parts[i]->SetActive(type != 2);
        if (parts[4]) parts[4]->SetActive(type != 0);
    }
    const float h = static_cast<float>(HUDCrosshair::crosshair_line_height);
    const float w = static_cast<float>(HUDCrosshair::crosshair_line_width);
    const float o = static_cast<float>(HUDCrosshair::crosshair_line_offset);
    // The line height is the thickness of an arm and the line width its length. With the defaults
    // 4, 20 and an offset of 20, the upper arm is 4 wide and 20 high at (0, 20), the right one 20
    // wide and 4 high at (20, 0), and the centre is 4 by 4.
    const std::array<Vector2, 5> sizes{Vector2{h, w}, Vector2{w, h}, Vector2{h, w}, Vector2{w, h},
                                       Vector2{h, h}};
    const std::array<Vector2, 4> places{Vector2{0, o}, Vector2{o, 0}, Vector2{0, -o}, Vector2{-o, 0}};
    const int outline = std::clamp(HUDCrosshair::crosshair_line_outline, 0, 5);
    Color c = HUDCrosshair::crosshair_color;
    // Opacity is stored in percent, so 100 gives an alpha of 1.
    c.a = static_cast<float>(HUDCrosshair::crosshair_color_alpha) / 100.0f;
    for (int i = 0; i < 5; ++i) {
        if (!parts[i]) continue;
        if (auto* rt = parts[i]->GetComponent<engine::RectTransform>()) {
            rt->sizeDelta = sizes[i];
            // The centre has no entry in the places table and keeps the position its layout gave
            // it.
            if (i < 4) rt->anchoredPosition = places[i];
        }
        if (auto* img = parts[i]->GetComponent<engine::Image>()) {
            img->sprite = sOutline[outline];
            // A sliced image keeps its border at a fixed width while the middle stretches, so the
            // outline is equally thick on long and short sides.
            img->type = outline != 0 ? engine::ImageType::Sliced : engine::ImageType::Simple;
            if (outline != 0) img->border = engine::Vector4(outline, outline, outline, outline);
            img->color = c;
        }
    }
}

// ---- other handlers ----

void GUIOptions::CustomizeControll() {
    Log::Add("> CustomizeControll");
    if (Main::goCanvas) {
        Main::goCanvas->SetActive(true);
        if (auto* ray = Main::goCanvas->GetComponent<engine::GraphicRaycaster>()) ray->SetEnabled(true);
    }
    // Outside a match the main menu is hidden to make room and touch control is switched off; with
    // the pause menu open both are left alone.
    if (!GUIMain::showingame) {
        MenusHooks::showMainMenu(false);
        ControllTouch::active = false;
    }
    // A sample weapon in the weapon key, so that its icon can be seen while it is placed.
    HUD::SetWeapon(Items::GetItem(33));
    // Looks for an editor both through the singleton and on the object itself, so a second press
    // does not add another.
    if (Main::goGUI && !GUICanvas::cs && !Main::goGUI->GetComponent<GUICanvas>())
        Main::goGUI->AddComponent<GUICanvas>();
}

void GUIOptions::CustomizeCrosshair() {
    Log::Add("> CustomizeCrosshair");
    // The page is opened directly by its number, as no tab leads to it, and the preview is then
    // redrawn with the current values.
    SelectMenu(4);
    InitCrosshair();
    if (crosshairScroll) crosshairScroll->SetVerticalNormalizedPosition(1.0f);
}

// Switches to the previous language and shows its name in capitals. Confirm stores the choice,
// through SaveCurrLang in Save.
void GUIOptions::LangLeft() {
    const std::string name = Upper(Lang::GetPrevLang());
    if (tLangText) tLangText->text = name;
    SetChanged();
}

void GUIOptions::LangRight() {
    const std::string name = Upper(Lang::GetNextLang());
    if (tLangText) tLangText->text = name;
    SetChanged();
}

// Looks up every collected label again in the current language; texts that no longer exist are
// skipped.
void GUIOptions::LangUpdateText() {
    for (auto& [text, key] : labels)
        if (text) text->text = Lang::GetString(key);
}
