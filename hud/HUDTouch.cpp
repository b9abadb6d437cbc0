// The HUD's interactive pieces: the weapon wheel that the weapon key opens, the chat key's mode
// selector, and the keyboard chat field. The touch controls and the keyboard drive them; the wheel's
// angle is a bearing with y up (0 left, 90 up, 180 right, 270 down).
#include <cmath>
#include <utility>

#include "combat/Shooter.h"
#include "core/Main.h"
#include "engine/input/Input.h"
#include "engine/ui/Ease.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiTween.h"
#include "hud/HUD.h"
#include "hud/HUDInv.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"

using engine::Ease;
using engine::Input;
using engine::KeyCode;
using engine::Tween;

namespace {

constexpr float kWheelOpenDelay = 0.25f;
constexpr float k120 = 120.0f / 255.0f;
const Color kChatLit(k120, 1, k120, k120);
const Color kChatDim(1, 1, 1, k120);

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

// --- weapon wheel --------------------------------------------------------------------------------

void HUD::OnWeaponSelectInit() {
    if (HUD* h = cs) h->select_slot = -1;
}

void HUD::UpdateWeaponSelect() {
    if (ControllTouch::inWeaponKey && Time::time() > ControllTouch::inWeaponKeyTime + kWheelOpenDelay &&
        !ControllTouch::inWeaponSelect)
        OnWeaponSelectStart();
}

void HUD::OnWeaponSelectStart() {
    HUD* h = cs;
    if (!h) return;
    ControllTouch::inWeaponSelect = true;
    Show(h->goWeaponSelect, true);
    Show(h->goWeaponDrop, true);
    if (GameObject* wheel = h->goWeaponSelect.get()) {
        wheel->transform()->SetLocalScale(Vector3(0.25f, 0.25f, 0.25f));
        Tween::Scale(wheel->transform(), 1.0f, 0.2f).SetEase(Ease::OutCubic);
    }
}

void HUD::OnWeaponSelectUpdate(float angle) {
    HUD* h = cs;
    if (!h || !std::isfinite(angle)) return;
    // The nearest of the four places; the pointer's art points at the place under rotation a + 135.
    int a = static_cast<int>(std::floor((angle + 45.0f) / 90.0f)) * 90 % 360;
    if (a < 0) a += 360;
    if (h->rWeaponSelect) h->rWeaponSelect->SetLocalEulerAngles(Vector3(0, 0, static_cast<float>(a + 135)));
    switch (a) {
        case 0:
            h->select_slot = 2;
            break;
        case 90:
            h->select_slot = 0;
            break;
        case 180:
            h->select_slot = 1;
            break;
        default:
            h->select_slot = 3;
            break;
    }
}

void HUD::UpdateDropButton(bool b) {
    HUD* h = cs;
    if (h && h->imgWeaponDrop) h->imgWeaponDrop->color = b ? h->dropcolor_hover : h->dropcolor_default;
}

void HUD::OnWeaponSelectEnd(bool select) {
    HUD* h = cs;
    if (!h) return;
    ControllTouch::inWeaponSelect = false;
    Show(h->goWeaponSelect, false);
    Show(h->goWeaponDrop, false);
    if (!select) return;
    Shooter* sh = Shooter::cs;
    // The voxel kind's slot-4 item is put down before another weapon is taken.
    if (Controll::voxelplayer && sh && sh->HeldSlot() == 4 && HUDInv::wpn[4])
        ControllTouch::DropCurrentWeapon();
    if (h->select_slot >= 0 && Shooter::cs) Shooter::cs->SelectWeapon(h->select_slot, false, false);
}

// --- chat mode selector --------------------------------------------------------------------------

void HUD::OnChatSelectStart() {
    HUD* h = cs;
    if (!h || !h->goChatSelect) return;
    h->goChatSelect->SetActive(true);
    if (engine::RectTransform* rt = h->rtChatSelect.get()) {
        rt->anchoredPosition = h->chat_selector;
        engine::UiTween::AnchorPosY(rt, 60.0f, 0.3f).SetEase(Ease::OutExpo);
    }
}

void HUD::OnChatSelectEnd() {
    HUD* h = cs;
    if (!h || !h->goChatSelect) return;
    h->goChatSelect->SetActive(false);
    if (engine::RectTransform* rt = h->rtChatSelect.get()) {
        Tween::Kill(rt);
        rt->anchoredPosition = h->chat_selector;
    }
}

void HUD::OnChatChanged() {
    HUD* h = cs;
    if (!h) return;
    h->team_chat = 1 - h->team_chat;
    const bool team = h->team_chat == 1;
    if (h->textChat) h->textChat->text = team ? "TEAM" : "ALL";
    if (h->textChatSel) h->textChatSel->text = team ? "ALL" : "TEAM";
    if (h->imgChat) h->imgChat->color = team ? kChatLit : kChatDim;
    if (h->imgChatSel) h->imgChatSel->color = team ? kChatDim : kChatLit;
}

int HUD::GetChatTeam() {
    return cs ? cs->team_chat : 0;
}

// --- keyboard chat field -------------------------------------------------------------------------

void HUD::CreateChat(bool val, int) {
    if (val) {
        if (!goChat && Main::goCanvas) {
            if (auto t = Template::Load("prefabs/ui/ChatField")) {
                GameObject* go = engine::Instantiate(*t, Main::goCanvas->transform());
                go->name = "chatinput_" + std::to_string(go->GetInstanceID());
                if (auto* rt = go->GetComponent<engine::RectTransform>())
                    rt->anchoredPosition = Vector2(0, -274);
                goChat = go;
            }
        }
        if (!goChat) return;
        goChat->SetActive(true);
        if (auto* back = goChat->GetComponent<engine::Image>())
            back->color = team_chat == 1 ? Color(0, 0.5f, 0, 200 / 255.0f) : Color(0, 0, 0, 200 / 255.0f);
        if (Main::goEventSystem) Main::goEventSystem->SetActive(true);
        auto* field = goChat->GetComponent<engine::InputField>();
        if (field) {
            StartCoroutine(ActivateInputField(Ref<engine::InputField>(field)), "ActivateInputField");
            field->SetText("");
        }
        ChatActive = true;
        return;
    }
    if (Main::goEventSystem) Main::goEventSystem->SetActive(false);
    if (goChat) {
        goChat->SetActive(false);
        if (auto* field = goChat->GetComponent<engine::InputField>(); field && !field->text.empty()) {
            ControllTouch::SendChatMsg(field->text);
            field->SetText("");
        }
    }
    ChatActive = false;
}

Routine HUD::ActivateInputField(Ref<engine::InputField> field) {
    co_await WaitEndOfFrame();
    if (field) field->ActivateInputField();
}

void HUD::UpdateChatPC() {
    // Keys typed into another field (a panel of the layout editor over the match, say) are that
    // field's: they open no chat. The field lets go of the keyboard as Return goes down, so the
    // press counts as the field's when it held the keyboard this frame or the one before.
    const int frame = Time::frameCount();
    if (engine::EventSystem* es = engine::EventSystem::current()) {
        GameObject* sel = es->currentSelectedGameObject();
        if (sel && sel != goChat.get() && sel->GetComponent<engine::InputField>()) otherFieldFrame = frame;
    }
    const bool otherField = frame - otherFieldFrame <= 1;
    if (Input::GetKeyDown(KeyCode::Return)) returnForField = otherField;
    if (Input::GetKeyUp(KeyCode::Return) && std::exchange(returnForField, false)) return;
    if (otherField) return;
    if (Input::GetKeyUp(KeyCode::Return)) {
        if (goChat && goChat->activeSelf()) {
            CreateChat(false, team_chat);
        } else {
            team_chat = 0;
            CreateChat(true, 0);
        }
    }
    if (Input::GetKeyUp(KeyCode::T) && !(goChat && goChat->activeSelf())) {
        team_chat = 1;
        CreateChat(true, 1);
    }
}
