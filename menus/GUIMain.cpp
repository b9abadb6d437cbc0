/*
 * Runs the shell around the menu tabs: the splash, tab switching, connection attempts to the
 * master, the pause menu over a running match, and the way from a match back to the menu. Start
 * loads the item and weapon data, begins connecting and shows the profile tab. After that, button
 * listeners, OnGUI and coroutines drive everything. Two static flags hold the state, show for the
 * main menu and showingame for the pause menu, and their setters switch the shared canvases in
 * opposite directions. Leaving a match must therefore clear it first and show the menu afterwards.
 */
#include "menus/GUIMain.h"

#include <fmt/format.h>

#include "combat/BlockCursor.h"
#include "combat/DeathCam.h"
#include "combat/Shooter.h"
#include "combat/ShooterDeathCam.h"
#include "core/Console.h"
#include "core/DataUtil.h"
#include "core/GUIM.h"
#include "core/Game.h"
#include "core/Items.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/SceneLookup.h"
#include "core/TEX.h"
#include "engine/gui/GUI.h"
#include "engine/io/SystemInfo.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"
#include "hud/HUD.h"
#include "hud/HUDBadge.h"
#include "hud/HUDGG.h"
#include "hud/HUDIndicator.h"
#include "hud/HUDInv.h"
#include "hud/HUDWeapon.h"
#include "hud/MatchScreens.h"
#include "match/CEntities.h"
#include "match/CamChanger.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/PLH.h"
#include "match/SV.h"
#include "menus/GUICanvas.h"
#include "menus/GUIChangeAvatar.h"
#include "menus/GUIChangeName.h"
#include "menus/GUIHome.h"
#include "menus/GUIOptions.h"
#include "menus/GUIPlay.h"
#include "menus/MenusHooks.h"
#include "menus/MusicPlayer.h"
#include "net/Client.h"
#include "net/MasterClient.h"
#include "weapons_data/PrefabGen.h"
#include "weapons_data/WSkin.h"
#include "weapons_data/WeaponDataHandler.h"
#include "world/Map.h"
#include "world/PostEffects.h"
#include "world/VoxelMap.h"

using engine::Ease;
using engine::LoopType;
using engine::RectTransform;
using engine::Tween;
using engine::UiTween;
using SceneLookup::FindComponent;
using SceneLookup::FindComponentBelow;
using SceneLookup::FindObject;

GUIMain* GUIMain::cs = nullptr;
Ref<GameObject> GUIMain::goDLight;
int GUIMain::auth = 0;
int GUIMain::clientauth = 0;
bool GUIMain::show = false;
bool GUIMain::showingame = false;
bool GUIMain::showerror = false;
bool GUIMain::devmenu = false;
float GUIMain::tshowingame = 0.0f;
float GUIMain::tlastad = 0.0f;
Ref<GameObject> GUIMain::goIngame;
Ref<GameObject> GUIMain::goCanvasMenu_Image;

// Covers each static defined above, so a new static needs a line here too. Object references are
// dropped, not destroyed.
void GUIMain::ResetStatic() {
    cs = nullptr;
    goDLight.reset();
    auth = 0;
    clientauth = 0;
    show = false;
    showingame = false;
    showerror = false;
    devmenu = false;
    tshowingame = 0.0f;
    tlastad = 0.0f;
    goIngame.reset();
    goCanvasMenu_Image.reset();
}

static engine::ComponentType<GUIMain> kGUIMainType("GUIMain");

namespace {

// The splash code addresses these by index: 0 is the backdrop that pulses, 1 the picture that
// blinks first, 2 to 4 the final pictures, and 5 to 7 their "full" versions in the same b, p, m
// order. Reordering the list breaks the pairing of 2+i with 5+i.
constexpr const char* kLoadingPaths[8] = {
    "CanvasMenu/Loading/back",        "CanvasMenu/Loading/back/low",    "CanvasMenu/Loading/back/b",
    "CanvasMenu/Loading/back/p",      "CanvasMenu/Loading/back/m",      "CanvasMenu/Loading/back/full_b",
    "CanvasMenu/Loading/back/full_p", "CanvasMenu/Loading/back/full_m",
};
// The index is the number passed to SelectMenu, so this order must match its cases 0 to 4.
constexpr const char* kTabPaths[5] = {"CanvasMenu/Menu/Profile", "CanvasMenu/Menu/Play",
                                      "CanvasMenu/Menu/Inventory", "CanvasMenu/Menu/Shop",
                                      "CanvasMenu/Menu/Options"};

// Tolerates a null reference, which lets the callers switch canvases that were not found or are
// already gone.
void SetShown(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

float Y(float v) {
    return GUIM::YRES(v);
}

// The splash's pictures fade as a whole: every graphic on the object.
engine::Graphic* GraphicOf(const Ref<GameObject>& go) {
    return go ? go->GetComponent<engine::Graphic>() : nullptr;
}

// Does nothing when the object or its graphic is missing, so an incomplete splash still plays its
// other steps.
void Fade(const Ref<GameObject>& go, float alpha, float duration) {
    if (auto* g = GraphicOf(go)) UiTween::Fade(g, alpha, duration).SetEase(Ease::Linear);
}

}  // namespace

// Two of the messages are answered with an empty handler because there is nothing to do for them.
// The chat caption is read from the language table again each time SetActive shows the menu.
GUIMain::GUIMain() {
    AnswerMessage("LoadEnd", [] {});
    AnswerMessage("OnResize", [this] { OnResize(); });
    AnswerMessage("LangUpdateText", [] {});
}

void GUIMain::Awake() {
    bLoading = true;
    tLoading = Time::time() + kSplashSeconds;
    FindWidgets();
}

// Every lookup may fail. A missing object leaves its reference empty and later code checks for
// that, so a menu scene without some tab still works.
void GUIMain::FindWidgets() {
    goLoading = FindObject("CanvasMenu/Loading");
    if (goLoading) rtLoading = goLoading->GetComponent<RectTransform>();
    for (size_t i = 0; i < goLoadingElement.size(); ++i) goLoadingElement[i] = FindObject(kLoadingPaths[i]);
    goMenuPanel = FindObject("CanvasMenu/Menu");
    for (int i = 0; i < 5; ++i) {
        goMenuCanUI[i] = FindObject(kTabPaths[i]);
        if (!goMenuCanUI[i]) continue;
        bMenu[i] = goMenuCanUI[i]->GetComponent<engine::Button>();
        rMenuNewGui[i] = goMenuCanUI[i]->GetComponent<RectTransform>();
        // The index is captured by value, since the loop variable is gone by the time the button
        // is clicked.
        if (bMenu[i]) bMenu[i]->onClick.AddListener([this, i] { SelectMenu(i); });
    }
    goIngame = FindObject("CanvasMenu/InGame");
    goCanvasMenu_Image = FindObject("CanvasMenu/Image");
    goChatButton = FindObject("CanvasMenu/InGame/chat");
    if (GameObject* t = FindObject("CanvasMenu/InGame/chat/Text")) tchat = t->GetComponent<engine::Text>();
    if (goChatButton)
        if (auto* b = goChatButton->GetComponent<engine::Button>())
            b->onClick.AddListener([this] { ToggleChat(); });
    // The pause menu's panel stays hidden until SetActiveIngame(true) shows it.
    SetShown(goIngame, false);
}

// Until cs is set here, the static methods that test it skip their instance part, for example the
// tab slide in SetActive.
void GUIMain::PostAwake() {
    cs = this;
    goDLight = FindObject("DLight");
}

void GUIMain::Start() {
    if (Main::GetCameraAspect() < kTabletAspect) {
        iPad = true;
        baseScale = 0.7f;
    }
    useGUILayout = false;

    Items::Load();
    PrefabGen::CreateMuzzles();
    WSkin::Load();
    MenusHooks::loadCases();
    if (Main::UseNewWeaponData) WeaponDataHandler::LoadAllWeaponsData();

    tMenuBack = engine::Texture2D::Load("gui/ongui/menu_back");
    tButtonPlay = engine::Texture2D::Load("gui/ongui/menu_play");
    tButtonOptions = engine::Texture2D::Load("gui/ongui/menu_options");
    tButtonExit = engine::Texture2D::Load("gui/ongui/menu_exit");
    tReturn = engine::Texture2D::Load("gui/ongui/menu_return");

    // The coroutine behind this waits 0.1 s before it connects, so the rest of Start has run by
    // then.
    cStartMasterConnect(0.0f);
    // Counts the first ad interval from start-up, so an early return from a match shows no
    // interstitial.
    tlastad = Time::time() + kAdInterval;

    // The reference must be empty before SetActive(true) below: SetFill treats a set one as the
    // consent canvas still being up and fills the whole background image.
    if (Main::goCanvasGDPR) Object::Destroy(Main::goCanvasGDPR.get());
    Main::goCanvasGDPR.reset();

    SetActive(true);
    GUIHome::SetActive(true);
    StartSplash();
}

// Queues the whole animation at once as delayed calls measured from now. For i = 0, 1, 2 the full
// pictures appear at 1.2, 1.6 and 2.0 s, are swapped for the final ones at 2.2, 2.4 and 2.6 s, and
// the backdrop pulses 0.05 s after each swap. Everything fades out from 3.8 to 4.0 s. The objects
// are looked up when a call fires, and each step checks for null.
void GUIMain::StartSplash() {
    auto at = [this](float t, std::function<void()> fn) { Tween::DelayedCall(this, t, std::move(fn)); };
    auto& e = goLoadingElement;
    if (auto* g = GraphicOf(e[1]))
        UiTween::Fade(g, 0.0f, 0.4f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    for (int i = 0; i < 3; ++i) {
        at(1.2f + 0.4f * i, [this, i] { Fade(goLoadingElement[5 + i], 1.0f, 0.15f); });
        at(2.2f + 0.2f * i, [this, i] {
            Fade(goLoadingElement[5 + i], 0.0f, 0.1f);
            Fade(goLoadingElement[2 + i], 1.0f, 0.1f);
        });
        at(2.25f + 0.2f * i, [this] {
            if (!goLoadingElement[0]) return;
            Tween::Scale(goLoadingElement[0]->transform(), 1.15f, 0.02f)
                .SetEase(Ease::Linear)
                .SetLoops(2, LoopType::Yoyo);
        });
    }
    at(2.0f, [this] { Fade(goLoadingElement[1], 0.0f, 0.1f); });
    at(3.8f, [this] {
        if (goLoading) UiTween::Fade(goLoading.get(), 0.0f, 0.2f).SetEase(Ease::Linear);
    });
}

void GUIMain::Update() {
    if (bLoading) UpdateSplash();
}

// Ends the splash by the clock and not by the tweens. Destroying the loading object takes its
// child pictures along.
void GUIMain::UpdateSplash() {
    float now = Time::time();
    if (now > tLoading) {
        bLoading = false;
        if (goLoading) Object::Destroy(goLoading.get());
        return;
    }
    // In the last second the blinking picture and the full versions are switched off. The
    // activeSelf test keeps this from repeating on every frame.
    if (tLoading - now < 1.0f)
        for (int i : {1, 5, 6, 7})
            if (goLoadingElement[i] && goLoadingElement[i]->activeSelf())
                goLoadingElement[i]->SetActive(false);
}

void GUIMain::OnDestroy() {
    // A second instance that is destroyed must not clear the pointer to the live one.
    if (cs == this) cs = nullptr;
}

// Starts one connection attempt and picks the host for it. Counting from 0, the first host gets
// three attempts (counts 0, 1, 2). The fourth call moves to mirror 1 and restarts at 0 for three
// more. Mirror 2 starts at 1 and gets two, after which the call only logs and returns. The mirror
// state advances even without a master client; just the address change is skipped then.
void GUIMain::cStartMasterConnect(float delay) {
    BaseClient* cl = MasterClient::cs ? MasterClient::cs->cl.get() : nullptr;
    if (reconnect_active) {
        // Mirrors stay as they are while a lost connection is being re-established.
        if (reconnect_count > 3) return;
        // Counting from 0, four reconnect attempts pass and the fifth call returns above.
        // reconnect_active stays set then, so TryReconnect does nothing until ResetReconnect is
        // called.
        ++reconnect_count;
    } else if (connect_count > 2) {
        if (connect_mirror == 0) {
            connect_mirror = 1;
            connect_count = 0;
            auto ep = MasterClient::ReadEndpoint(MasterClient::kMirror1Setting);
            if (cl) cl->SetAddr(ep.host, ep.port);
        } else if (connect_mirror == 1) {
            connect_mirror = 2;
            connect_count = 1;
            auto ep = MasterClient::ReadEndpoint(MasterClient::kMirror2Setting);
            if (cl) cl->SetAddr(ep.host, ep.port);
            connect_eu = 1;
        } else {
            connect_eu = 0;
            Debug::Log("master: no host answered; no further attempts");
            return;
        }
    }
    // Shows the count before it is raised, so the first attempt on mirror 1 reads 0 and the first
    // on mirror 2 reads 1.
    GUIHome::SetMasterStatus(0, fmt::format("{} {}", Lang::GetString("NET_CONNECTING"), connect_count));
    StartCoroutine(StartMasterConnect(delay), "StartMasterConnect");
    ++connect_count;
}

// Connects after the delay plus 0.1 s, then gives the connection 3.75 s to come up before the
// login. Without an active connection or stored login data it ends quietly; it does not retry by
// itself.
Routine GUIMain::StartMasterConnect(float delay) {
    co_await WaitSeconds(delay + 0.1f);
    if (MasterClient::cs) MasterClient::cs->Connect();
    co_await WaitSeconds(3.75f);
    // The master client may be gone by now; look it up again.
    MasterClient* mc = MasterClient::cs;
    // Each step is checked in turn because both the client and its connection may be absent after
    // the wait.
    if (mc && mc->cl && mc->cl->Active && DataUtil::isAuthData()) GUIHome::StartAuth();
}

// Repeated calls during a running reconnect are ignored, so several reports of one lost connection
// start a single attempt.
void GUIMain::TryReconnect() {
    if (reconnect_active) return;
    reconnect_active = true;
    cStartMasterConnect(0.0f);
}

// Leaves connect_count and the chosen mirror alone, so later attempts go on with the host that was
// in use.
void GUIMain::ResetReconnect() {
    reconnect_active = false;
    reconnect_count = 0;
}

// Reduces a device name to ASCII letters, digits, '_' and spaces, replacing anything else with
// '_'. "Tab-5é" becomes "Tab_5_": the hyphen gives one '_', and the two bytes of é (C3 A9) give
// one together. A continuation byte without a lead byte gets its own '_'. Empty input gives an
// empty string.
std::string GUIMain::CleanModel(std::string_view model) {
    std::string out;
    for (size_t i = 0; i < model.size(); ++i) {
        // The cast matters: where char is signed, bytes from 0x80 up would be negative and the
        // 0xC0 comparison would fail.
        auto c = static_cast<unsigned char>(model[i]);
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == ' ';
        out.push_back(keep ? static_cast<char>(c) : '_');
        // One '_' for a whole multi-byte character, not one per byte.
        if (c >= 0xC0)
            while (i + 1 < model.size() && (static_cast<unsigned char>(model[i + 1]) & 0xC0) == 0x80) ++i;
    }
    return out;
}

void GUIMain::GetInfo() {
    if (Controll::voxelplayer || !MasterClient::cs) return;
    MasterClient::cs->send_devicecheck(DataUtil::GetBundleId(), CleanModel(SystemInfo::deviceModel()));
}

void GUIMain::InitAD() {
    MenusHooks::startAds();
}

// Swaps the game's canvases for the menu's, or back. It is static and also works without an
// instance; then just the shared canvases, the light and the camera change. Hiding does not choose
// a new camera, so the caller has to do that.
void GUIMain::SetActive(bool val) {
    show = val;
    if (val) {
        if (Map::cs) Map::cs->LoadMenu();
        SetShown(Main::goCanvas, false);
        SetShown(Main::goCanvasCrosshair, false);
        SetShown(Main::goCanvasMenu, true);
        if (cs) {
            cs->SetFill();
            SetShown(cs->goMenuPanel, true);
            // The tab buttons slide in from the left.
            for (auto& rt : cs->rMenuNewGui) {
                if (!rt) continue;
                // A slide still running from an earlier show would fight over the same position,
                // so it is stopped before the button is put back at the start.
                Tween::Kill(rt.get());
                rt->anchoredPosition.x = -144.0f;
                UiTween::AnchorPosX(rt.get(), 144.0f, 0.2f).SetEase(Ease::InOutQuart);
            }
            if (cs->tchat) cs->tchat->text = Lang::GetString("DISABLE_CHAT");
        }
    } else {
        if (cs) SetShown(cs->goMenuPanel, false);
        SetShown(Main::goCanvas, true);
        SetShown(Main::goCanvasCrosshair, true);
        SetShown(Main::goCanvasMenu, false);
    }
    SetShown(goDLight, val);
    if (val) CamChanger::SetActive(GameCamera::MenuCamera);
}

// Sets how much of the background image is filled, by screen shape. For 1920 x 1080 the first term
// is (4320 - 1920) / 4320 * 0.5 = 0.278. With a button size of 144 pixels the second adds 144 /
// 4320 = 0.033, giving 0.311. Screens wider than four times their height get no fill, which also
// keeps the first term from going negative.
void GUIMain::SetFill() {
    if (Main::OptimizedInventory) ShowBackgroundScene();
    auto* image = FindComponent<engine::Image>("CanvasMenu/Image");
    if (!image) return;
    float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    float a = static_cast<float>(static_cast<int>(Y(144)));
    if (Main::goCanvasGDPR)
        image->fillAmount = 1.0f;
    else if (w > 4 * h)
        image->fillAmount = 0.0f;
    else
        image->fillAmount = ((4 * h - w) / (4 * h)) * 0.5f + a / (4 * h);
}

namespace {

void SetBackgroundScene(bool on) {
    // The menu world's objects are looked up again each time: a menu load replaces them.
    for (const char* name : {"vornmenu", "vornmenu_func"})
        if (GameObject* go = FindObject(name)) go->SetActive(on);
    if (Map::cs && Map::cs->goChar) Map::cs->goChar->SetActive(on);
}

}  // namespace

void GUIMain::ShowBackgroundScene() {
    SetBackgroundScene(true);
}

void GUIMain::HideBackgroundScene() {
    SetBackgroundScene(false);
}

// Ignored while a join is in progress, so the play screen cannot be switched away under it. Values
// outside 0 to 6 are dropped before HideAll, which leaves the current tab standing.
void GUIMain::SelectMenu(int val) {
    if (GUIPlay::inConnect || val < 0 || val > 6) return;
    HideAll();
    switch (val) {
        case 0:
            GUIHome::SetActive(true);
            SetFill();
            break;
        case 1:
            GUIPlay::SetActive(true);
            break;
        case 2:
            MenusHooks::showInventory(true);
            break;
        case 3:
            MenusHooks::showShop(true);
            break;
        case 4:
            GUIOptions::SetActive(true);
            break;
        case 5:
            MenusHooks::showFriends(true, 0);
            break;
        // The market is a screen this client does not have yet.
        default:
            break;
    }
}

// Closes the tabs and dialogs but leaves the menu panel and show as they are. It also disarms the
// console button, so anything that arms it must do so after this call.
void GUIMain::HideAll() {
    GUIChangeName::SetActive(false);
    GUIChangeAvatar::SetActive(false);
    GUIHome::SetActive(false);
    GUIPlay::SetActive(false);
    MenusHooks::showInventory(false);
    GUIOptions::SetActive(false);
    MenusHooks::showShop(false);
    MenusHooks::showFriends(false, 0);
    devmenu = false;
}

// Recomputes the rectangles that OnGUI draws and tests. The three pause buttons are 240 wide with
// gaps of 20: they start at -380, -120 and 140 from the centre and end at 380, so the row is
// centred. Each icon is a 200 square, inset by 20 on both sides.
void GUIMain::OnResize() {
    float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    float a = static_cast<float>(static_cast<int>(Y(144)));
    for (int i = 0; i < 5; ++i) rMenuButton[i] = Rect(0, i * a, a, a);
    const float xs[3] = {w / 2 - Y(380), w / 2 - Y(120), w / 2 + Y(140)};
    for (int i = 0; i < 3; ++i) {
        rIngameButton[i] = Rect(xs[i], Y(260), Y(240), Y(200));
        rIngameButtonIcon[i] = Rect(rIngameButton[i].x + Y(20), rIngameButton[i].y, Y(200), Y(200));
        _rIngameButtonIcon[i] = rIngameButtonIcon[i];
    }
    rError = Rect(w / 2 - Y(300), Y(64), Y(600), Y(64));
    rDevMenu = Rect(w / 2 - Y(32), h - Y(64), Y(64), Y(64));
    SetFill();
}

void GUIMain::OnGUI() {
    float now = Time::time();
    // Nothing is drawn here until the last 0.2 s of the splash, which would otherwise be covered.
    if (bLoading && now + 0.2f < tLoading) return;
    // Comes before the test of show, because during a match the main menu is hidden while the
    // pause menu may be open.
    if (showingame) DrawIngame();
    if (!show) return;
    if (Map::isMenuLoading) engine::GUI::DrawTexture(GUIM::rScreen, tMenuBack);
    if (showerror) {
        if (now > tError) showerror = false;
        engine::GUI::DrawTexture(rError, TEX::tBlack50);
        GUIM::DrawText(rError, sError, 4, BaseColor::Yellow, 0, 16, false);
    }
    if (devmenu && GUIM::HideButton(Rect(engine::Screen::width() / 2.0f - Y(50), 0, Y(100), Y(100))))
        Console::ToggleActive();
    // The hidden spot arms the console button, and only while the avatar dialog is open.
    if (GUIM::HideButton(rDevMenu) && GUIChangeAvatar::goChangeAvatar &&
        GUIChangeAvatar::goChangeAvatar->activeInHierarchy()) {
        // The order counts: HideAll clears devmenu and hides the profile screen, which takes the
        // event system with it. Both are therefore switched on afterwards.
        HideAll();
        if (Main::goEventSystem) Main::goEventSystem->SetActive(true);
        devmenu = true;
    }
}

// Draws either the return button, when the options are open over the match, or the three pause
// buttons.
void GUIMain::DrawIngame() {
    if (GUIOptions::show) {
        // The layout editor draws its own return button.
        if (GUICanvas::cs) return;
        engine::GUI::DrawTexture(rMenuButton[0], TEX::tBlack25);
        engine::GUI::DrawTexture(rMenuButton[0], tReturn);
        if (GUIM::HideButton(rMenuButton[0])) {
            // Returning from the options goes straight back to the match, not to the three
            // buttons.
            GUIOptions::SetActive(false);
            SetActiveIngame(false);
        }
        return;
    }
    for (const Rect& r : rIngameButton) engine::GUI::DrawTexture(r, TEX::tBlack35);
    float e = Time::time() - tshowingame;
    if (e <= 0.2f) {
        // The icons grow from nothing to full size in 0.2 s around their own centres. At e = 0.1
        // the scale is 0.5, so a 200 wide icon is drawn 100 wide and shifted by 50. A start time
        // ahead of the clock gives a small fixed scale instead of a negative one.
        float s = e < 0 ? 0.05f : e * 5;
        float w0 = rIngameButtonIcon[0].width * s, h0 = rIngameButtonIcon[0].height * s;
        for (int i = 0; i < 3; ++i) {
            const Rect& full = rIngameButtonIcon[i];
            _rIngameButtonIcon[i] =
                Rect(full.x + (full.width - w0) / 2, full.y + (full.height - h0) / 2, w0, h0);
        }
    } else {
        _rIngameButtonIcon = rIngameButtonIcon;
    }
    engine::GUI::DrawTexture(_rIngameButtonIcon[0], tButtonPlay);
    engine::GUI::DrawTexture(_rIngameButtonIcon[1], tButtonOptions);
    engine::GUI::DrawTexture(_rIngameButtonIcon[2], tButtonExit);
    // Taps are tested against the full rectangles, not the growing ones, so a button reacts over
    // its whole area during the animation. The else chain allows one action per pass.
    if (GUIM::HideButton(rIngameButtonIcon[0]))
        SetActiveIngame(false);
    else if (GUIM::HideButton(rIngameButtonIcon[1]))
        GUIOptions::SetActive(true);
    else if (GUIM::HideButton(rIngameButtonIcon[2]))
        ExitToMenu();
}

bool GUIMain::DrawDevButton(const Rect& r, std::string_view text) {
    bool hover = GUIM::Contains(r);
    engine::GUI::DrawTexture(r, hover ? TEX::tYellow140 : TEX::tBlack);
    GUIM::DrawText(r, text, 4, hover ? BaseColor::Black : BaseColor::Yellow, 0, 16, false);
    return GUIM::HideButton(r);
}

// Opens or closes the pause menu. The menu canvas is shared with the main menu, so its tab panel
// is hidden in both cases and the background image is hidden while the pause menu is open. Closing
// shows the game canvas and switches the event system off; a caller heading for the main menu must
// undo both, as ExitToMenu does.
void GUIMain::SetActiveIngame(bool val) {
    if (cs) SetShown(cs->goMenuPanel, false);
    showingame = val;
    SetShown(Main::goCanvas, !val);
    SetShown(Main::goCanvasCrosshair, !val);
    PostEffects::EnableCCC(val ? 0.1f : 1.0f);
    if (val) tshowingame = Time::time();
    SetShown(Main::goCanvasMenu, val);
    SetShown(goCanvasMenu_Image, !val);
    SetShown(goIngame, val);
    SetShown(Main::goEventSystem, val);
}

// The error line is drawn only while the menu is shown, and only until its time is up.
void GUIMain::SetError(std::string_view text) {
    Debug::Logf("menu error: {}", text);
    if (!cs) return;
    cs->sError = std::string(text);
    // A newer error replaces the text and starts the 10 s again.
    cs->tError = Time::time() + 10.0f;
    showerror = true;
}

void GUIMain::ToggleChat() {
    GUIOptions::disable_chat = GUIOptions::disable_chat == 0 ? 1 : 0;
    UpdateChatToggle();
}

// Brings the button in line with the stored option: orange with the dot at -26 when chat is
// disabled, grey with the dot at -58 otherwise. It changes no setting, so it can be called at any
// time.
void GUIMain::UpdateChatToggle() {
    if (!goChatButton) return;
    bool disabled = GUIOptions::disable_chat == 1;
    if (auto* g = FindComponentBelow<engine::Graphic>(goChatButton, "Image"))
        g->color = disabled ? Color(1, 0.45f, 0, 1) : Color(0.39f, 0.39f, 0.39f, 1);
    if (auto* rt = FindComponentBelow<RectTransform>(goChatButton, "Dot"))
        UiTween::AnchorPosX(rt, disabled ? -26.0f : -58.0f, 0.1f).SetEase(Ease::OutCubic);
}

void GUIMain::ExitToMenu() {
    Debug::Log("exit to menu");
    // A pending match end would otherwise bring up the score screen over the menu a few seconds
    // later.
    if (cs) cs->StopCoroutine("cGameEnd");
    if (Main::goCanvas) Tween::Kill(Main::goCanvas.get());
    // Must precede SetActive(true): it closes the pause menu, which shows the game canvas and
    // hides the menu canvas and tab panel. The later call reverses that.
    GameClear();
    if (Game::theme > 0) PrefabGen::SetTheme(0);
    Game::theme = 0;
    GUITeam::SetActive(false);
    GUIPlay::SetActive(false);
    SetActive(true);
    GUIHome::SetActive(true);
    HUDScore::SetActive(false);
    HUDScore::Clear();
    HUDWeapon::Show(false);
    HUDWeapon::Clear();
    // Interstitials are spaced 90 s apart and never shown to a signed-in player. (No device of
    // this client's platforms counts as low-end.)
    if (Time::time() > tlastad) {
        if (Main::gid == 0) MenusHooks::showInterstitialAd();
        // The interval restarts for signed-in players too, although they were shown nothing.
        tlastad = Time::time() + kAdInterval;
    }
    // GameClear switched the event system off through SetActiveIngame(false); without it the
    // menu's buttons would get no input.
    SetShown(Main::goEventSystem, true);
    if (SV::cs) Object::Destroy(SV::cs);
    if (HUDGG::cs) HUDGG::cs->Clear();
    if (HUD::cs) HUD::cs->Clear();
    // The player is in no game any more.
    if (Main::gid > 0) MenusHooks::reportGameStatus(Main::gid, 0, 0);
}

// Takes down everything that belongs to a match: bombs, connection, players, map, controls,
// cameras and HUD state. It shows no menu itself. ExitToMenu and cGameEnd both call it and decide
// what comes next.
void GUIMain::GameClear() {
    for (CEntBomb* bomb : SceneLookup::SceneComponents<CEntBomb>()) {
        // The bomb's UI object is reached through the bomb, so it goes first.
        if (bomb->goUI) Object::Destroy(bomb->goUI.get());
        Object::Destroy(bomb->gameObject());
    }
    HUDIndicator::SetDefuse(4);
    if (Client::cs) Client::cs->DisconnectNoEvent();
    PLH::Clear();
    if (Map::cs) Map::cs->UnLoad();
    Controll::Clear();
    SetActiveIngame(false);
    HUDIndicator::Clear();
    HUDIndicator::SetShield(0);
    CamChanger::SetActive(GameCamera::MenuCamera);
    Controll::SetActive(false);
    DeathCam::Deactivate();
    if (Shooter::cs) Shooter::cs->Init();
    if (ShooterDeathCam::cs) ShooterDeathCam::cs->Init();
    HUDInv::ClearWeapons();
    if (HUDBadge::cs) HUDBadge::cs->Clear();
    Game::gamestate_ending = false;
    HUD::SetZoom(false, "");
    Controll::active = false;
    ControllTouch::active = false;
    HUD::ChatActive = false;
    // The block cursor exists only in the voxel kind, which alone has the block key.
    if (Controll::voxelplayer) {
        VoxelMap::Clear();
        BlockCursor::Clear();
    }
}

// The delay argument is ignored; cGameEnd has fixed waits. Stopping the earlier run first means a
// repeated call restarts the sequence and never leaves two running.
void GUIMain::DelayGameEnd(float) {
    StopCoroutine("cGameEnd");
    StartCoroutine(cGameEnd(), "cGameEnd");
}

// Counted from the call, the end music plays at 0.5 s, the score screen opens at 6.5 s, and the
// match is cleared at 16.5 s. The loading bar's 10 matches the last wait, so both change together.
Routine GUIMain::cGameEnd() {
    co_await WaitSeconds(0.5f);
    if (MusicPlayer::cs) MusicPlayer::cs->PlayEnd();
    co_await WaitSeconds(6.0f);
    HUDScore::SetActive(true);
    HUDScore::AddLoadingBar(10);
    // Guards the colour table, which is indexed by the winning team; any other result leaves the
    // background colour unchanged.
    if (Game::winteam == 0 || Game::winteam == 1)
        Main::SetCameraBackgroundColor(GameEnd::teamcolor[Game::winteam]);
    co_await WaitSeconds(10.0f);
    // The state may have changed during the waits. If the main menu or a preview is up by now,
    // clearing the match would disturb that screen.
    if (show || MenusHooks::previewShown()) co_return;
    if (showingame) {
        // If the layout editor is still open over the match, it is closed first, while the canvas
        // and controls it works on still exist.
        if (Main::goCanvas && GUICanvas::cs)
            if (auto* ray = Main::goCanvas->GetComponent<engine::GraphicRaycaster>(); ray && ray->enabled())
                GUICanvas::cs->CustomizeControllDisabled();
        GUIOptions::SetActive(false);
        SetActiveIngame(false);
    }
    GameClear();
    if (Map::cs) Map::cs->LoadFinishMenu();
}

void GUIMain::DevLoadMap(std::string_view name) {
    if (Client::cs) Client::cs->SetOffline();
    // One server object is enough: it is reused on the next load until ExitToMenu destroys it.
    if (!SV::cs && Main::goCore) Main::goCore->AddComponent<SV>();
    Map::Load(name);
    HUD::SetScore(0, 0);
    HUD::SetTimer(0);
    HUD::SetMoney(1, 16000);
}
