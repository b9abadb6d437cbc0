/*
 * Places the touch controls and bars of the match canvas from the records in ControllTouch, and
 * lets the player edit those records on screen. The static cs decides which: while it is null a
 * record is applied straight to its widget, and while an editor is open each placed widget is also
 * selected and styled through the editor. Selecting a control loads its record into the panel's
 * sliders, whose handlers change the widget and write the record back. A finished drag is turned
 * back into record coordinates by End. Closing removes the editor's objects, clears cs and applies
 * the layout once more.
 */
#include "menus/GUICanvas.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "core/EngineUtil.h"
#include "core/GUIM.h"
#include "core/Lang.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/SceneLookup.h"
#include "core/TEX.h"
#include "engine/gui/GUI.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/HUD.h"
#include "match/ControllTouch.h"
#include "menus/GUIMain.h"
#include "menus/GUIOptions.h"
#include "menus/MenusHooks.h"
#include "menus/UIDrag.h"

using SceneLookup::FindBelow;
using SceneLookup::FindComponentBelow;

static engine::ComponentType<GUICanvas> kGUICanvasType("GUICanvas");

GUICanvas* GUICanvas::cs = nullptr;
Ref<GameObject> GUICanvas::goElement;
std::shared_ptr<engine::Texture2D> GUICanvas::tEyeHide;
std::shared_ptr<engine::Texture2D> GUICanvas::sRound;

namespace {

// Widget names of the fixed keys by index (none: the key has no widget) and of the bars.
constexpr const char* kKeyWidgets[12] = {"Button_shootzone", "Move_back",   nullptr,       "Menu_bar",
                                         "Button_shoot",     "Button_zoom", "Button_jump", "Weapon_icon",
                                         "Menu_score",       "Menu_chat",   nullptr,       nullptr};
// The order is that of ControllTouch::fBar and HUD::goBarUI, because one index is used for all
// three.
constexpr const char* kBarWidgets[3] = {"HealthArmor_bar", "Ammo_bar", "ChatZone"};
// The names the editor's records are found by: the fire zone by its handle.
constexpr const char* kKeyHandles[12] = {"Resize",       "Move_back",   nullptr,       "Menu_bar",
                                         "Button_shoot", "Button_zoom", "Button_jump", "Weapon_icon",
                                         "Menu_score",   "Menu_chat",   nullptr,       nullptr};
const Color kSelect{1.0f, 0.92156863f, 0.015686275f, 1.0f};
const Color kGreyed{0.4f, 0.4f, 0.4f, 1.0f};

std::string Lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values other than EOF, and a plain char can be
    // negative, hence the detour through unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string RuntimeWidgetName(const GameClass::ButtonData& b) {
    // A key named "Block" gives "Button_block", the name UpdateAlpha tests for.
    return "Button_" + Lower(b.keyname);
}

bool IsRuntimeKey(size_t i) {
    // Runtime keys fill the indices from MAX_KEY up to but not including MAX_KEY_INC. The list may
    // be shorter than that and a slot may be unnamed, so both are tested before the name is used.
    return ControllTouch::updateruntime && i >= static_cast<size_t>(ControllTouch::MAX_KEY) &&
           i < static_cast<size_t>(ControllTouch::MAX_KEY_INC) && i < ControllTouch::fKey.size() &&
           !ControllTouch::fKey[i].keyname.empty();
}

// A widget of the match canvas by its path below it.
GameObject* Find(std::string_view path) {
    return FindBelow(Main::goCanvas.get(), path);
}

std::shared_ptr<engine::Texture2D> Sprite(std::string_view name) {
    return engine::Texture2D::Load(name);
}

engine::RectTransform* Rt(GameObject* go) {
    // Null when there is no object or when its transform is a plain one; callers test the result
    // before they place anything.
    return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}

void SetTarget(GameObject* go, bool on) {
    if (!go) return;
    if (auto* img = go->GetComponent<engine::Image>()) img->raycastTarget = on;
}

void SetShown(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// A HUD widget the HUD found, or the match canvas's child of that name when there is no HUD.
GameObject* HudWidget(Ref<GameObject> HUD::*member, std::string_view name) {
    // With a HUD its member is the answer even when it is null; the search by name is used only
    // without a HUD.
    if (HUD::cs) return (HUD::cs->*member).get();
    return Find(name);
}

int Cut(float v) {
    // Cuts toward zero on both sides: 12.9 gives 12 and -12.9 gives -12. Record coordinates are
    // whole numbers, so a fraction from a drag is dropped here.
    return static_cast<int>(std::trunc(v));
}

void SetBarText(GameClass::BarSlider& bar, int value) {
    const std::string text = std::to_string(value);
    if (bar.tSlider) bar.tSlider->text = text;
    if (bar.tSliderDefault) bar.tSliderDefault->text = text;
    // The typed text goes, so the new value shows.
    if (bar.mInput && !bar.mInput->isFocused()) bar.mInput->SetText("");
}

int BarValue(const std::optional<GameClass::BarSlider>& bar) {
    // A missing bar or slider reads as 0, so handlers test for the slider first and do not mistake
    // this for a chosen 0.
    return bar && bar->mSlider ? Cut(bar->mSlider->value) : 0;
}

}  // namespace

// ---- the layout on the widgets ----

void GUICanvas::ResetStatic() {
    cs = nullptr;
    goElement = nullptr;
    tEyeHide.reset();
    sRound.reset();
}

void GUICanvas::InitTextures() {
    // Loaded once and then shared. The textures go to the marker of invisible controls and to the
    // round style, which have no picture until this has run.
    if (!tEyeHide) tEyeHide = Sprite("gui/eyehide");
    if (!sRound) sRound = Sprite("gui/ui_back");
}

GameObject* GUICanvas::FindWidget(const ButtonData& b) {
    // Bars and keys count their indices separately, so the bar flag must be tested first. The
    // object the HUD holds is preferred, then the fixed name below the canvas. An index outside
    // the twelve fixed keys is looked up by its key name.
    if (b.bar) {
        if (b.idx < 0 || b.idx >= 3) return nullptr;
        if (GameObject* go = HUD::goBarUI[static_cast<size_t>(b.idx)].get()) return go;
        return Find(kBarWidgets[b.idx]);
    }
    if (b.idx >= 0 && b.idx < 12) {
        if (GameObject* go = HUD::goButtonUI[static_cast<size_t>(b.idx)].get()) return go;
        return kKeyWidgets[b.idx] ? Find(kKeyWidgets[b.idx]) : nullptr;
    }
    if (b.keyname.empty() || !Main::goCanvas) return nullptr;
    return EngineUtil::FindObject(Main::goCanvas.get(), RuntimeWidgetName(b));
}

GameClass::ButtonData* GUICanvas::GetData(std::string_view name) {
    auto& keys = ControllTouch::fKey;
    // Returns the live record, not a copy, so writes through the pointer change the layout. The
    // fire zone answers to "Resize" and not to its widget name, because the handle is what gets
    // selected in the editor.
    for (size_t i = 0; i < 12 && i < keys.size(); ++i)
        if (kKeyHandles[i] && name == kKeyHandles[i]) return &keys[i];
    for (size_t i = 0; i < 3 && i < ControllTouch::fBar.size(); ++i)
        if (name == kBarWidgets[i]) return &ControllTouch::fBar[i];
    for (size_t i = 0; i < keys.size(); ++i)
        if (IsRuntimeKey(i) && name == RuntimeWidgetName(keys[i])) return &keys[i];
    return nullptr;
}

void GUICanvas::UpdateButtons() {
    // Shown while the widgets are placed, then as it was: the match may be on screen.
    const bool shown = Main::goCanvas && Main::goCanvas->activeSelf();
    if (Main::goCanvas) Main::goCanvas->SetActive(true);
    // Each record copied: applying one in the editor rewrites the records.
    const auto& keys = ControllTouch::fKey;
    for (size_t i = 0; i < 12 && i < keys.size(); ++i) {
        const ButtonData b = keys[i];
        UpdateButton(b, FindWidget(b));
    }
    for (size_t i = 0; i < 3 && i < ControllTouch::fBar.size(); ++i) {
        const ButtonData b = ControllTouch::fBar[i];
        UpdateButton(b, FindWidget(b));
    }
    for (size_t i = 0; i < keys.size(); ++i)
        if (IsRuntimeKey(i)) {
            const ButtonData b = keys[i];
            UpdateButton(b, FindWidget(b));
        }
    if (Main::goCanvas) Main::goCanvas->SetActive(shown);
}

void GUICanvas::UpdateButtonsCanvas() {
    UpdateButtons();
    if (Main::goCanvas) Main::goCanvas->SetActive(true);
}

void GUICanvas::UpdateButton(const ButtonData& b, GameObject* go) {
    auto* rt = Rt(go);
    if (!rt) return;
    // Whole-number halves: a width of 75 gives 37. They turn the stored corner into the centre
    // that the anchored position needs.
    const int w2 = b.w / 2, h2 = b.h / 2;
    // The anchor kind names the corner the position counts from; the widget is centred on it.
    auto corner = [rt](float x, float y) {
        rt->anchorMin = rt->anchorMax = Vector2(x, y);
        rt->pivot = Vector2(0.5f, 0.5f);
    };
    // Kind 1 counts from the top right, 4 from the bottom middle, 7 and 17 from the top left.
    // Other kinds keep the anchors and pivot the widget already has.
    switch (b.anchor) {
        case 1:
            corner(1, 1);
            break;
        case 4:
            corner(0.5f, 0);
            break;
        case 7:
        case 17:
            corner(0, 1);
            break;
        default:
            break;
    }
    switch (b.anchor) {
        case 1:
            // x is the distance from the right edge to the widget's left side. With x 200, y 40
            // and a size of 100 by 100 the centre lands at (-150, -90); End turns that back into
            // 200 and 40.
            rt->anchoredPosition = Vector2(static_cast<float>(w2 - b.x), static_cast<float>(-h2 - b.y));
            break;
        case 4:
        case 7:
            // Here x is the left side, so x 20 with width 100 puts the centre at 70.
            rt->anchoredPosition = Vector2(static_cast<float>(b.x + w2), static_cast<float>(-h2 - b.y));
            break;
        case 9:
            // Only the height of this kind is stored; the width is fixed and the position is left
            // alone.
            rt->sizeDelta = Vector2(1000.0f, static_cast<float>(b.h));
            break;
        case 17:
            // This kind stores the centre itself, so the size plays no part and only y changes
            // sign.
            rt->anchoredPosition = Vector2(static_cast<float>(b.x), static_cast<float>(-b.y));
            break;
        default:
            rt->anchoredPosition = Vector2(static_cast<float>(b.x), static_cast<float>(b.y));
            break;
    }
    // Size is a percentage of the default size dw by dh: 150 with a dw of 80 gives a width of 120.
    // A negative size means the control has none to set, and the widget keeps its own.
    if (b.size >= 0)
        rt->sizeDelta = Vector2(static_cast<float>(b.size) / 100.0f * static_cast<float>(b.dw),
                                static_cast<float>(b.size) / 100.0f * static_cast<float>(b.dh));
    if (!cs) {
        UpdateAlpha(go, b.alpha);
        UpdateStyle(go, b.style);
        UpdateBack(go, b.back);
        return;
    }
    GUICanvas* editor = cs;
    // The handlers called next work on goElement, so the widget has to be selected before they
    // run.
    editor->Select(go);
    // The selected control takes the slider's value, so that an invisible one gets its marker.
    editor->SliderAlphaChange();
    editor->SelectStyle(b.style);
}

void GUICanvas::UpdateAlpha(GameObject* go, int val) {
    // A negative value means that the record has no opacity; 0 is a real setting and makes the
    // control invisible.
    if (!go || val < 0) return;
    const std::string& n = go->name;
    const Color c(1, 1, 1, static_cast<float>(val) / 100.0f);
    if (n == "Button_shoot" || n == "Button_zoom" || n == "Button_jump" || n == "Button_block") {
        if (auto* img = go->GetComponent<engine::Image>()) img->color = c;
        ButtonData* rec = nullptr;
        if (n == "Button_block") {
            rec = GetData(n);
        } else {
            const size_t k = n == "Button_shoot"  ? ControllTouch::ATTACK2
                             : n == "Button_zoom" ? ControllTouch::ZOOM
                                                  : ControllTouch::JUMP;
            // The index is checked because the record list may be shorter than the fixed keys.
            if (k < ControllTouch::fKey.size()) rec = &ControllTouch::fKey[k];
        }
        if (rec) rec->alpha = val;
        Transform* marker = go->transform()->Find("eyehide");
        // At 0 the control cannot be seen, so while the editor is open it carries an eye picture
        // that shows where it is. Any other value, or a closed editor, takes the marker away
        // again. An existing marker is kept, so repeated calls do not stack them.
        if (val == 0 && cs) {
            if (!marker) {
                GameObject* eye = GameObject::Create("eyehide");
                auto* ert = eye->AddComponent<engine::RectTransform>();
                eye->transform()->SetParent(go->transform(), false);
                ert->anchoredPosition = Vector2(0, 0);
                ert->sizeDelta = Vector2(kEyeHideSize, kEyeHideSize);
                eye->layer = go->layer;
                auto* pic = eye->AddComponent<engine::RawImage>();
                pic->texture = tEyeHide;
                // The picture lies over the control and would otherwise catch the touches meant
                // for dragging it.
                pic->raycastTarget = false;
            }
        } else if (marker) {
            Object::DestroyImmediate(marker->gameObject());
        }
    } else if (n == "Weapon_icon") {
        // An icon without a picture (no weapon in hand) stays as the HUD left it.
        if (Transform* icon = go->transform()->Find("icon"))
            if (auto* img = icon->gameObject()->GetComponent<engine::Image>(); img && img->sprite)
                img->color = c;
        if (ControllTouch::fKey.size() > ControllTouch::WEAPON)
            ControllTouch::fKey[ControllTouch::WEAPON].alpha = val;
    }
}

void GUICanvas::UpdateStyle(GameObject* go, int val) {
    // 0 is the widget's standard picture, 1 the round background and 2 a plain square without a
    // picture. Other values, such as the -1 of a control without a style, change nothing.
    if (!go || val < 0 || val > 2) return;
    auto* img = go->GetComponent<engine::Image>();
    if (!img) return;
    const std::string& n = go->name;
    if (val == 0) {
        const char* sprite = nullptr;
        if (n == "Weapon_icon" || n == "Ammo_bar") sprite = "gui/bar_ammo";
        if (n == "HealthArmor_bar") sprite = "gui/bar_health";
        if (n == "Menu_bar") sprite = "gui/bar_menu";
        if (n == "Menu_score" || n == "Menu_chat") sprite = "gui/bar_menu_center";
        img->sprite = sprite ? Sprite(sprite) : nullptr;
        img->type = engine::ImageType::Simple;
    } else if (val == 1) {
        img->sprite = sRound;
        // Sliced drawing stretches the middle and keeps the corners, so the rounding looks the
        // same on wide and narrow widgets.
        img->type = engine::ImageType::Sliced;
    } else {
        img->sprite = nullptr;
        img->type = engine::ImageType::Simple;
    }
}

void GUICanvas::UpdateBack(GameObject* go, int val) {
    if (!go || val < 0) return;
    // Replaces the whole colour with black at that percentage: 40 gives an opacity of 0.4.
    if (auto* img = go->GetComponent<engine::Image>())
        img->color = Color(0, 0, 0, static_cast<float>(val) / 100.0f);
}

// ---- the editor ----

void GUICanvas::Start() {
    // Set before anything is placed, since UpdateButton and UpdateAlpha choose the editor's
    // behaviour by it.
    cs = this;
    // Setup writes to this list by key constant without a size check, so it is given its full
    // length here.
    buttonui.assign(static_cast<size_t>(std::max(ControllTouch::MAX_KEY_INC, ControllTouch::MAX_KEY)),
                    nullptr);
    SetShown(HudWidget(&HUD::goButtonZoom, "Button_zoom"), true);
    SetShown(HudWidget(&HUD::goButtonShootzone, "Button_shootzone"), true);
    SetShown(HudWidget(&HUD::goChatZone, "ChatZone"), true);

    goResize = Find("Button_shootzone/Resize");
    goButtonShoot = Find("Button_shoot");
    goWeaponIcon = Find("Weapon_icon");
    goAmmoBar = Find("Ammo_bar");
    goButtonJump = Find("Button_jump");
    goButtonZoom = Find("Button_zoom");
    goMoveBack = Find("Move_back");
    goMoveStick = Find("Move_stick");
    goHealthArmorBar = Find("HealthArmor_bar");
    goMenuChat = Find("Menu_chat");
    goMenuScore = Find("Menu_score");
    goMenuBar = Find("Menu_bar");
    goChatZone = Find("ChatZone");
    SetTarget(goMenuChat.get(), true);
    SetTarget(goChatZone.get(), true);

    // Setup goes first: placing a control selects it, which needs the frame, the panel and the
    // sliders to exist.
    Setup();
    UpdateButtonsCanvas();
    // The placing above leaves the last placed control selected. Clearing it makes the next call
    // do its full work even if that control was the shoot button, because Select ignores the
    // control it already has.
    goElement = nullptr;
    Select(goButtonShoot.get());
    if (GUIMain::showingame && GUIOptions::goOptions) GUIOptions::goOptions->SetActive(false);
}

void GUICanvas::Setup() {
    SetShown(goMoveStick.get(), false);
    SetTarget(goMoveBack.get(), true);
    SetTarget(goMenuBar.get(), true);

    auto handle = [](GameObject* go) -> UIDrag* { return go ? go->AddComponent<UIDrag>() : nullptr; };
    // The fire zone is resized by its handle rather than moved, so it gets a different drag
    // component from the other controls.
    if (goResize) buttonui[ControllTouch::ATTACK] = goResize->AddComponent<UIDragSZ>();
    buttonui[ControllTouch::MOVE] = handle(goMoveBack.get());
    buttonui[ControllTouch::MENU] = handle(goMenuBar.get());
    buttonui[ControllTouch::ATTACK2] = handle(goButtonShoot.get());
    buttonui[ControllTouch::ZOOM] = handle(goButtonZoom.get());
    buttonui[ControllTouch::JUMP] = handle(goButtonJump.get());
    buttonui[ControllTouch::WEAPON] = handle(goWeaponIcon.get());
    buttonui[ControllTouch::SCORE] = handle(goMenuScore.get());
    buttonui[ControllTouch::CHAT] = handle(goMenuChat.get());
    barui[0] = handle(goHealthArmorBar.get());
    barui[1] = handle(goAmmoBar.get());
    barui[2] = handle(goChatZone.get());

    GameObject* frame = GameObject::Create(fmt::format("select_{}", GetInstanceID()));
    frame->layer = 5;
    frame->AddComponent<engine::RectTransform>();
    if (Main::goCanvas) frame->transform()->SetParent(Main::goCanvas->transform(), false);
    auto* img = frame->AddComponent<engine::Image>();
    img->sprite = Sprite("gui/ui_select");
    img->color = kSelect;
    img->type = engine::ImageType::Sliced;
    img->border = engine::Vector4(8, 8, 8, 8);
    // The frame covers the selected control, so it must let touches through to the drag handle
    // below.
    img->raycastTarget = false;
    frame->SetActive(false);
    goSelect = frame;

    // Listeners test this reference on each call, so that an event arriving after the editor is
    // gone is ignored.
    Ref<GUICanvas> self = this;
    if (auto panel = Template::Load("prefabs/ui/CanvasEdit"); panel && Main::goCanvas) {
        goEdit = engine::Instantiate(*panel, Main::goCanvas->transform());
        // The bars below are looked up by a path that contains this name.
        goEdit->name = "CanvasEdit";
    }
    const std::string root =
        Main::goCanvas ? Main::goCanvas->name + "/CanvasEdit/" : std::string("CanvasEdit/");
    barsize.emplace(root + "barsize");
    baralpha.emplace(root + "baralpha");
    barback.emplace(root + "barback");
    struct Wiring {
        BarSlider& bar;
        void (GUICanvas::*slider)();
        void (GUICanvas::*input)();
    };
    // Each bar has two ways in: moving the slider runs its handler directly, and typing goes
    // through InputChange, which sets the slider and then runs the same handler.
    for (const Wiring& w : {Wiring{*barsize, &GUICanvas::SliderSizeChange, &GUICanvas::InputSizeChange},
                            Wiring{*baralpha, &GUICanvas::SliderAlphaChange, &GUICanvas::InputAlphaChange},
                            Wiring{*barback, &GUICanvas::SliderBackChange, &GUICanvas::InputBackChange}}) {
        if (w.bar.mSlider)
            w.bar.mSlider->onValueChanged.AddListener([self, f = w.slider](float) {
                if (self) (self.get()->*f)();
            });
        if (w.bar.mInput)
            w.bar.mInput->onValueChanged.AddListener([self, f = w.input](const std::string&) {
                if (self) (self.get()->*f)();
            });
        if (w.bar.mSlider) SetBarText(w.bar, Cut(w.bar.mSlider->value));
    }
    GameObject* edit = goEdit.get();
    auto text = [edit](std::string_view path) { return FindComponentBelow<engine::Text>(edit, path); };
    goStyle = FindBelow(edit, "barstyle");
    tStyle = text("barstyle/Text");
    // The button's number is the style value itself, so the order of the buttons must match the
    // cases in UpdateStyle.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "barstyle/Button" + std::to_string(i);
        tStyleButton[static_cast<size_t>(i)] = text(name + "/Text");
        bStyle[static_cast<size_t>(i)] = FindComponentBelow<engine::Button>(edit, name);
        if (auto& button = bStyle[static_cast<size_t>(i)])
            button->onClick.AddListener([self, i] {
                if (self) self->SelectStyle(i);
            });
    }
    tSave = text("save/Text");
    tReset = text("reset/Text");
    auto click = [edit](std::string_view path, std::function<void()> f) {
        if (auto* b = FindComponentBelow<engine::Button>(edit, path)) b->onClick.AddListener(std::move(f));
    };
    click("save", [] { ControllTouch::Save(); });
    click("reset", [] { ControllTouch::Reset(); });
    LangUpdateText();
    // The texts are set once above and again on each language message, so the open panel follows a
    // change of language.
    AnswerMessage("LangUpdateText", [this] { LangUpdateText(); });
    if (goEdit) goEdit->SetActive(false);

    auto& keys = ControllTouch::fKey;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!IsRuntimeKey(i)) continue;
        if (GameObject* go = Find(RuntimeWidgetName(keys[i]))) {
            // Runtime keys can lie beyond the length set in Start, so the list grows when one
            // does.
            if (buttonui.size() <= i) buttonui.resize(i + 1);
            buttonui[i] = go->AddComponent<UIDrag>();
        }
    }
}

void GUICanvas::LangUpdateText() {
    auto set = [](const Ref<engine::Text>& t, const char* key) {
        if (t) t->text = Lang::GetString(key);
    };
    if (barsize) set(barsize->label, "OPTIONS_CANVASEDIT_SIZE");
    if (baralpha) set(baralpha->label, "OPTIONS_CANVASEDIT_ALPHA");
    if (barback) set(barback->label, "OPTIONS_CANVASEDIT_BG");
    set(tStyle, "OPTIONS_CANVASEDIT_STYLE");
    set(tStyleButton[0], "OPTIONS_CANVASEDIT_STAND");
    set(tStyleButton[1], "OPTIONS_CANVASEDIT_ROUND");
    set(tStyleButton[2], "OPTIONS_CANVASEDIT_SQUAR");
    set(tReset, "OPTIONS_CANVASEDIT_RESET");
    set(tSave, "OPTIONS_CANVASEDIT_SAVE");
}

void GUICanvas::Select(GameObject* go) {
    // Selecting the same control again must not reload the sliders, nor must a missing one clear
    // the current selection.
    if (!go || go == goElement.get()) return;
    SetShown(goEdit.get(), true);
    if (GameObject* frame = goSelect.get()) {
        frame->SetActive(true);
        frame->transform()->SetParent(go->transform(), false);
        if (auto* rt = Rt(frame)) {
            // Stretched over the parent, so the frame follows the control when it is resized; the
            // size of 1 makes it one unit wider and taller than the control.
            rt->anchorMin = Vector2(0, 0);
            rt->anchorMax = Vector2(1, 1);
            rt->anchoredPosition = Vector2(0, 0);
            rt->sizeDelta = Vector2(1, 1);
            rt->SetLocalScale(Vector3(1, 1, 1));
        }
    }
    // Must come before the sliders are set, because their handlers act on goElement and would
    // otherwise write the new values to the control selected before.
    goElement = go;
    ButtonData* b = GetData(go->name);
    if (!b) return;
    // Copied: setting a slider runs its handler, which may rewrite the record.
    const ButtonData rec = *b;
    // A negative value marks a property the control does not have: its slider is left untouched
    // here and its bar is hidden below.
    auto set = [](std::optional<BarSlider>& bar, int v) {
        if (v >= 0 && bar && bar->mSlider) bar->mSlider->SetValue(static_cast<float>(v));
    };
    set(barsize, rec.size);
    set(baralpha, rec.alpha);
    set(barback, rec.back);
    if (barsize) barsize->SetActive(rec.size >= 0);
    if (baralpha) baralpha->SetActive(rec.alpha >= 0);
    if (barback) barback->SetActive(rec.back >= 0);
    const bool style = rec.style >= 0;
    const Color& c = style ? BarSlider::kTextOn : kGreyed;
    if (tStyle) tStyle->color = c;
    for (size_t i = 0; i < 3; ++i) {
        if (tStyleButton[i]) tStyleButton[i]->color = c;
        if (bStyle[i]) bStyle[i]->SetInteractable(style);
    }
}

void GUICanvas::End(GameObject* go) {
    // The record belongs to the selected control; the argument matters only for finding the fire
    // zone.
    GameObject* el = goElement.get();
    ButtonData* b = el ? GetData(el->name) : nullptr;
    if (!b) return;
    const Vector3 local = el->transform()->localPosition();
    Log::Add(fmt::format("X {} Y {} anchor {}", local.x, local.y, b->anchor));
    auto* rt = Rt(el);
    if (!rt) return;
    const Vector2 p = rt->anchoredPosition, s = rt->sizeDelta;
    // The reverse of the placing in UpdateButton, so each kind here has to match its formula there
    // or the control would shift when the layout is applied again. For kind 4 or 7 a centre of 70
    // and a width of 100 give x 20.
    switch (b->anchor) {
        case 1:
            b->x = Cut(-(p.x - s.x / 2));
            b->y = Cut(-(p.y + s.y / 2));
            break;
        case 4:
        case 7:
            b->x = Cut(p.x - s.x / 2);
            b->y = Cut(-(p.y + s.y / 2));
            break;
        case 9: {
            // The fire zone's handle: its parent is the zone.
            Transform* parent = (go ? go : el)->transform()->parent();
            if (auto* zone = parent ? dynamic_cast<engine::RectTransform*>(parent) : nullptr)
                b->h = Cut(zone->sizeDelta.y);
            break;
        }
        case 17:
            b->x = Cut(p.x);
            b->y = Cut(-p.y);
            break;
        default:
            break;
    }
    // Called once the record holds the new values, so the touch side works from the final place.
    ControllTouch::OnResizeButtons();
}

void GUICanvas::SliderSizeChange() {
    if (!barsize || !barsize->mSlider) return;
    const int v = BarValue(barsize);
    // The number is refreshed before the checks below, so it follows the slider even when no
    // control can take the size.
    SetBarText(*barsize, v);
    GameObject* el = goElement.get();
    ButtonData* b = el ? GetData(el->name) : nullptr;
    auto* rt = Rt(el);
    if (!b || !rt || b->size < 0) return;
    rt->sizeDelta = Vector2(static_cast<float>(v) / 100.0f * static_cast<float>(b->dw),
                            static_cast<float>(v) / 100.0f * static_cast<float>(b->dh));
    // Resizing leaves the centre where it is and moves the edges, so a record that stores a corner
    // needs new coordinates.
    const Vector2 p = rt->anchoredPosition, s = rt->sizeDelta;
    if (b->anchor == 17) {
        b->x = Cut(p.x);
        b->y = Cut(-p.y);
    } else if (b->anchor == 4) {
        // With the centre at 70, growing from 100 to 120 wide moves x from 20 to 10.
        b->x = Cut(p.x - s.x / 2);
    } else {
        b->x = Cut(-(p.x - s.x / 2));
    }
    if (b->anchor != 17) b->y = Cut(-(p.y + s.y / 2));
    // UpdateButton places by half of w and h, so these must change together with the percentage or
    // the next placing would be off.
    b->w = Cut(s.x);
    b->h = Cut(s.y);
    b->size = v;
    ControllTouch::OnResizeButtons();
}

void GUICanvas::SliderAlphaChange() {
    if (!baralpha || !baralpha->mSlider) return;
    const int v = BarValue(baralpha);
    SetBarText(*baralpha, v);
    // No record is needed here: UpdateAlpha goes by the widget's name, stores the value itself and
    // ignores widgets it does not know.
    UpdateAlpha(goElement.get(), v);
}

void GUICanvas::SliderBackChange() {
    if (!barback || !barback->mSlider) return;
    const int v = BarValue(barback);
    SetBarText(*barback, v);
    GameObject* el = goElement.get();
    ButtonData* b = el ? GetData(el->name) : nullptr;
    if (!b || b->back < 0) return;
    b->back = v;
    UpdateBack(el, v);
}

void GUICanvas::InputChange(BarSlider& bar, void (GUICanvas::*handler)(), GUICanvas* self) {
    if (!bar.mInput || !bar.mSlider) return;
    auto x = GUIOptions::ParseNumber(bar.mInput->text);
    // Text that is not a number, such as an emptied field, leaves the slider and the control as
    // they are.
    if (!x) return;
    // Held in the slider's range before it becomes a float.
    const double v = std::clamp(*x, static_cast<double>(bar.mSlider->minValue),
                                static_cast<double>(bar.mSlider->maxValue));
    // Set without its event, since the handler is called right after and would otherwise run
    // twice. With a range of 0 to 200, typing 250 sets 200.
    bar.mSlider->SetValueWithoutNotify(static_cast<float>(v));
    (self->*handler)();
}

void GUICanvas::InputSizeChange() {
    if (barsize) InputChange(*barsize, &GUICanvas::SliderSizeChange, this);
}
void GUICanvas::InputAlphaChange() {
    if (baralpha) InputChange(*baralpha, &GUICanvas::SliderAlphaChange, this);
}
void GUICanvas::InputBackChange() {
    if (barback) InputChange(*barback, &GUICanvas::SliderBackChange, this);
}

void GUICanvas::SelectStyle(int val) {
    GameObject* el = goElement.get();
    ButtonData* b = el ? GetData(el->name) : nullptr;
    // A control whose style is negative has none to choose, so the request is dropped.
    if (!b || b->style < 0) return;
    b->style = val;
    UpdateStyle(el, val);
}

void GUICanvas::OnGUI() {
    // Only the current editor draws the return button, and it needs the main menu object for the
    // button's place and picture.
    if (cs != this || !GUIMain::cs) return;
    const engine::Rect& r = GUIMain::cs->rMenuButton[0];
    engine::GUI::DrawTexture(r, TEX::tBlack25);
    engine::GUI::DrawTexture(r, GUIMain::cs->tReturn);
    if (GUIM::HideButton(r)) CustomizeControllDisabled();
}

void GUICanvas::CustomizeControllDisabled() {
    // The canvas goes dark before the menu comes back, so the touch widgets neither show nor catch
    // input behind it.
    if (GameObject* canvas = Main::goCanvas.get()) {
        if (auto* ray = canvas->GetComponent<engine::GraphicRaycaster>()) ray->SetEnabled(false);
        canvas->SetActive(false);
    }
    if (GUIMain::showingame) {
        if (GUIOptions::goOptions) GUIOptions::goOptions->SetActive(true);
    } else {
        MenusHooks::showMainMenu(true);
    }
    CleanUp();
    // Closed from here on: the layout below is applied plainly and the markers go.
    if (cs == this) cs = nullptr;
    Object::Destroy(this);
    // Works on static state alone, so it can follow the Destroy above. It leaves the canvas
    // hidden, because it restores the state it found.
    UpdateButtons();
}

void GUICanvas::CleanUp() {
    SetShown(goMoveStick.get(), true);
    SetTarget(goMoveBack.get(), false);
    SetTarget(goMenuBar.get(), false);
    SetShown(HudWidget(&HUD::goButtonShootzone, "Button_shootzone"), false);
    SetShown(HudWidget(&HUD::goChatZone, "ChatZone"), false);
    // Only the drag components are destroyed; the widgets they sit on belong to the match canvas
    // and stay.
    for (auto& h : buttonui)
        if (h) Object::Destroy(h.get());
    for (auto& h : barui)
        if (h) Object::Destroy(h.get());
    buttonui.clear();
    barui = {};
    // The frame first leaves the control it is on, so that nothing of the editor stays on a widget.
    if (GameObject* frame = goSelect.get()) {
        frame->SetActive(false);
        frame->transform()->SetParent(nullptr, false);
        Object::Destroy(frame);
    }
    if (goEdit) Object::Destroy(goEdit.get());
    goSelect = nullptr;
    goEdit = nullptr;
    goElement = nullptr;
}

void GUICanvas::OnDestroy() {
    // An editor opened since then may own cs, so it is cleared only when it still points here.
    if (cs == this) cs = nullptr;
}
