// The money display and the floating money labels of the HUD. A label shows a gain or loss at once
// and applies it to the match money 2.15 s later (or when the buy menu forces it); label objects
// are copies of the hidden template "Canvas/Money/Add", hidden and reused once applied.
#include <algorithm>

#include "core/Main.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiTween.h"
#include "hud/HUD.h"
#include "match/Controll.h"

using engine::Ease;
using engine::RectTransform;
using engine::Tween;
using engine::UiTween;

namespace {

constexpr int kMaxMoney = 16000;
constexpr float kApplyDelay = 2.15f;
const Color kYellow(1, 235 / 255.0f, 4 / 255.0f, 1);
const Color kRed(1, 0, 0, 1);
const Color kGreen(0, 1, 0, 1);
const Color kGrey(0.58f, 0.58f, 0.58f, 1);

engine::RectTransform* RectOf(const GameClass::MoneyUI& m) {
    return dynamic_cast<engine::RectTransform*>(m.rt.get());
}

std::string Unit() {
    return HUD::moneytype == 1 ? " PTS" : "$";
}

}  // namespace

// The kind t is 1 for a gain and 2 for a loss; other values show a plus sign but leave the money
// alone when the label is applied.
void HUD::SetMoney(int t, int value) {
    HUD* h = cs;
    if (!h || !h->goMoneyAdd) return;

    GameClass::MoneyUI* label = nullptr;
    int place = 0;
    if (!h->money.empty()) {
        int top = -1;
        // One pass finds the first idle label and the highest place in use. Lower gaps are not
        // filled: with place 0 free and 1 and 2 active, the new label takes place 3.
        for (auto& m : h->money) {
            if (!m.active && !label) label = &m;
            if (m.active) top = std::max(top, m.pos);
        }
        place = top + 1;
    }
    if (label && label->go) {
        label->go->SetActive(true);
        label->ival = value;
        label->active = true;
    } else {
        GameClass::MoneyUI fresh(value);
        GameObject* damage =
            Main::goCanvasDamage ? Main::goCanvasDamage.get() : GameObject::Find("CanvasDamage", true);
        Transform* parent = damage ? damage->transform() : nullptr;
        GameObject* go = engine::Instantiate(h->goMoneyAdd.get(), parent);
        if (!go) return;
        go->SetActive(true);
        go->name = "addmoney_" + std::to_string(go->GetInstanceID());
        fresh.go = go;
        fresh.rt = go->transform();
        fresh.text = go->GetComponent<engine::Text>();
        if (!fresh.text) fresh.text = go->GetComponentInChildren<engine::Text>();
        h->money.push_back(std::move(fresh));
        // Taken after the insertion, so it points at the stored label and not at the local that
        // was moved from.
        label = &h->money.back();
    }

    if (label->text) label->text->text = (t == 2 ? "-" : "+") + std::to_string(value) + Unit();
    RectTransform* rt = RectOf(*label);
    // Places are 38 apart from -332 on, so place 1 lies at -294 and place 2 at -256.
    if (rt) rt->anchoredPosition = Vector2(-112, static_cast<float>(place * 38 - 332));
    label->t = Time::time() + kApplyDelay;
    label->pos = place;
    label->mt = t;
    if (label->text) {
        label->text->color = t == 2 ? kRed : kYellow;
        UiTween::Color(label->text.get(), kGrey, 2.0f).SetEase(Ease::Linear);
    }
    if (rt) {
        rt->SetLocalScale(Vector3(1.5f, 1.5f, 1.5f));
        Tween::Scale(rt, 1.0f, 0.1f).SetEase(Ease::Linear);
        Ref<RectTransform> rref(rt);
        // At 2.0 s the label moves to -370, one step below place 0, in 0.15 s, which ends just at
        // kApplyDelay.
        Tween::DelayedCall(label->go.get(), 2.0f, [rref] {
            if (rref) UiTween::AnchorPosY(rref.get(), -370, 0.15f).SetEase(Ease::Linear);
        });
    }
    h->updatemoney = true;
}

void HUD::UpdateMoney() {
    if (!updatemoney) return;
    // Cleared first and set again by a label that is still waiting, so calls with nothing pending
    // return at once.
    updatemoney = false;
    float now = Time::time();
    for (auto& m : money) {
        if (!m.active) continue;
        if (now < m.t) {
            updatemoney = true;
            continue;
        }
        // A label applied early still has its delayed move pending; left alive, it would shift the
        // object after its reuse.
        if (m.go) Tween::Kill(m.go.get());
        if (m.rt) Tween::Kill(m.rt.get());
        m.active = false;
        if (m.go) m.go->SetActive(false);
        // Both ends are clamped: 15900 plus 300 gives 16000, and 200 minus 300 gives 0. Labels are
        // applied one by one, so their order counts near the limits.
        if (m.mt == 1)
            Controll::Money = std::min(Controll::Money + m.ival, kMaxMoney);
        else if (m.mt == 2)
            Controll::Money = std::max(Controll::Money - m.ival, 0);
        FinallyUpdateMoney(0);
    }
}

void HUD::ForceUpdateMoney() {
    HUD* h = cs;
    if (!h) return;
    // An end time of 0 has passed by any clock reading, so UpdateMoney applies each active label
    // within this call.
    for (auto& m : h->money)
        if (m.active) m.t = 0;
    h->UpdateMoney();
}

void HUD::FinallyUpdateMoney(int t) {
    HUD* h = cs;
    if (!h || !h->tMoney) return;
    engine::Text* text = h->tMoney.get();
    text->text = std::to_string(Controll::Money) + Unit();
    // A flash still fading would fight the new one for the colour.
    Tween::Kill(text);
    // A t of 1 flashes green and takes 2 s to settle on grey; other values flash white for 0.5 s.
    text->color = t == 1 ? kGreen : Color::white();
    UiTween::Color(text, kGrey, t == 1 ? 2.0f : 0.5f).SetEase(Ease::Linear);
}
