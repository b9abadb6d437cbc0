/*
 * Drives the small widgets of the home screen: name block, login panel, info button, daily bonus
 * and friends. All but the login panel register a static instance in Awake and clear it in
 * OnDestroy. The info button unfolds a small menu that leads to the account panel or logs out. The
 * daily and friends buttons hide themselves in Awake and are shown through their static SetActive,
 * which does nothing while no instance exists.
 */
#include "menus/UIHomeWidgets.h"

#include <fmt/format.h>

#include "core/Lang.h"
#include "core/Main.h"
#include "engine/io/KeyStore.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiTween.h"
#include "menus/GUIHome.h"
#include "menus/GUIMain.h"
#include "menus/GUIOptions.h"
#include "menus/MenusHooks.h"

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::UiTween;

UIHomePlayername* UIHomePlayername::cs = nullptr;
UIHomeInfoButton* UIHomeInfoButton::cs = nullptr;
UIHomeDaily* UIHomeDaily::Instance = nullptr;
UIHomeFriends* UIHomeFriends::Instance = nullptr;

// The strings are the names under which the template's links reach these fields, so renaming one
// here cuts its link. Start warns about links that are empty.
static engine::ComponentType<UIHomePlayername> kUIHomePlayernameType(
    "UIHomePlayername", {
                            engine::Field("go", &UIHomePlayername::go),
                            engine::Field("goRt", &UIHomePlayername::goRt),
                            engine::Field("tPlayerID", &UIHomePlayername::tPlayerID),
                            engine::Field("tPlayerName", &UIHomePlayername::tPlayerName),
                            engine::Field("PlayerNameButton", &UIHomePlayername::PlayerNameButton),
                            engine::Field("AvatarRaw", &UIHomePlayername::AvatarRaw),
                            engine::Field("AvatarButton", &UIHomePlayername::AvatarButton),
                            engine::Field("goProgress", &UIHomePlayername::goProgress),
                            engine::Field("goLVL", &UIHomePlayername::goLVL),
                            engine::Field("rtLineValue", &UIHomePlayername::rtLineValue),
                            engine::Field("tProgressValue", &UIHomePlayername::tProgressValue),
                            engine::Field("tLVLValueInt", &UIHomePlayername::tLVLValueInt),
                            engine::Field("tLVLLabel", &UIHomePlayername::tLVLLabel),
                        });

static engine::ComponentType<UIHomeAuth> kUIHomeAuthType(
    "UIHomeAuth", {
                      engine::Field("go", &UIHomeAuth::go),
                      engine::Field("goRt", &UIHomeAuth::goRt),
                      engine::Field("goButton", &UIHomeAuth::goButton),
                      engine::Field("goBase", &UIHomeAuth::goBase),
                      engine::Field("goBaseLock", &UIHomeAuth::goBaseLock),
                      engine::Field("goBaseWait", &UIHomeAuth::goBaseWait),
                      engine::Field("tBaseHint", &UIHomeAuth::tBaseHint),
                      engine::Field("goApple", &UIHomeAuth::goApple),
                      engine::Field("goAppleGC", &UIHomeAuth::goAppleGC),
                  });

static engine::ComponentType<UIHomeInfoButton> kUIHomeInfoButtonType(
    "UIHomeInfoButton", {
                            engine::Field("go", &UIHomeInfoButton::go),
                            engine::Field("goRt", &UIHomeInfoButton::goRt),
                            engine::Field("goButton", &UIHomeInfoButton::goButton),
                            engine::Field("slideRT", &UIHomeInfoButton::slideRT),
                            engine::Field("goLogout", &UIHomeInfoButton::goLogout),
                            engine::Field("bLogout", &UIHomeInfoButton::bLogout),
                            engine::Field("tLogout", &UIHomeInfoButton::tLogout),
                            engine::Field("goAccount", &UIHomeInfoButton::goAccount),
                            engine::Field("bAccount", &UIHomeInfoButton::bAccount),
                            engine::Field("tAccount", &UIHomeInfoButton::tAccount),
                            engine::Field("goAccountDeleted", &UIHomeInfoButton::goAccountDeleted),
                            engine::Field("tAccountDeleted", &UIHomeInfoButton::tAccountDeleted),
                        });

// Has no linked fields: Start takes the Button from the component's own object.
static engine::ComponentType<UIHomeDaily> kUIHomeDailyType("UIHomeDaily");

static engine::ComponentType<UIHomeFriends> kUIHomeFriendsType(
    "UIHomeFriends", {
                         engine::Field("_iconImage", &UIHomeFriends::_iconImage),
                         engine::Field("_notifyCountText", &UIHomeFriends::_notifyCountText),
                         engine::Field("_normalIco", &UIHomeFriends::_normalIco),
                         engine::Field("_notifyIco", &UIHomeFriends::_notifyIco),
                     });

namespace {

// True only when every reference is set; the fold stops at the first empty one.
template <typename... R>
bool AllSet(const R&... refs) {
    return (static_cast<bool>(refs) && ...);
}

void WarnMissing(const char* templ) {
    Debug::LogWarningf("{}: parameters are missing in the template", templ);
}

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void SetInteractable(const Ref<engine::Button>& b, bool on) {
    if (b) b->SetInteractable(on);
}

// The 3D preview backdrop without an item, which the daily and rating screens open over.
void PreviewBackdrop() {
    MenusHooks::openPreviewBackdrop(true);
}

}  // namespace

// ---- name block ----

void UIHomePlayername::Awake() {
    cs = this;
}

// An incomplete template is only reported; the block stays in use, so code using these fields
// still has to check them.
void UIHomePlayername::Start() {
    if (!AllSet(go, goRt, tPlayerID, tPlayerName, PlayerNameButton, AvatarRaw, AvatarButton, goProgress,
                goLVL, rtLineValue, tProgressValue, tLVLValueInt, tLVLLabel))
        WarnMissing("Home_PlayerName");
}

void UIHomePlayername::OnDestroy() {
    // The comparison protects a newer instance, which may have registered before the old one is
    // destroyed.
    if (cs == this) cs = nullptr;
}

// ---- login panel ----

void UIHomeAuth::Start() {
    // goApple and goAppleGC are left out of the check, so a template without them gives no
    // warning.
    if (!AllSet(go, goRt, goButton, goBase, goBaseLock, goBaseWait, tBaseHint)) WarnMissing("Home_Auth");
}

// ---- info button ----

void UIHomeInfoButton::Awake() {
    cs = this;
}

void UIHomeInfoButton::Start() {
    if (goButton) goButton->onClick.AddListener([this] { OpenInfo(); });
    if (bLogout) bLogout->onClick.AddListener([this] { Logout(); });
    if (bAccount) bAccount->onClick.AddListener([this] { OpenAccount(); });
    // Two yoyo loops of 0.2 s make one pulse: up to 1.3 and back to the starting size.
    Tween::Scale(transform(), 1.3f, 0.2f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    CheckDeleteAccount();
}

void UIHomeInfoButton::OnDestroy() {
    if (cs == this) cs = nullptr;
}

// Works as a toggle. The menu counts as open when either entry is visible, and closing hides both
// and disables their buttons. Opening shows the account entry only; the logout entry is not shown
// here.
void UIHomeInfoButton::OpenInfo() {
    const bool open = (goAccount && goAccount->activeSelf()) || (goLogout && goLogout->activeSelf());
    if (open) {
        Show(goAccount, false);
        Show(goLogout, false);
        SetInteractable(bAccount, false);
        SetInteractable(bLogout, false);
        return;
    }
    Show(goAccount, true);
    if (tAccount) tAccount->text = Lang::GetString("PROFILE_ACCOUNT");
    if (goAccount) {
        Transform* t = goAccount->transform();
        // The entry unfolds sideways from almost no width. The scale is reset at each opening, or
        // the second one would have nothing to animate.
        t->SetLocalScale(Vector3(0.01f, 1, 1));
        Tween::Scale(t, Vector3(1, 1, 1), 0.2f).SetEase(Ease::Linear);
    }
    // The button starts to respond when the 0.2 s animation is over, so a tap on the moving entry
    // does nothing.
    Tween::DelayedCall(this, 0.2f, [this] { SetInteractable(bAccount, true); });
    if (slideRT) {
        // The slide is set back to -32 before it moves to -150, so that each opening runs the same
        // way.
        slideRT->anchoredPosition = Vector2(-32, 0);
        UiTween::AnchorPosX(slideRT.get(), -150, 0.2f).SetEase(Ease::Linear);
    }
}

void UIHomeInfoButton::Logout() {
    // The entry is tapped while the menu is open, so the toggle closes it.
    OpenInfo();
    Prefs::DeleteKey("qvx_auth_id");
    engine::KeyStore::DeleteProtectedString("qvx_auth_key");
    MenusHooks::signOut();
    GUIHome::SetNotification(255, 0, "PLEASE RESTART GAME FOR NEW AUTHORIZATION", false);
}

// Closes the info menu, switches to the options screen and places a new account panel in it. The
// panel destroys itself when disabled, so it is created again at each opening. Without the
// template or the Back object the options screen opens without the panel.
void UIHomeInfoButton::OpenAccount() {
    OpenInfo();
    if (GUIMain::cs) GUIMain::cs->SelectMenu(4);
    if (GUIOptions::cs) GUIOptions::cs->SelectMenu(-1);
    if (auto t = Template::Load("prefabs/ui/AccountMenu"))
        if (GameObject* back = GameObject::Find("CanvasMenu/Options/Back", true))
            engine::Instantiate(*t, back->transform());
}

// Uses the status that UIAccount::SetStatus saved for this account instead of asking the master.
// Only 1, a requested deletion, shows the notice; other values hide it.
void UIHomeInfoButton::CheckDeleteAccount() {
    const bool pending = Prefs::GetInt(fmt::format("qv_deleteprofilestatus_{}", Main::gid)) == 1;
    Show(goAccountDeleted, pending);
    if (pending && tAccountDeleted) tAccountDeleted->text = Lang::GetString("PROFILE_DELETE_WAITE");
}

// ---- daily bonus ----

void UIHomeDaily::Awake() {
    // The instance is stored before the object hides itself, because the static SetActive finds
    // the hidden button through this pointer.
    Instance = this;
    gameObject()->SetActive(false);
}

void UIHomeDaily::Start() {
    if (auto* b = gameObject()->GetComponent<engine::Button>()) b->onClick.AddListener([this] { Open(); });
}

void UIHomeDaily::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UIHomeDaily::SetActive(bool val) {
    if (Instance) Instance->gameObject()->SetActive(val);
}

// The daily bonus screen itself is not part of this client yet.
void UIHomeDaily::Open() {
    GUIMain::devmenu = false;
    PreviewBackdrop();
}

// ---- friends ----

void UIHomeFriends::Awake() {
    Instance = this;
    gameObject()->SetActive(false);
    // The listener is added here in Awake, unlike the daily button, which adds its own in Start.
    if (auto* b = gameObject()->GetComponent<engine::Button>())
        b->onClick.AddListener([this] { OnButtonClick(); });
}

void UIHomeFriends::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UIHomeFriends::SetActive(bool val) {
    if (Instance) Instance->gameObject()->SetActive(val);
}

// A count of 3 shows the notify icon with "3"; zero or less shows the normal icon and no number.
// Icon and text are checked separately, so a template with only one of them still works.
void UIHomeFriends::SetNotifyCount(int count) {
    if (!Instance) return;
    if (Instance->_iconImage)
        Instance->_iconImage->sprite = count <= 0 ? Instance->_normalIco : Instance->_notifyIco;
    if (Instance->_notifyCountText)
        Instance->_notifyCountText->text = count <= 0 ? "" : std::to_string(count);
}

void UIHomeFriends::UpdateFullStatus() {
    // The level is stored per account id; an account without a stored level counts as level 1.
    const int level = Prefs::GetInt("qvx_level_" + std::to_string(Main::gid), 1);
    MenusHooks::fullStatus(Main::gid, Main::avatar, level);
}

void UIHomeFriends::OnButtonClick() {
    if (GUIMain::cs) GUIMain::cs->SelectMenu(5);
}
