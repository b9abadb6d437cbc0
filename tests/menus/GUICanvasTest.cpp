// The touch-layout editor on the start scene's own match canvas, driven by pointer events: opening
// and what can be selected, the anchor conversions, dragging and the fire zone's height, the
// panel's sliders and number fields, fixed properties, the invisible-control marker, run-time keys,
// reset against save, the ways it closes, and a saved layout used by the next match.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/GameStatics.h"
#include "core/Lang.h"
#include "core/Log.h"
#include "core/Main.h"
#include "engine/input/Input.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hud/HUD.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "menus/GUICanvas.h"
#include "menus/GUIMain.h"
#include "menus/GUIOptions.h"
#include "menus/UIDrag.h"
#include "net/Client.h"
#include "tests/support/EngineFixture.h"
#include "world/Map.h"

using engine::Input;
using engine::RectTransform;
using CT = ControllTouch;

namespace {

constexpr float kH = 720.0f;

bool OnScreenLog(const std::string& part) {
    for (const auto& line : Log::loglist)
        if (line.msg.find(part) != std::string::npos) return true;
    return false;
}

class LayoutEditor : public testsupport::EngineFixture {
protected:
    // The start scene past its splash, as a player sees the main menu.
    void StartScene() {
        ASSERT_TRUE(LoadScene("start"));
        Step();
        StepSeconds(4.5f);
        ASSERT_NE(GUIMain::cs, nullptr);
        ASSERT_NE(GUIOptions::cs, nullptr);
    }
    // The options' customize button on their game page, tapped from the main menu or (pause) from
    // the pause menu of a match.
    void Open(bool pause = false) {
        if (pause) {
            GUIMain::SetActive(false);
            GUIMain::SetActiveIngame(true);
        }
        GUIOptions::SetActive(true);
        TapCustomize();
        Step();
        ASSERT_NE(GUICanvas::cs, nullptr);
    }
    void TapCustomize() {
        Step();
        Click("CanvasMenu/Options/m_game");
        Click("CanvasMenu/Options/b_game/bar0/Input");
    }
    // A fresh run on the same data folder: the statics of the last one are gone.
    void Restart() {
        GameStatics::Reset();
        StartEngine();
        StartScene();
    }
    static GameObject* W(const std::string& name) { return GameObject::Find("Canvas/" + name, true); }
    static RectTransform* R(const std::string& name) {
        return dynamic_cast<RectTransform*>(W(name)->transform());
    }
    // The middle of a widget on the screen (pixels, y up).
    static Vector2 Centre(const std::string& name) {
        RectTransform* rt = R(name);
        rt->SyncPlacement();
        engine::Rect r = rt->WorldRect();
        return Vector2(r.x + r.width / 2, r.y + r.height / 2);
    }
    // Press, move in four steps, let go.
    void Drag(Vector2 from, Vector2 by) {
        Input::QueueMouseMove(from);
        Input::QueueMouseDown(from);
        Step();
        for (int i = 1; i <= 4; ++i) {
            Input::QueueMouseMove(from + by * (static_cast<float>(i) / 4));
            Step();
        }
        Input::QueueMouseUp(from + by);
        Step();
    }
    using EngineFixture::Click;
    void Click(Vector2 at) {
        Input::QueueMouseMove(at);
        Input::QueueMouseDown(at);
        Step();
        Input::QueueMouseUp(at);
        Step();
    }
    static void Type(std::optional<GameClass::BarSlider>& bar, const std::string& text) {
        bar->mInput->SetText(text);
    }
    static CT::ButtonData& Key(int k) { return CT::fKey[static_cast<size_t>(k)]; }
};

TEST_F(LayoutEditor, OpensOverTheMatchCanvasWithAttack2Selected) {
    StartScene();
    Open();
    GUICanvas* ed = GUICanvas::cs;
    EXPECT_EQ(GUICanvas::goElement.get(), W("Button_shoot"));
    EXPECT_TRUE(Main::goCanvas->activeSelf());
    EXPECT_TRUE(Main::goCanvas->GetComponent<engine::GraphicRaycaster>()->enabled());
    EXPECT_FALSE(GUIMain::show) << "the main menu is hidden";
    EXPECT_FALSE(Main::goCanvasMenu->activeSelf());
    EXPECT_FALSE(CT::active);
    EXPECT_TRUE(W("Button_shootzone")->activeSelf());
    EXPECT_TRUE(W("ChatZone")->activeSelf());
    EXPECT_FALSE(W("Move_stick")->activeSelf());
    ASSERT_TRUE(ed->goEdit);
    EXPECT_TRUE(ed->goEdit->activeSelf());
    EXPECT_EQ(ed->goSelect->transform()->parent(), W("Button_shoot")->transform());
    EXPECT_EQ(ed->barsize->label->text, Lang::GetString("OPTIONS_CANVASEDIT_SIZE"));
    EXPECT_EQ(ed->tSave->text, Lang::GetString("OPTIONS_CANVASEDIT_SAVE"));
    EXPECT_EQ(ed->barsize->mSlider->value, 100);
    EXPECT_EQ(ed->baralpha->mSlider->value, 50);

    // Handles on every editable key and bar; LOOK, BUYMENU and DROP have none and no record by name.
    ASSERT_GE(ed->buttonui.size(), 12u);
    for (int k = 0; k < 12; ++k) {
        const bool editable = k != CT::LOOK && k != CT::BUYMENU && k != CT::DROP;
        EXPECT_EQ(static_cast<bool>(ed->buttonui[static_cast<size_t>(k)]), editable) << k;
    }
    EXPECT_TRUE(dynamic_cast<UIDragSZ*>(ed->buttonui[CT::ATTACK].get()));
    for (auto& h : ed->barui) EXPECT_TRUE(h);
    struct Case {
        const char* name;
        const CT::ButtonData* rec;
    };
    for (auto c : std::vector<Case>{{"Resize", &Key(CT::ATTACK)},
                                    {"Button_shootzone", nullptr},
                                    {"Move_back", &Key(CT::MOVE)},
                                    {"Menu_bar", &Key(CT::MENU)},
                                    {"Weapon_icon", &Key(CT::WEAPON)},
                                    {"Menu_chat", &Key(CT::CHAT)},
                                    {"ChatZone", &CT::fBar[2]},
                                    {"Button_buy", nullptr},
                                    {"Button_drop", nullptr},
                                    {"Button_block", nullptr},
                                    {"LOOK", nullptr},
                                    {"", nullptr}})
        EXPECT_EQ(GUICanvas::GetData(c.name), c.rec) << c.name;
    // A click on the hidden buy key's place selects nothing new.
    GameObject* before = GUICanvas::goElement.get();
    ed->Select(W("Button_buy"));
    EXPECT_EQ(GUICanvas::GetData(GUICanvas::goElement->name), nullptr);
    ed->Select(before);
}

TEST_F(LayoutEditor, AnchorsRoundTripThroughTheWidgets) {
    Log::active = true;
    StartScene();
    Open();
    GUICanvas* ed = GUICanvas::cs;
    struct Case {
        const char* record;  // widget the record is applied to
        const char* handle;  // what is selected and dragged
        CT::ButtonData* b;
        Vector2 placed;  // anchored position for x + 10, y + 6 (or the size for 9)
    };
    // Defaults: ATTACK2 282,498 132x132; health bar -280,-60 560x60; MENU 0,660 50x60; fire zone
    // h 200; MOVE 192,556 160x160.
    for (auto c : std::vector<Case>{
             {"Button_shoot", "Button_shoot", &Key(CT::ATTACK2), Vector2(66 - 292, -66 - 504)},
             {"HealthArmor_bar", "HealthArmor_bar", &CT::fBar[0], Vector2(-270 + 280, -30 + 54)},
             {"Menu_bar", "Menu_bar", &Key(CT::MENU), Vector2(10 + 25, -30 - 666)},
             {"Button_shootzone", "Button_shootzone/Resize", &Key(CT::ATTACK), Vector2(1000, 206)},
             {"Move_back", "Move_back", &Key(CT::MOVE), Vector2(202, -562)}}) {
        CT::ButtonData b = *c.b;
        b.x += 10;
        b.y += 6;
        if (b.anchor == 9) b.h += 6;
        GUICanvas::UpdateButton(b, W(c.record));
        if (b.anchor == 9)
            EXPECT_EQ(R(c.record)->sizeDelta, c.placed);
        else
            EXPECT_EQ(R(c.record)->anchoredPosition, c.placed) << c.record;
        ed->Select(W(c.handle));
        ed->End(W(c.handle));
        if (b.anchor != 9) {
            EXPECT_EQ(c.b->x, b.x) << c.record;
            EXPECT_EQ(c.b->y, b.y) << c.record;
        }
        EXPECT_EQ(c.b->h, b.h) << c.record;
        EXPECT_EQ(c.b->anchor, b.anchor);
    }
    EXPECT_TRUE(OnScreenLog(" anchor 17"));
}

TEST_F(LayoutEditor, DraggingMovesTheControlAndStoresItByAnchor) {
    Log::active = true;
    StartScene();
    Open();
    // Anchor 1 counts from the right: moving right brings x down; y counts down from the top.
    const engine::Rect hitBefore = Key(CT::ATTACK2).r;
    Drag(Centre("Button_shoot"), Vector2(-60, -40));
    EXPECT_EQ(Key(CT::ATTACK2).x, 282 + 60);
    EXPECT_EQ(Key(CT::ATTACK2).y, 498 + 40);
    EXPECT_FLOAT_EQ(Key(CT::ATTACK2).r.x, hitBefore.x - 60) << "the touch area follows";
    EXPECT_TRUE(OnScreenLog("X 1004 Y 116 anchor 1"));
    // Anchor 17 stores the anchored position itself, y negated.
    Drag(Centre("Move_back"), Vector2(30, 20));
    EXPECT_EQ(GUICanvas::goElement.get(), W("Move_back"));
    EXPECT_EQ(Key(CT::MOVE).x, 192 + 30);
    EXPECT_EQ(Key(CT::MOVE).y, 556 - 20);
    // A click selects without moving.
    Click(Centre("Menu_score"));
    EXPECT_EQ(GUICanvas::goElement.get(), W("Menu_score"));
    EXPECT_EQ(Key(CT::SCORE).x, 140);
}

TEST_F(LayoutEditor, FireZoneHeightStaysBetween0And540) {
    StartScene();
    Open();
    RectTransform* zone = R("Button_shootzone");
    ASSERT_FLOAT_EQ(zone->sizeDelta.y, 200);
    Drag(Centre("Button_shootzone/Resize"), Vector2(0, 120));
    EXPECT_FLOAT_EQ(zone->sizeDelta.y, 80) << "dragging up takes height off";
    EXPECT_EQ(Key(CT::ATTACK).h, 80);
    Drag(Centre("Button_shootzone/Resize"), Vector2(0, 300));
    EXPECT_FLOAT_EQ(zone->sizeDelta.y, 0);
    EXPECT_EQ(Key(CT::ATTACK).h, 0);
    Drag(Centre("Button_shootzone/Resize"), Vector2(0, -700));
    EXPECT_FLOAT_EQ(zone->sizeDelta.y, 540);
    EXPECT_EQ(Key(CT::ATTACK).h, 540);
    EXPECT_FLOAT_EQ(zone->sizeDelta.x, 1000) << "the width stays";
}

TEST_F(LayoutEditor, SizeFieldResizesAndRefusesWhatIsNoNumber) {
    StartScene();
    Open();
    GUICanvas* ed = GUICanvas::cs;
    Type(ed->barsize, "75");
    EXPECT_EQ(R("Button_shoot")->sizeDelta, Vector2(99, 99));
    EXPECT_EQ(Key(CT::ATTACK2).w, 99);
    EXPECT_EQ(Key(CT::ATTACK2).h, 99);
    EXPECT_EQ(Key(CT::ATTACK2).size, 75);
    EXPECT_EQ(ed->barsize->tSliderDefault->text, "75");
    // The centre stays where it was: the record moves by half the change.
    EXPECT_EQ(Key(CT::ATTACK2).x, 265);
    EXPECT_EQ(R("Button_shoot")->anchoredPosition, Vector2(-216, -564));
    for (const char* text : {"abc", "NaN", "nan", "inf", "-Infinity", "1e999", "7x", ""}) {
        Type(ed->barsize, text);
        EXPECT_EQ(Key(CT::ATTACK2).size, 75) << text;
        EXPECT_EQ(R("Button_shoot")->sizeDelta, Vector2(99, 99)) << text;
    }
    // Beyond the slider's range is held at its end.
    Type(ed->barsize, "5000");
    EXPECT_EQ(Key(CT::ATTACK2).size, static_cast<int>(ed->barsize->mSlider->maxValue));
}

TEST_F(LayoutEditor, FixedPropertiesAreGreyedAndLeftAlone) {
    StartScene();
    Open();
    GUICanvas* ed = GUICanvas::cs;
    // The health bar: size fixed, style and backing free.
    ed->Select(W("HealthArmor_bar"));
    EXPECT_FALSE(ed->barsize->active);
    EXPECT_FALSE(ed->barsize->mSlider->enabled());
    EXPECT_FALSE(ed->baralpha->active);
    EXPECT_TRUE(ed->barback->active);
    EXPECT_EQ(ed->tStyle->color, Color(1, 1, 1, 1));
    EXPECT_TRUE(ed->bStyle[1]->interactable);
    const Vector2 size = R("HealthArmor_bar")->sizeDelta;
    ed->barsize->mSlider->SetValue(150);
    EXPECT_EQ(R("HealthArmor_bar")->sizeDelta, size);
    EXPECT_EQ(CT::fBar[0].size, -1);
    ed->SelectStyle(1);
    EXPECT_EQ(CT::fBar[0].style, 1);
    auto* img = W("HealthArmor_bar")->GetComponent<engine::Image>();
    EXPECT_EQ(img->sprite, GUICanvas::sRound);
    EXPECT_EQ(img->type, engine::ImageType::Sliced);
    ed->barback->mSlider->SetValue(80);
    EXPECT_EQ(CT::fBar[0].back, 80);
    EXPECT_FLOAT_EQ(img->color.a, 0.8f);

    // The stick: style and backing fixed.
    ed->Select(W("Move_back"));
    EXPECT_EQ(ed->tStyle->color, Color(0.4f, 0.4f, 0.4f, 1));
    EXPECT_EQ(ed->tStyleButton[0]->color, Color(0.4f, 0.4f, 0.4f, 1));
    EXPECT_FALSE(ed->bStyle[0]->interactable);
    EXPECT_FALSE(ed->barback->active);
    auto* stick = W("Move_back")->GetComponent<engine::Image>();
    const auto sprite = stick->sprite;
    const Color colour = stick->color;
    ed->SelectStyle(2);
    ed->barback->mSlider->SetValue(10);
    EXPECT_EQ(Key(CT::MOVE).style, -1);
    EXPECT_EQ(Key(CT::MOVE).back, -1);
    EXPECT_EQ(stick->sprite, sprite);
    EXPECT_EQ(stick->color, colour);
}

TEST_F(LayoutEditor, InvisibleControlShowsItsMarkerOnlyWhileEdited) {
    StartScene();
    Open();
    GUICanvas* ed = GUICanvas::cs;
    Type(ed->baralpha, "0");
    EXPECT_EQ(Key(CT::ATTACK2).alpha, 0);
    Transform* eye = W("Button_shoot")->transform()->Find("eyehide");
    ASSERT_TRUE(eye);
    auto* pic = eye->gameObject()->GetComponent<engine::RawImage>();
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->texture, GUICanvas::tEyeHide);
    EXPECT_EQ(dynamic_cast<RectTransform*>(eye)->sizeDelta, Vector2(64, 64));
    EXPECT_EQ(dynamic_cast<RectTransform*>(eye)->anchoredPosition, Vector2(0, 0));
    // Selecting it again after another control keeps one marker.
    ed->Select(W("Button_zoom"));
    ed->Select(W("Button_shoot"));
    int markers = 0;
    for (Transform* t : W("Button_shoot")->transform()->children())
        markers += t->gameObject()->name == "eyehide";
    EXPECT_EQ(markers, 1);
    // A visible value takes the marker away.
    Type(ed->baralpha, "30");
    EXPECT_FALSE(W("Button_shoot")->transform()->Find("eyehide"));
    Type(ed->baralpha, "0");
    ASSERT_TRUE(W("Button_shoot")->transform()->Find("eyehide"));

    ed->CustomizeControllDisabled();
    Step();
    EXPECT_EQ(GUICanvas::cs, nullptr);
    EXPECT_FALSE(W("Button_shoot")->transform()->Find("eyehide"));
    EXPECT_FLOAT_EQ(W("Button_shoot")->GetComponent<engine::Image>()->color.a, 0.0f) << "invisible in play";
    EXPECT_EQ(Key(CT::ATTACK2).alpha, 0);
}

TEST_F(LayoutEditor, RuntimeKeysGetHandlesAndRecordsByName) {
    Controll::voxelplayer = true;
    StartScene();
    ASSERT_TRUE(W("Button_block"));
    ASSERT_GE(CT::MAX_KEY_INC, 13);
    Open();
    GUICanvas* ed = GUICanvas::cs;
    ASSERT_GT(ed->buttonui.size(), 12u);
    EXPECT_EQ(ed->buttonui[12]->gameObject(), W("Button_block"));
    EXPECT_EQ(GUICanvas::GetData("Button_block"), &Key(12));
    const int x = Key(12).x, y = Key(12).y;
    Drag(Centre("Button_block"), Vector2(-20, 12));
    EXPECT_EQ(GUICanvas::goElement.get(), W("Button_block"));
    EXPECT_EQ(Key(12).x, x + 20);
    EXPECT_EQ(Key(12).y, y - 12);
    Type(ed->baralpha, "0");
    EXPECT_EQ(Key(12).alpha, 0);
    EXPECT_TRUE(W("Button_block")->transform()->Find("eyehide"));
}

TEST_F(LayoutEditor, ResetWithoutSavingHoldsForThisRunOnly) {
    StartScene();
    Open();
    GUICanvas* ed = GUICanvas::cs;
    Drag(Centre("Button_jump"), Vector2(-50, 30));
    ASSERT_EQ(Key(CT::JUMP).x, 136 + 50);
    Click(Centre("CanvasEdit/save"));
    EXPECT_EQ(Prefs::GetInt("qvx_c_JUMP_x", 0), 186);
    Click(Centre("CanvasEdit/reset"));
    EXPECT_EQ(Key(CT::JUMP).x, 136);
    EXPECT_EQ(GUICanvas::cs, ed) << "still open after a reset";
    EXPECT_TRUE(Main::goCanvas->activeSelf());
    ed->CustomizeControllDisabled();
    Step();
    EXPECT_EQ(Key(CT::JUMP).x, 136) << "the defaults for the rest of the run";
    EXPECT_EQ(Prefs::GetInt("qvx_c_JUMP_x", 0), 186);
    Restart();
    EXPECT_EQ(Key(CT::JUMP).x, 186) << "the stored layout on the next start";
    EXPECT_EQ(Key(CT::JUMP).y, 569 - 30);
}

TEST_F(LayoutEditor, ClosingFromTheMenuAndFromThePauseMenu) {
    StartScene();
    GUIOptions::SetActive(true);
    TapCustomize();
    Step();
    ASSERT_TRUE(GUICanvas::cs);
    // The return button in the top left corner.
    const engine::Rect r = GUIMain::cs->rMenuButton[0];
    Click(Vector2(r.x + r.width / 2, kH - (r.y + r.height / 2)));
    EXPECT_EQ(GUICanvas::cs, nullptr);
    EXPECT_TRUE(GUIMain::show) << "the main menu is back";
    EXPECT_TRUE(Main::goCanvasMenu->activeSelf());
    EXPECT_FALSE(Main::goCanvas->activeSelf());
    EXPECT_FALSE(Main::goCanvas->GetComponent<engine::GraphicRaycaster>()->enabled());
    EXPECT_TRUE(W("Move_stick")->activeSelf());
    EXPECT_FALSE(W("Button_shootzone")->activeSelf());
    EXPECT_FALSE(W("ChatZone")->activeSelf());
    EXPECT_FALSE(W("Move_back")->GetComponent<engine::Image>()->raycastTarget);
    EXPECT_FALSE(W("Button_shoot")->GetComponent<UIDrag>());
    EXPECT_FALSE(GameObject::Find("Canvas/CanvasEdit", true));

    // In a match's pause menu the options step aside and come back.
    GUIOptions::SetActive(false);
    Open(true);
    ASSERT_TRUE(GUIOptions::goOptions);
    EXPECT_FALSE(GUIOptions::goOptions->activeSelf());
    // The menu canvas behind does not take the pointer from the controls.
    Drag(Centre("Button_jump"), Vector2(-40, 0));
    EXPECT_EQ(Key(CT::JUMP).x, 136 + 40);
    Click(Vector2(r.x + r.width / 2, kH - (r.y + r.height / 2)));
    EXPECT_EQ(GUICanvas::cs, nullptr);
    EXPECT_TRUE(GUIOptions::goOptions->activeSelf());
    EXPECT_TRUE(GUIMain::showingame);
    EXPECT_FALSE(GUIMain::show);
}

TEST_F(LayoutEditor, MatchEndAndControlShutdownCloseIt) {
    struct Case {
        const char* what;
        std::function<void()> close;
    };
    for (const auto& c : std::vector<Case>{{"control shutdown", [] { Client::cs->DisableControl(); }},
                                           {"match end", [this] {
                                                GUIMain::cs->DelayGameEnd(10);
                                                StepSeconds(16.6f);
                                            }}}) {
        StartScene();
        ASSERT_TRUE(Client::cs);
        Open(true);
        c.close();
        EXPECT_EQ(GUICanvas::cs, nullptr) << c.what;
        EXPECT_FALSE(Main::goCanvas->GetComponent<engine::GraphicRaycaster>()->enabled()) << c.what;
        // Closed, nothing is left to close.
        Client::cs->DisableControl();
        GUIMain::ExitToMenu();
    }
}

// Over a match: a number typed into the panel and ended with Return leaves the keyboard's match
// keys alone (Return would open the chat field), so the next click still selects a control.
TEST_F(LayoutEditor, TypingAValueOverAMatchKeepsTheControlsSelectable) {
    StartScene();
    GUIMain::cs->DevLoadMap("yard");
    for (int i = 0; i < 600 && !Controll::active; ++i) Step();
    ASSERT_TRUE(Controll::active) << "the match is on";
    PressKey(engine::KeyCode::Escape);
    Step();
    ReleaseKey(engine::KeyCode::Escape);
    Step();
    ASSERT_TRUE(GUIMain::showingame) << "the pause menu";
    Open(true);
    GUICanvas* ed = GUICanvas::cs;
    Click(ed->barsize->mInput->gameObject());
    ASSERT_TRUE(ed->barsize->mInput->isFocused());
    Input::QueueText("75");
    Step();
    PressKey(engine::KeyCode::Return);
    Step();
    ReleaseKey(engine::KeyCode::Return);
    Step(2);
    EXPECT_EQ(W("Button_shoot")->GetComponent<RectTransform>()->sizeDelta.x, 99) << "75 % of 132";
    EXPECT_FALSE(HUD::ChatActive) << "no chat field over the editor";
    Click(W("Button_jump"));
    EXPECT_EQ(GUICanvas::goElement.get(), W("Button_jump"));
    Click(W("Menu_score"));
    EXPECT_EQ(GUICanvas::goElement.get(), W("Menu_score"));
}

TEST_F(LayoutEditor, SavedLayoutIsUsedByTheNextMatch) {
    StartScene();
    Open();
    const Vector2 old = Centre("Button_jump");
    Drag(old, Vector2(-200, 150));
    Click(Centre("CanvasEdit/save"));
    GUICanvas::cs->CustomizeControllDisabled();
    Step();

    Restart();
    GUIMain::cs->DevLoadMap("yard");
    for (int i = 0; i < 600 && !Controll::active; ++i) Step();
    ASSERT_TRUE(Controll::active) << "the match is on";
    Step(2);
    EXPECT_EQ(Key(CT::JUMP).x, 136 + 200);
    EXPECT_EQ(Key(CT::JUMP).y, 569 - 150);
    const Vector2 now = Centre("Button_jump");
    EXPECT_NEAR(now.x, old.x - 200, 1);
    EXPECT_NEAR(now.y, old.y + 150, 1);
    // A finger on the old place does not jump; on the new one it does.
    Input::QueueTouchBegin(3, old);
    Step();
    EXPECT_FALSE(CT::inJumpKey);
    Input::QueueTouchEnd(3, old);
    Step();
    Input::QueueTouchBegin(3, now);
    Step();
    EXPECT_TRUE(CT::inJumpKey);
    Input::QueueTouchEnd(3, now);
    Step();
}

}  // namespace

namespace {

class LayoutEditorPicture : public LayoutEditor {
protected:
    void SetUp() override {
        LayoutEditor::SetUp();
        if (!StartPictureEngine(1280, 720)) GTEST_SKIP() << "no OpenGL on this machine";
    }
    std::shared_ptr<engine::Texture2D> Capture(const std::string& file) {
        Step(2);
        auto shot = engine::Screenshot::CaptureScreen();
        if (shot) SavePng(*shot, file);
        return shot;
    }
    // The brightest pixel of a widget's inner half: its icon, when it has one.
    static float Brightest(const engine::Texture2D& shot, const std::string& widget) {
        RectTransform* rt = R(widget);
        rt->SyncPlacement();
        const engine::Rect r = rt->WorldRect();
        float best = 0;
        for (float x = r.x + r.width / 4; x < r.x + r.width * 3 / 4; ++x)
            for (float y = r.y + r.height / 4; y < r.y + r.height * 3 / 4; ++y) {
                Color c = shot.GetPixel(static_cast<int>(x), static_cast<int>(y));
                best = std::max(best, c.r + c.g + c.b);
            }
        return best;
    }
};

}  // namespace

// Over the classic map's match, from its pause menu: the HUD's controls, the panel, the yellow frame
// on the fire button and the return button.
TEST_F(LayoutEditorPicture, EditorOpenOverAMatch) {
    StartScene();
    GUIMain::cs->DevLoadMap("yard");
    for (int i = 0; i < 600 && !Controll::active; ++i) Step();
    ASSERT_TRUE(Controll::active);
    Step(5);
    auto play = Capture("touch_layout_play.png");
    ASSERT_TRUE(play);
    // The menu keys show their icons over the backing (style 0 swaps only the backing).
    for (const char* key : {"Menu_bar", "Menu_score", "Menu_chat"})
        EXPECT_GT(Brightest(*play, key), 2.4f) << key;

    Open(true);
    auto shot = Capture("layout_editor.png");
    ASSERT_TRUE(shot);
    // The selection frame's yellow along the fire button's edge.
    R("Button_shoot")->SyncPlacement();
    const engine::Rect r = R("Button_shoot")->WorldRect();
    bool yellow = false;
    for (float x = r.x; x < r.x + r.width && !yellow; ++x)
        for (float dy = 0; dy < 3 && !yellow; ++dy) {
            Color c = shot->GetPixel(static_cast<int>(x), static_cast<int>(r.y + r.height - 1 - dy));
            yellow = c.r > 0.8f && c.g > 0.75f && c.b < 0.3f;
        }
    EXPECT_TRUE(yellow) << "the selection frame";
    // The panel's orange save button, and the return button's picture top left.
    const Vector2 save = Centre("CanvasEdit/save");
    Color c = shot->GetPixel(static_cast<int>(save.x), static_cast<int>(save.y) - 20);
    EXPECT_GT(c.r, 0.8f);
    EXPECT_LT(c.b, 0.2f);
    EXPECT_TRUE(W("CanvasEdit")->activeInHierarchy());
}
