/*
 * Builds the avatar dialog and stores the picked picture number under a key made from the account
 * number. Awake finds the widgets and hides them; SetActive opens the dialog and has the tiles
 * built once by cloning a hidden template tile. A tap on a tile goes through ChangeAvatar, which
 * saves the choice, has GUIHome reload the profile picture and reveals the continue button, and
 * Continue closes the dialog. The static SetActive reaches the component through cs, so the tiles
 * need Awake to have run first.
 */
#include "menus/GUIChangeAvatar.h"

#include <fmt/format.h>

#include "core/Lang.h"
#include "core/Main.h"
#include "core/SceneLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "hud/MatchScreens.h"
#include "menus/GUIHome.h"
#include "menus/GUIMain.h"

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using SceneLookup::FindComponent;
using SceneLookup::FindObject;

GUIChangeAvatar* GUIChangeAvatar::cs = nullptr;
bool GUIChangeAvatar::show = false;
Ref<GameObject> GUIChangeAvatar::goCanvasMenu_Image;
Ref<GameObject> GUIChangeAvatar::goChangeAvatar;

void GUIChangeAvatar::ResetStatic() {
    cs = nullptr;
    show = false;
    goCanvasMenu_Image.reset();
    goChangeAvatar.reset();
}

static engine::ComponentType<GUIChangeAvatar> kGUIChangeAvatarType("GUIChangeAvatar");

namespace {

constexpr std::string_view kRoot = "CanvasMenu/ChangeAvatar";

// Lookups may come back empty, so a missing widget is skipped here instead of being tested at each
// call.
void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void SetText(const Ref<engine::Text>& t, std::string_view s) {
    if (t) t->text = std::string(s);
}

}  // namespace

GUIChangeAvatar::GUIChangeAvatar() {
    // Awake sets no labels; their texts come with this message. If it arrives before Awake, the
    // references are still empty and SetText skips them.
    AnswerMessage("LangUpdateText", [this] { LangUpdateText(); });
}

void GUIChangeAvatar::Awake() {
    cs = this;
    goCanvasMenu_Image = FindObject("CanvasMenu/Image");
    goChangeAvatar = FindObject(kRoot);
    tNameHeader = FindComponent<engine::Text>("CanvasMenu/ChangeAvatar/Header/Text");
    tCode = FindComponent<engine::Text>("CanvasMenu/ChangeAvatar/Buttons/Code");
    goConfirm = FindObject("CanvasMenu/ChangeAvatar/Buttons/Confirm");
    tConfirm = FindComponent<engine::Text>("CanvasMenu/ChangeAvatar/Buttons/Confirm/Text");
    goContinue = FindObject("CanvasMenu/ChangeAvatar/Buttons/Continue");
    tContinue = FindComponent<engine::Text>("CanvasMenu/ChangeAvatar/Buttons/Continue/Text");
    goAvatarPanel = FindObject("CanvasMenu/ChangeAvatar/Panel");
    goAvatar = FindObject("CanvasMenu/ChangeAvatar/Panel/Avatar");
    // The tile in the scene is only the template for InitAvatars and stays hidden itself.
    Show(goAvatar, false);
    // Confirm has no action here: a tap on a tile already chooses.
    Show(goConfirm, false);
    // The button may outlive this component, so the handler holds a reference and tests it before
    // the call.
    const Ref<GUIChangeAvatar> self(this);
    if (goContinue)
        if (auto* b = goContinue->GetComponent<engine::Button>())
            b->onClick.AddListener([self] {
                if (self) self->Continue();
            });
    Show(goContinue, false);
    Show(goChangeAvatar, false);
}

void GUIChangeAvatar::OnDestroy() {
    if (cs == this) cs = nullptr;
}

void GUIChangeAvatar::SetActive(bool val) {
    show = val;
    if (goCanvasMenu_Image)
        if (auto* img = goCanvasMenu_Image->GetComponent<engine::Image>()) img->fillAmount = 1;
    Show(goChangeAvatar, val);
    Show(Main::goEventSystem, val);
    if (!val) return;
    // The early return above keeps this and the opening steps below out of the closing path.
    if (Main::OptimizedInventory) GUIMain::HideBackgroundScene();
    if (goChangeAvatar) {
        Transform* t = goChangeAvatar->transform();
        t->SetLocalScale(Vector3(0.25f, 0.25f, 0.25f));
        Tween::Scale(t, 1.0f, 0.05f);
    }
    if (GUIChangeAvatar* self = cs) {
        Show(self->goConfirm, false);
        Show(self->goContinue, false);
        // Clears the message of the last visit, which would otherwise still stand next to the
        // untouched tiles.
        SetText(self->tCode, "");
        self->InitAvatars();
    }
}

void GUIChangeAvatar::InitAvatars() {
    // The flag is set before the widgets are tested, so a missing panel or template is not tried
    // again on the next opening.
    if (init) return;
    init = true;
    if (!goAvatar || !goAvatarPanel) return;
    int placed = 0;
    for (int i = 0; i < kAvatars; ++i) {
        const int number = i + 1;
        // Without premium, numbers 5 and 6 are skipped, which leaves four tiles. The skip comes
        // before placed is raised, so it leaves no gap in the row.
        if (number >= kPremiumFrom && Main::prime == 0) continue;
        GameObject* tile = engine::Instantiate(goAvatar.get(), goAvatarPanel->transform());
        if (!tile) continue;
        tile->name = fmt::format("avatar_{}", tile->GetInstanceID());
        // Tiles stand 116 apart starting at -330: the first at -330, the second at -214, the sixth
        // at 250.
        if (auto* rt = tile->GetComponent<engine::RectTransform>())
            rt->anchoredPosition = Vector2(static_cast<float>(placed * 116 - 330), 80);
        ++placed;
        HUDScore::SetAvatar(tile->GetComponentInChildren<engine::RawImage>(true), number);
        const Ref<GUIChangeAvatar> self(this);
        const Ref<GameObject> ref(tile);
        if (auto* b = tile->GetComponent<engine::Button>())
            b->onClick.AddListener([self, ref, number] {
                if (self && ref) self->ChangeAvatar(ref.get(), number);
            });
        // The template is hidden, so its copy has to be switched on.
        tile->SetActive(true);
        Transform* t = tile->transform();
        // Each tile starts flattened to a tenth of its height and unfolds 0.05 s after the one
        // before; number 6 starts after 0.25 s.
        t->SetLocalScale(Vector3(1, 0.1f, 1));
        Tween::DelayedCall(t, static_cast<float>(i) * 0.05f, [rt = Ref<Transform>(t)] {
            if (!rt) return;
            Transform* tr = rt.get();
            Tween::To<float>(
                tr, [tr] { return tr->localScale().y; },
                [tr](const float& y) {
                    Vector3 s = tr->localScale();
                    tr->SetLocalScale(Vector3(s.x, y, s.z));
                },
                1.0f, 0.15f)
                .SetEase(Ease::InCubic);
        });
    }
}

// The number must be stored before GUIHome is called, because UpdatePlayerAvatarDev reads the
// picture back from this same key.
void GUIChangeAvatar::ChangeAvatar(GameObject* go, int avaid) {
    Prefs::SetInt(fmt::format("qvx_avatar_{}", Main::gid), avaid);
    GUIHome::UpdatePlayerAvatarDev();
    if (go) {
        Transform* t = go->transform();
        // Stops a running animation of the tile, then puts back its upright, full-size pose. A
        // second tap in mid-animation would otherwise start from a half-turned or half-scaled
        // tile.
        Tween::Kill(t);
        t->SetLocalRotation(Quaternion::identity());
        t->SetLocalScale(Vector3(1, 1, 1));
        Tween::Scale(t, 1.1f, 0.15f).SetEase(Ease::InCubic).SetLoops(1, LoopType::Yoyo);
        Tween::LocalRotate(t, Vector3(0, 0, -5), 0.15f).SetEase(Ease::InCubic).SetLoops(1, LoopType::Yoyo);
    }
    UpdateResult(0, Lang::GetString("PROFILE_AVATAR_CHANGED"));
}

// Code 0 means success and reveals the continue button; another code only shows its text.
void GUIChangeAvatar::UpdateResult(int code, std::string_view msg) {
    SetText(tCode, msg);
    if (code == 0) Show(goContinue, true);
}

void GUIChangeAvatar::Continue() {
    // The button is hidden as well as the dialog, so it has to be earned again by a new choice.
    Show(goContinue, false);
    SetActive(false);
    if (GUIMain::cs) GUIMain::cs->SelectMenu(0);
}

void GUIChangeAvatar::LangUpdateText() {
    SetText(tNameHeader, Lang::GetString("PROFILE_AVATAR"));
    SetText(tConfirm, Lang::GetString("PROFILE_CONFIRM"));
    SetText(tContinue, Lang::GetString("PROFILE_CONTINUE"));
}
