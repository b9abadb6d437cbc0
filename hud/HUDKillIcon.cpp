// The kill icon of the HUD: the large icon with its burst, then the row of small icons counting the
// kills of the current life. Every step is a timed tween on the fixed widgets under "Canvas/ki";
// a new kill cancels the pending steps of the previous one and starts over.
#include <fmt/format.h>

#include "core/SceneLookup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiTween.h"
#include "hud/HUD.h"

using engine::Ease;
using engine::Image;
using engine::RectTransform;
using engine::Tween;
using engine::UiTween;
using SceneLookup::FindAndHide;
using SceneLookup::FindObject;

namespace {

constexpr float kRowY = -60.0f;
const Color kYellow(1, 235 / 255.0f, 4 / 255.0f, 1);

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

Image* ImageOf(const Ref<GameObject>& go) {
    return go ? go->GetComponent<Image>() : nullptr;
}

// Hiding alone would leave the object's delayed calls pending, and they could still move or fade
// the icon after it is shown again.
void CancelAndHide(const Ref<GameObject>& go) {
    if (!go) return;
    Tween::Kill(go.get());
    go->SetActive(false);
}

}  // namespace

void HUD::FindKillIcon() {
    goKI = FindAndHide("Canvas/ki");
    goKIFrag = FindObject("Canvas/ki/frag");
    if (goKIFrag) {
        rtKIFrag = goKIFrag->GetComponent<RectTransform>();
        riKIFrag = goKIFrag->GetComponent<Image>();
    }
    goKIBack = FindObject("Canvas/ki/back");
    if (goKIBack) rtKIBack = goKIBack->GetComponent<RectTransform>();
    for (int i = 0; i < 6; ++i) {
        goKISmallFrag[i] = FindObject(fmt::format("Canvas/ki/fragsmall{}", i));
        rtKISmallFrag[i] = goKISmallFrag[i] ? goKISmallFrag[i]->GetComponent<RectTransform>() : nullptr;
    }
    tFrag = engine::Texture2D::Load("gui/ki/qvx_killicon_first");
    tFragHeadshot = engine::Texture2D::Load("gui/ki/qvx_killicon_headshot");
}

// Restarts the whole animation for one kill. The large icon has to get its colour before the small
// row is laid out, because the new small icon copies it, and fragcount decides how the row is
// arranged.
void HUD::SetFrag(int hitbox) {
    HUD* h = cs;
    if (!h) return;
    Show(h->goKI, true);
    h->bsetfrag = true;
    h->tsetfrag = Time::time() + 3.0f;
    for (const auto& go : h->goKISmallFrag) CancelAndHide(go);
    Show(h->goKIBack, true);
    Show(h->goKIFrag, true);
    if (h->goKIBack) Tween::Kill(h->goKIBack.get());
    if (h->goKIFrag) Tween::Kill(h->goKIFrag.get());

    if (h->rtKIBack) {
        h->rtKIBack->SetLocalScale(Vector3(0.1f, 0.1f, 0.1f));
        // The last burst faded this image to alpha 0, so it needs its full colour back before it
        // can fade again.
        if (Image* img = ImageOf(h->goKIBack)) img->color = Color::white();
        Tween::Scale(h->rtKIBack.get(), 1.0f, 0.2f).SetEase(Ease::Linear);
        UiTween::Fade(h->goKIBack.get(), 0.0f, 0.35f).SetEase(Ease::Linear);
    }
    if (h->rtKIFrag) {
        RectTransform* rt = h->rtKIFrag.get();
        GameObject* go = h->goKIFrag.get();
        rt->anchoredPosition = Vector2(0, 0);
        rt->SetLocalScale(Vector3(2.25f, 2.25f, 2.25f));
        Tween::Scale(rt, 1.0f, 0.2f).SetEase(Ease::Linear);
        Ref<RectTransform> rref(rt);
        Ref<GameObject> gref(go);
        float hide = h->frag_hidetime;
        // The large icon shrinks from 2.25 to 1 in 0.2 s, stays until frag_showtime, then moves to
        // the height of the row, shrinks to 0.1 and fades, all three side by side. The calls are
        // tied to go, so the next kill can cancel them through it, and they hold Refs that are
        // tested when they run.
        Tween::DelayedCall(go, h->frag_showtime, [rref] {
            if (rref) UiTween::AnchorPosY(rref.get(), kRowY, 0.05f).SetEase(Ease::Linear);
        });
        Tween::DelayedCall(go, h->frag_showtime, [rref] {
            if (rref) Tween::Scale(rref.get(), 0.1f, 0.075f).SetEase(Ease::Linear);
        });
        Tween::DelayedCall(go, h->frag_showtime, [gref, hide] {
            if (gref) UiTween::Fade(gref.get(), 0.0f, hide).SetEase(Ease::Linear);
        });
    }
    if (h->riKIFrag) {
        bool head = hitbox == 3;
        // Setting the whole colour also brings back the alpha that the last fade took away.
        h->riKIFrag->color = head ? kYellow : Color::white();
        h->riKIFrag->sprite = head ? h->tFragHeadshot : h->tFrag;
    }

    int n = h->fragcount;
    h->fragcount = n + 1;
    // Up to the fifth kill the row grows and stays centred, with the icons 32 apart. On the third
    // kill n is 2: the carried icons go from 16 to 32 and from -16 to 0, and the new one grows at
    // -32.
    if (n < 5) {
        for (int i = 0; i < n; ++i) {
            float oldx = 16.0f * static_cast<float>(n - 1) - 32.0f * static_cast<float>(i);
            h->PlaceSmallFrag(i, oldx, oldx + 16.0f, true);
        }
        h->PlaceSmallFrag(n, -16.0f * static_cast<float>(n), 0, false);
        return;
    }
    // The row is full: from the seventh kill on the colours travel one icon along with the slide.
    if (n >= 6)
        for (int i = 0; i < 5; ++i) {
            // Going up from index 0, each icon reads its neighbour before that one is overwritten.
            // This has to come before PlaceSmallFrag gives icon 5 the colour of the new kill.
            Image* to = ImageOf(h->goKISmallFrag[i]);
            Image* from = ImageOf(h->goKISmallFrag[i + 1]);
            if (to && from) to->color = Color(from->color.r, from->color.g, from->color.b, to->color.a);
        }
    // Icon 0 starts at 64, the place of the oldest kill shown, and slides out to 96 while it fades
    // and shrinks. Icons 1 to 4 move up one place from 32, 0, -32 and -64, which frees -64 for
    // icon 5.
    if (const auto& go = h->goKISmallFrag[0]; go && h->rtKISmallFrag[0]) {
        RectTransform* rt = h->rtKISmallFrag[0].get();
        go->SetActive(true);
        rt->anchoredPosition = Vector2(64, kRowY);
        rt->SetLocalScale(Vector3(1, 1, 1));
        if (Image* img = ImageOf(go)) img->color.a = 1;
        Ref<RectTransform> rref(rt);
        Ref<GameObject> gref(go);
        Tween::DelayedCall(go.get(), h->frag_showtime + 0.1f, [rref, gref] {
            if (!rref || !gref) return;
            UiTween::AnchorPosX(rref.get(), 96, 0.1f).SetEase(Ease::Linear);
            UiTween::Fade(gref.get(), 0, 0.1f).SetEase(Ease::Linear);
            Tween::Scale(rref.get(), 0.1f, 0.1f).SetEase(Ease::Linear);
        });
    }
    for (int i = 1; i < 5; ++i) {
        float oldx = 64.0f - 32.0f * static_cast<float>(i);
        h->PlaceSmallFrag(i, oldx, oldx + 32.0f, true);
    }
    h->PlaceSmallFrag(5, -64.0f, 0, false);
}

// A carried icon slides from x to newx; the new icon (carried false) grows at x in the colour of
// the large icon. Both fade out after the row has stayed.
void HUD::PlaceSmallFrag(int index, float x, float newx, bool carried) {
    const auto& go = goKISmallFrag[static_cast<size_t>(index)];
    const auto& rtr = rtKISmallFrag[static_cast<size_t>(index)];
    if (!go || !rtr) return;
    RectTransform* rt = rtr.get();
    go->SetActive(true);
    rt->anchoredPosition = Vector2(x, kRowY);
    Image* img = ImageOf(go);
    if (carried) {
        rt->SetLocalScale(Vector3(1, 1, 1));
        if (img) img->color.a = 1;
    } else {
        rt->SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
        if (img && riKIFrag) img->color = riKIFrag->color;
    }
    Ref<RectTransform> rref(rt);
    Ref<GameObject> gref(go);
    // The extra 0.1 s lets the large icon finish its 0.05 s move and 0.075 s shrink before the row
    // sets off.
    float slide = frag_showtime + 0.1f;
    Tween::DelayedCall(go.get(), slide, [rref, carried, newx] {
        if (!rref) return;
        if (carried)
            UiTween::AnchorPosX(rref.get(), newx, 0.1f).SetEase(Ease::Linear);
        else
            Tween::Scale(rref.get(), 1.0f, 0.1f).SetEase(Ease::Linear);
    });
    float hide = frag_hidetime;
    Tween::DelayedCall(go.get(), slide + frag_small_showtime, [gref, hide] {
        if (gref) UiTween::Fade(gref.get(), 0, hide).SetEase(Ease::Linear);
    });
}

// Sets only the count, so what is on screen stays; the next kill starts a new row with a single
// icon at x 0.
void HUD::ResetFrag() {
    if (HUD* h = cs) h->fragcount = 0;
}

// Hides everything at once but keeps fragcount, so without ResetFrag the next kill continues the
// old row.
void HUD::ClearFrag() {
    HUD* h = cs;
    if (!h) return;
    for (const auto& go : h->goKISmallFrag) CancelAndHide(go);
    CancelAndHide(h->goKIBack);
    CancelAndHide(h->goKIFrag);
    Show(h->goKI, false);
    h->bsetfrag = false;
}

void HUD::UpdateKI() {
    // The flag keeps this to one test while no icon is up, and clearing it means the root is
    // hidden once and not at each call.
    if (!bsetfrag || Time::time() <= tsetfrag) return;
    bsetfrag = false;
    Show(goKI, false);
}
