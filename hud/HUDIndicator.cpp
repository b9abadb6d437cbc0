// Creation, the per-frame pass and the single-widget notices of the indicator layer: the damage
// arrows, the timer ring, the dealt-damage counter, the centre message, the defuse bar and the debug
// line. The kill feed and the chat lines are in HUDKillFeed.cpp.
#include "hud/HUDIndicator.h"

#include <algorithm>
#include <cmath>

#include "combat/Misc.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "core/SceneLookup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiTween.h"
#include "hud/HUDBadge.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "net/DemoRec.h"

using engine::Ease;
using engine::Image;
using engine::LoopType;
using engine::RectTransform;
using engine::Text;
using engine::Tween;
using engine::UiTween;
using SceneLookup::FindAndHide;
using SceneLookup::FindComponent;
using SceneLookup::FindObject;

static engine::ComponentType<HUDIndicator> kHUDIndicatorType("HUDIndicator");

HUDIndicator* HUDIndicator::cs = nullptr;

namespace {

// DrawInd's opening pop tests for more than 2.4 s left, that is, the first 0.1 s of this time. The
// two numbers have to change together.
constexpr float kArrowTime = 2.5f;
// Serves both as the length of the countdown and as the divisor of the bar's fill, which keeps the
// fill between 1 and 0.
constexpr float kDefuseTime = 5.0f;

void SetShown(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Alphas above 1 hold the counter at full strength for a while; the widget draws them clamped.
Color Drawn(Color c) {
    c.a = std::clamp(c.a, 0.0f, 1.0f);
    return c;
}

// Positions are kept as Vector3, but a canvas widget is placed by x and y alone, so z is dropped.
void Place(const Ref<RectTransform>& rt, const Vector3& p) {
    if (rt) rt->anchoredPosition = Vector2(p.x, p.y);
}

}  // namespace

// The row counters restart together with the pointer, so the order of kills and chat lines begins
// from zero again. The old instance is not destroyed here.
void HUDIndicator::ResetStatic() {
    cs = nullptr;
    DeathMsg::uidcount = 0;
    ChatMsg::uidcount = 0;
    HUDCrosshair::ResetStatic();
}

// --- creation ------------------------------------------------------------------------------------

void HUDIndicator::Awake() {
    cs = this;
    // The original stays hidden as a template; Set copies it and shows the copies.
    pgoIndicator = FindAndHide("CanvasDamage/Indicator");
    goShieldBack = FindAndHide("CanvasDamage/Protect_back");
    if (goShieldBack) {
        imgShieldBack = goShieldBack->GetComponent<Image>();
        rtBack = goShieldBack->GetComponent<RectTransform>();
    }
    goShieldIcon = FindAndHide("CanvasDamage/Protect_icon");
    goBuytimeIcon = FindAndHide("CanvasDamage/Buytime_icon");
    if (goBuytimeIcon) rtBuyIcon = goBuytimeIcon->GetComponent<RectTransform>();
    pgoDeathMsg = FindAndHide("CanvasDamage/DeathMsg");
    pgoChatMsg = FindAndHide("CanvasDamage/ChatMsg");
    goChatZone = FindObject("CanvasDamage/ChatZone");
    if (goChatZone) {
        trChatZone = goChatZone->transform();
        rtChatZone = goChatZone->GetComponent<RectTransform>();
    }
    goDmgCount = FindAndHide("CanvasDamage/DmgCount");
    if (goDmgCount) {
        dmgCount0 = goDmgCount->GetComponent<Text>();
        trDmg = goDmgCount->transform();
    }
    dmgCount1 = FindComponent<Text>("CanvasDamage/DmgCount/Num");
    dmgIcon = FindComponent<Image>("CanvasDamage/DmgCount/Icon");
    goFragMessage = FindAndHide("CanvasDamage/FragMsg");
    if (goFragMessage) rtFragMessage = goFragMessage->GetComponent<RectTransform>();
    txtFragMessage = FindComponent<Text>("CanvasDamage/FragMsg/Text");
    goDefuse = FindAndHide("CanvasDamage/Defuse");
    if (goDefuse) rtDefuse = goDefuse->GetComponent<RectTransform>();
    // Bar and icon are found without being hidden, since they sit under the defuse object and
    // appear and vanish with it.
    goDefuseBar = FindObject("CanvasDamage/Defuse/Bar");
    if (goDefuseBar) imgDefuseBar = goDefuseBar->GetComponent<Image>();
    goDefuseIcon = FindObject("CanvasDamage/Defuse/Icon");
    if (goDefuseIcon) rtDefuseIcon = goDefuseIcon->GetComponent<RectTransform>();
    goNetError = FindAndHide("CanvasDamage/Error");
}

void HUDIndicator::OnDestroy() {
    // If another instance has registered itself since, its pointer is left alone.
    if (cs == this) cs = nullptr;
}

// --- per frame -----------------------------------------------------------------------------------

void HUDIndicator::Update() {
    UpdateInd();
    UpdateShield();
    UpdateDeathMsg();
    UpdateChatMsg();
    UpdateDmgCount();
    UpdateFragMsg();
    UpdateDefuse();
}

void HUDIndicator::UpdateInd() {
    if (!dishow) return;
    // Lowered before the loop, and raised again by DrawInd for an arrow that is still live. The
    // pass thus switches itself off in the frame the last arrow expires, until Set wakes it.
    dishow = false;
    for (int i = 0; i < kArrows; ++i) DrawInd(i);
}

// --- damage arrows -------------------------------------------------------------------------------

void HUDIndicator::Set(int id, Vector3 p) {
    // Each slot has one arrow. A second hit from the same attacker restarts its time and moves its
    // target point instead of adding another copy.
    HUDIndicator* h = cs;
    // Only the ten player slots have an arrow.
    if (!h || id < 0 || id >= kArrows) return;
    auto& d = h->di[static_cast<size_t>(id)];
    if (!d) {
        if (!h->pgoIndicator) return;
        GameObject* damage = Main::goCanvasDamage ? Main::goCanvasDamage.get() : FindObject("CanvasDamage");
        GameObject* go = engine::Instantiate(h->pgoIndicator.get(), damage ? damage->transform() : nullptr);
        if (!go) return;
        go->name = "indicator_" + std::to_string(id);
        // The slot is filled once the copy exists, so a failed copy leaves it empty and the next
        // hit tries again.
        d = std::make_unique<DamageIndicator>();
        d->go = go;
        d->tr = go->transform();
    }
    d->time = Time::time() + kArrowTime;
    d->pos = p;
    d->show = true;
    SetShown(d->go, true);
    h->dishow = true;
}

float HUDIndicator::AngleSigned(Vector3 v1, Vector3 v2, Vector3 n) {
    // The cross product along n grows with the sine and the dot product with the cosine, both
    // scaled by the same lengths, so atan2 needs no normalised inputs. The result lies between
    // -180 and 180; the factor turns radians into degrees.
    return std::atan2(Vector3::Dot(n, Vector3::Cross(v1, v2)), Vector3::Dot(v1, v2)) * 57.29578f;
}

void HUDIndicator::DrawInd(int i) {
    DamageIndicator* d = di[static_cast<size_t>(i)].get();
    if (!d || !d->show) return;
    float now = Time::time();
    if (now > d->time) {
        d->show = false;
        SetShown(d->go, false);
        return;
    }
    // Without a camera the arrow stays as it is until the next hit starts the pass again.
    if (!Controll::trCamera || !d->tr) return;
    float r = d->time - now;
    // The arrow pops in at double size and shrinks to normal within 0.1 s: 2.5 s left gives 2,
    // 2.45 s gives 1.5, and from 2.4 s down it stays 1.
    float s = r > 2.4f ? 1 + (r - 2.4f) * 10 : 1.0f;
    vscale = Vector3(s, s, s);
    d->tr->SetLocalScale(vscale);
    Vector3 f = Controll::trCamera->forward();
    Vector3 dir = d->pos - Controll::GetPlayerPos();
    // The axis points down so that the sign fits rotation on the canvas. Facing (0, 0, 1) with the
    // attacker towards (1, 0, 0) gives -90, a clockwise quarter turn to the right. It is worked
    // out anew each frame, so the arrow follows the player's turning while the hit point stays
    // fixed.
    float a = AngleSigned(f, dir, Vector3(0, -1, 0));
    d->tr->SetLocalEulerAngles(Vector3(0, 0, a));
    dishow = true;
}

// --- timer ring ----------------------------------------------------------------------------------

void HUDIndicator::SetTimerRing(float sec, const Ref<GameObject>& icon) {
    // Protection and buy time share one ring and one clock, so a later call replaces the remaining
    // time of an earlier one.
    if (sec != 0) {
        tSec = sec;
        tSecEnd = Time::time() + sec;
        shieldshow = true;
        SetShown(goShieldBack, true);
        SetShown(icon, true);
        if (imgShieldBack) imgShieldBack->fillAmount = 1;
        return;
    }
    // Both icons are hidden because the ring does not record which of them it was started with.
    SetShown(goShieldBack, false);
    SetShown(goShieldIcon, false);
    SetShown(goBuytimeIcon, false);
    shieldshow = false;
}

void HUDIndicator::SetShield(float sec) {
    if (HUDIndicator* h = cs) h->SetTimerRing(sec, h->goShieldIcon);
}

void HUDIndicator::SetBuytime(float sec) {
    if (HUDIndicator* h = cs) h->SetTimerRing(sec, h->goBuytimeIcon);
}

void HUDIndicator::BuytimeIconTop(bool val) {
    HUDIndicator* h = cs;
    if (!h) return;
    const Vector3& p = val ? h->postop : h->posbottom;
    Place(h->rtBack, p);
    Place(h->rtBuyIcon, p);
}

void HUDIndicator::UpdateShield() {
    if (!shieldshow) return;
    float now = Time::time();
    if (now > tSecEnd) {
        SetShown(goShieldBack, false);
        SetShown(goShieldIcon, false);
        SetShown(goBuytimeIcon, false);
        shieldshow = false;
        return;
    }
    // The divisor is not zero here, since the ring is marked as shown only for a non-zero
    // duration. A 5 s ring with 2 s left is filled to 0.4.
    if (imgShieldBack) imgShieldBack->fillAmount = (tSecEnd - now) / tSec;
}

// --- dealt-damage counter ------------------------------------------------------------------------

void HUDIndicator::SetDmgCount(int dmg, bool hs, bool kill) {
    HUDIndicator* h = cs;
    // During demo playback the counter is left untouched.
    if (!h || DemoRec::isDemo()) return;
    std::string n = std::to_string(dmg);
    if (h->dmgCount0) h->dmgCount0->text = n;
    if (h->dmgCount1) h->dmgCount1->text = n;
    h->tDmgCount = Time::time() + 2.0f;
    h->dmgcountshow = true;
    // All alphas fall by 1 per second, so 1.5 stays opaque for half a second, fades over the next
    // second and is gone before the widget is hidden at 2 s. The root text is black and the number
    // on its child carries the colour.
    h->cdmg0 = Color(0, 0, 0, 1.5f);
    h->cdmg1 = hs ? Color(1, 235 / 255.0f, 4 / 255.0f, 1.5f) : Color(1, 1, 1, 1.5f);
    // Without a kill the icon starts at alpha 0, so it stays invisible without being switched off.
    h->cdmg2 = Color(1, 1, 1, kill ? 1.5f : 0.0f);
    if (h->dmgCount0) h->dmgCount0->color = Drawn(h->cdmg0);
    if (h->dmgCount1) h->dmgCount1->color = Drawn(h->cdmg1);
    if (h->dmgIcon) h->dmgIcon->color = Drawn(h->cdmg2);
    // The drift is accumulated in vDmg and copied to the widget, so both go back to the start.
    // Otherwise quick successive hits would begin wherever the last number had climbed to.
    h->vDmg = Vector3(80, 60, h->vDmg.z);
    if (auto* rt = dynamic_cast<RectTransform*>(h->trDmg.get())) rt->anchoredPosition = Vector2(80, 60);
    SetShown(h->goDmgCount, true);
}

void HUDIndicator::UpdateDmgCount() {
    if (!dmgcountshow) return;
    if (Time::time() > tDmgCount) {
        SetShown(goDmgCount, false);
        dmgcountshow = false;
        return;
    }
    float dt = Time::smoothDeltaTime();
    // Twenty units per second: over the 1.5 s of fading the number rises from 60 to about 90.
    vDmg.y += 20 * dt;
    // The black text starts at 1.5 on every hit, so its alpha tells when the whole fade is over.
    // The icon's may go below zero earlier, which Drawn clamps.
    if (cdmg0.a < 0) return;
    cdmg0.a -= dt;
    cdmg1.a -= dt;
    cdmg2.a -= dt;
    if (dmgCount0) dmgCount0->color = Drawn(cdmg0);
    if (dmgCount1) dmgCount1->color = Drawn(cdmg1);
    if (dmgIcon) dmgIcon->color = Drawn(cdmg2);
    if (auto* rt = dynamic_cast<RectTransform*>(trDmg.get())) rt->anchoredPosition = Vector2(vDmg.x, vDmg.y);
}

// --- centre message ------------------------------------------------------------------------------

void HUDIndicator::SetFragMsg(int id, int vid, int) {
    HUDIndicator* h = cs;
    // The message belongs to the killer, so kills by other slots are ignored.
    if (!h || DemoRec::isDemo() || id != Controll::localid) return;
    const GameClass::PlayerData* p = PLH::Get(vid);
    if (!p) return;
    // The name goes through EscapeRich because the line around it is itself rich-text markup.
    h->ShowFragMsg(
        Lang::GetString("GAME_KILL") + " <color=orange>" + PLH::EscapeRich(p->playername) + "</color>", 2.0f,
        0.2f);
}

void HUDIndicator::SetFragMsgInfo(const std::string& t) {
    if (HUDIndicator* h = cs) h->ShowFragMsg(t, 1.5f, 0.15f);
}

// Shared by both kinds of message. A new one replaces the text on screen and restarts the 2.5 s; a
// kill shrinks from double size, an info text from 1.5.
void HUDIndicator::ShowFragMsg(const std::string& t, float scale, float tween) {
    if (txtFragMessage) txtFragMessage->text = t;
    bFragMsg = true;
    tFragMsg = Time::time() + 2.5f;
    SetShown(goFragMessage, true);
    // Text and timer are already set, so without a RectTransform the message still appears, just
    // unanimated and where it is.
    if (!rtFragMessage) return;
    // A shrink still running from the previous message would fight over the scale.
    Tween::Kill(rtFragMessage.get());
    rtFragMessage->SetLocalScale(Vector3(scale, scale, 1));
    Tween::Scale(rtFragMessage.get(), Vector3(1, 1, 1), tween).SetEase(Ease::InOutQuart);
    // The killed-by card sits where the message would; the message moves up over it.
    Place(rtFragMessage, HUDBadge::IsShown() ? frag_offset : frag_default);
}

void HUDIndicator::UpdateFragMsg() {
    if (!bFragMsg || Time::time() <= tFragMsg) return;
    SetShown(goFragMessage, false);
    bFragMsg = false;
}

// --- defuse bar ----------------------------------------------------------------------------------

void HUDIndicator::SetDefuse(int state) {
    HUDIndicator* h = cs;
    if (!h) return;
    float now = Time::time();
    // Covers the three tween targets of the bar: the object for fades and the delayed call, its
    // rect for scale and position, and the icon for its flip.
    auto cancel = [h] {
        if (h->goDefuse) Tween::Kill(h->goDefuse.get());
        if (h->rtDefuse) Tween::Kill(h->rtDefuse.get());
        if (h->rtDefuseIcon) Tween::Kill(h->rtDefuseIcon.get());
    };
    switch (state) {
        case 0:
            SetShown(h->goDefuse, true);
            if (h->imgDefuseBar) h->imgDefuseBar->fillAmount = 1;
            h->tDefuseStart = now;
            h->tDefuseEnd = now + kDefuseTime;
            // Puts UpdateDefuse back to draining the bar and drops a hide still pending from the
            // last defuse.
            h->bDefuseHide = false;
            if (h->rtDefuse) h->rtDefuse->SetLocalScale(Vector3(0.25f, 0.25f, 0.25f));
            if (h->rtDefuseIcon) h->rtDefuseIcon->SetLocalScale(Vector3(1, 1, 1));
            // A fade-out left from an earlier defuse, or one still waiting in its delayed call,
            // would otherwise make the new bar disappear.
            cancel();
            if (h->goDefuse) UiTween::Fade(h->goDefuse.get(), 1.0f, 0.025f);
            if (h->rtDefuse) Tween::Scale(h->rtDefuse.get(), 1.0f, 0.2f).SetEase(Ease::InOutQuart);
            Misc::PlayDefuseStart();
            break;
        case 2:
            h->bDefuseHide = true;
            // The fade below takes 0.35 s, so the object is switched off only after it has gone
            // transparent.
            h->tDefuseHide = now + 0.5f;
            if (h->rtDefuse) h->rtDefuse->anchoredPosition = Vector2(-5, -120);
            cancel();
            // A short shake: from -5 to 5 and back, 0.05 s each way. The even number of yoyo loops
            // ends it where it began.
            if (h->rtDefuse)
                UiTween::AnchorPosX(h->rtDefuse.get(), 5, 0.05f)
                    .SetEase(Ease::Linear)
                    .SetLoops(2, LoopType::Yoyo);
            if (h->goDefuse) UiTween::Fade(h->goDefuse.get(), 0.0f, 0.35f);
            Misc::PlayDefuseEnd();
            break;
        case 3: {
            h->bDefuseHide = true;
            // Leaves room for the whole ending: the fade starts at 0.8 s, takes 0.1 s and is done
            // before the object is switched off at 1 s.
            h->tDefuseHide = now + 1.0f;
            if (h->rtDefuseIcon) {
                h->rtDefuseIcon->SetLocalScale(Vector3(1, 1, 1));
                // Scaling x to -1 mirrors the icon, which looks like a flip. Four loops of 0.075 s
                // take 0.3 s and, being even in number, finish unmirrored.
                Tween::Scale(h->rtDefuseIcon.get(), Vector3(-1, 1, 1), 0.075f)
                    .SetEase(Ease::Linear)
                    .SetLoops(4, LoopType::Yoyo);
            }
            if (h->rtDefuse) Tween::Scale(h->rtDefuse.get(), 1.25f, 0.2f).SetEase(Ease::InOutQuart);
            if (h->goDefuse) {
                // The callback keeps its own reference and checks it, since the bar may be gone by
                // the time it runs.
                Ref<GameObject> bar = h->goDefuse;
                Tween::DelayedCall(h->goDefuse.get(), 0.8f, [bar] {
                    if (bar) UiTween::Fade(bar.get(), 0.0f, 0.1f);
                });
            }
            Misc::PlayDefuseEnd();
            break;
        }
        case 4:
            h->bDefuseHide = true;
            // Zero means no hide is pending, as the object is switched off right here. The raised
            // flag keeps UpdateDefuse from working on the bar.
            h->tDefuseHide = 0;
            SetShown(h->goDefuse, false);
            break;
        default:
            break;
    }
}

void HUDIndicator::UpdateDefuse() {
    float now = Time::time();
    // The bar drains until a state ends the defuse; with 2 s left the fill is 0.4. Reaching zero
    // does not hide it, as that is left to SetDefuse.
    if (!bDefuseHide) {
        if (imgDefuseBar)
            imgDefuseBar->fillAmount = now < tDefuseEnd ? (tDefuseEnd - now) / kDefuseTime : 0.0f;
        return;
    }
    if (tDefuseHide != 0 && now > tDefuseHide) {
        // Reset so that the hide runs once and not in every later frame.
        tDefuseHide = 0;
        SetShown(goDefuse, false);
    }
}

// --- clearing and the debug line -----------------------------------------------------------------

void HUDIndicator::Clear() {
    HUDIndicator* h = cs;
    if (!h) return;
    for (auto& d : h->di) {
        // Slots stay empty until their first use.
        if (!d) continue;
        SetShown(d->go, false);
        d->time = 0;
        d->show = false;
    }
    h->dishow = false;
    for (auto& m : h->dm)
        if (m) m->time = 0;
    for (auto& c : h->cm)
        if (c) c->time = 0;
    // The rows were just given an expiry of 0; running both passes now applies that without
    // waiting for the next frame. The timer ring's countdown, damage counter, centre message and
    // defuse bar are not touched.
    h->UpdateDeathMsg();
    h->UpdateChatMsg();
    BuytimeIconTop(false);
}

void HUDIndicator::SetDebugWeapon(const std::string& msg) {
    HUDIndicator* h = cs;
    if (!h) return;
    // The line is created on the first call that finds both template and canvas; until then each
    // call tries again, and afterwards only the text changes.
    if (!h->goDebugWeapon) {
        auto t = Template::Load("prefabs/ui/debugweapon");
        GameObject* damage = Main::goCanvasDamage ? Main::goCanvasDamage.get() : FindObject("CanvasDamage");
        if (!t || !damage) return;
        GameObject* go = engine::Instantiate(*t, damage->transform());
        if (!go) return;
        h->goDebugWeapon = go;
        if (auto* rt = go->GetComponent<RectTransform>()) rt->anchoredPosition = Vector2(-172, 100);
        h->tDebugWeapon = go->GetComponent<Text>();
        // The text may sit on the copy itself or below it; the argument includes inactive children
        // in the search.
        if (!h->tDebugWeapon) h->tDebugWeapon = go->GetComponentInChildren<Text>(true);
    }
    if (h->tDebugWeapon) h->tDebugWeapon->text = msg;
}
