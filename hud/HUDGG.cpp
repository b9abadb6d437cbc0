/*
 * Builds the gun-game panel once, then redraws it from a stored ladder whenever the level or the
 * frag state changes. Awake copies the panel and keeps references to its children, SetList fills
 * the ladder and its length, and SetLevel reads both to choose icons, progress and sound. SetList
 * therefore has to come before SetLevel: with a length of 0 the slots find no weapon and the
 * progress stays at zero. Animations run as tweens tied to the widgets, so a new state first stops
 * those of the previous one.
 */
#include "hud/HUDGG.h"

#include <fmt/format.h>

#include "core/BaseItemInfo.h"
#include "core/GUIDevWeapon.h"
#include "core/Items.h"
#include "core/Main.h"
#include "core/SceneLookup.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiTween.h"
#include "hud/HUDWeapon.h"
#include "match/Controll.h"

using engine::Ease;
using engine::Image;
using engine::RectTransform;
using engine::Tween;
using engine::UiTween;
using SceneLookup::FindBelow;

HUDGG* HUDGG::cs = nullptr;

namespace {

// The slider at full progress. SetLevel scales the width alone, so level 5 of 20 gives 0.25 * 380
// = 95 units at the same height.
constexpr float kBarWidth = 380, kBarHeight = 26;

Image* ImageOf(const Ref<GameObject>& go) {
    return go ? go->GetComponent<Image>() : nullptr;
}

RectTransform* RectOf(const Ref<GameObject>& go) {
    // The cast gives null for a transform that is not a RectTransform, so callers need one check
    // for both that and a missing object.
    return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
}

void Hide(const Ref<GameObject>& go) {
    if (go) go->SetActive(false);
}

// The weapon fitted into w x h in grey, popping from 1.2 to its size and fading to `alpha`.
void ShowWeapon(const Ref<GameObject>& icon, const GameClass::BaseItemInfo* item, float w, float h,
                float alpha) {
    Image* img = ImageOf(icon);
    RectTransform* rt = RectOf(icon);
    if (!img || !rt) return;
    Tween::Kill(icon.get());
    // A fade still running from an earlier level would keep writing the alpha against the one
    // started below.
    Tween::Kill(img);
    GUIDevWeapon::UpdateItemIcon(img, rt, item, w, h, false, 0);
    rt->SetLocalScale(Vector3(1.2f, 1.2f, 1.2f));
    Tween::Scale(rt, Vector3(1, 1, 1), 0.2f).SetEase(Ease::Linear);
    UiTween::Fade(img, alpha, 0.35f);
}

// The end of the ladder: the star, size x size.
void ShowStar(const Ref<GameObject>& icon, float size, float alpha) {
    Image* img = ImageOf(icon);
    RectTransform* rt = RectOf(icon);
    if (!img || !rt) return;
    Tween::Kill(img);
    // The same widget shows weapons at lower levels, so the rect goes back to the full unit square
    // before the star is drawn.
    img->spriteRect = engine::Rect(0, 0, 1, 1);
    rt->sizeDelta = Vector2(size, size);
    img->sprite = engine::Texture2D::Load("icons/icon_star");
    UiTween::Fade(img, alpha, 0.35f);
}

}  // namespace

void HUDGG::Awake() {
    // Set before the early returns: without a canvas or template the instance still exists, and
    // SetLevel stops at its check of the panel.
    cs = this;
    GameObject* canvas = Main::goCanvas.get();
    if (!canvas) return;
    const auto tmpl = Template::Load("prefabs/hudui/GunGameUI");
    if (!tmpl) return;
    GameObject* panel = engine::Instantiate(*tmpl, canvas->transform());
    if (!panel) return;
    panel->name = fmt::format("gungame_{}", panel->GetInstanceID());
    // The canvas is switched on while the panel is built and gets its own flag back at the end, so
    // a hidden canvas stays hidden. The early returns all come before this change.
    const bool shown = canvas->activeSelf();
    canvas->SetActive(true);
    go = panel;
    goCurr = FindBelow(panel, "Curr");
    goNext = FindBelow(panel, "Next");
    goAfter = FindBelow(panel, "After");
    goProgress = FindBelow(panel, "Progress");
    goSlider = FindBelow(panel, "Progress/Slider");
    goNum = FindBelow(panel, "Progress/Num");
    goFrag = FindBelow(panel, "Frag");
    Hide(go);
    Hide(goFrag);
    Hide(goProgress);
    gg_up = engine::AudioClip::Load("sounds/gg_up");
    gg_frag = engine::AudioClip::Load("sounds/gg_frag");
    canvas->SetActive(shown);
}

void HUDGG::OnDestroy() {
    // A newer instance may already have taken the pointer in its Awake; that one must stay
    // registered.
    if (cs == this) cs = nullptr;
}

void HUDGG::SetList(const std::array<int, kLadder>& w, int c) {
    wpncount = c;
    for (int i = 0; i < kLadder; ++i) {
        const size_t at = static_cast<size_t>(i);
        // The lookup comes first so that an id it finds nothing for is never used as an index into
        // the item table.
        wpn[at] = Items::GetItem(w[at]) ? Items::iteminfo[static_cast<size_t>(w[at])] : nullptr;
        // Just the first weapon goes out here; SetLevel sends the one at level + 1, which keeps
        // the data one step ahead of the player.
        if (i == 0 && wpn[0] && HUDWeapon::cs) HUDWeapon::SendWeaponFullData(wpn[0]->id);
    }
}

// Flags 0 and 2 redraw the icons and the progress bar, while flag 1 leaves the icons in place and
// flashes the next one. Without a panel the call returns before the level is recorded.
void HUDGG::SetLevel(int level, int flag) {
    if (!go) return;
    wpnlevel = level;
    // Levels past the ladder have no weapon.
    auto entry = [this](int l) -> const GameClass::BaseItemInfo* {
        return l >= 0 && l < kLadder ? wpn[static_cast<size_t>(l)].get() : nullptr;
    };

    if (flag == 0 || flag == 2) {
        if (const auto* item = entry(level))
            ShowWeapon(goCurr, item, 140, 70, 0.15f);
        else
            Hide(goCurr);

        // A weapon takes precedence over the star. With 20 weapons and nothing stored past them,
        // level 18 shows the star in the third slot, level 19 shows it here, and level 20 hides
        // both slots.
        if (const auto* item = entry(level + 1)) {
            ShowWeapon(goNext, item, 160, 80, 0.75f);
            if (HUDWeapon::cs) HUDWeapon::SendWeaponFullData(item->id);
        } else if (level + 1 == wpncount) {
            ShowStar(goNext, 80, 0.75f);
        } else {
            Hide(goNext);
        }

        if (const auto* item = entry(level + 2))
            ShowWeapon(goAfter, item, 140, 70, 0.25f);
        else if (level + 2 == wpncount)
            ShowStar(goAfter, 64, 0.25f);
        else
            Hide(goAfter);

        Hide(goFrag);
        const float p = wpncount > 0 ? static_cast<float>(level) / static_cast<float>(wpncount) : 0.0f;
        if (goProgress) {
            GameObject* panel = goProgress.get();
            // The delayed calls below are tied to this object. Left pending from the previous
            // level, the old fade-out could hide the new bar midway.
            Tween::Kill(panel);
            if (RectTransform* bar = RectOf(goSlider)) Tween::Kill(bar);
            // The panel is active from here on but scaled to almost nothing, so it stays out of
            // sight until the first delayed call grows it.
            panel->transform()->SetLocalScale(Vector3(0, 0.01f, 0));
            if (level == wpncount)
                if (RectTransform* rt = RectOf(goProgress)) rt->anchoredPosition = Vector2(0, -32);
            if (auto* num = goNum ? goNum->GetComponent<engine::Text>() : nullptr)
                num->text = fmt::format("{}/{}", level, wpncount);
            panel->SetActive(true);

            // The callbacks hold their own references instead of `this`, because Clear may destroy
            // this component before they run.
            const Ref<GameObject> progress = goProgress, slider = goSlider;
            Tween::DelayedCall(panel, flag == 2 ? 1.0f : 5.0f, [progress, slider, p] {
                if (!progress) return;
                Tween::Scale(progress->transform(), Vector3(1, 1, 1), 0.2f).SetEase(Ease::Linear);
                if (RectTransform* bar = RectOf(slider))
                    UiTween::SizeDelta(bar, Vector2(p * kBarWidth, kBarHeight), 0.5f).SetEase(Ease::Linear);
                UiTween::Fade(progress.get(), 1.0f, 0.2f);
            });
            // A level up shows the bar after 1 s and starts fading it at 3.5 s; a quiet set waits
            // 5 s and fades at 8.5 s.
            Tween::DelayedCall(panel, flag == 2 ? 3.5f : 8.5f, [progress] {
                if (progress) UiTween::Fade(progress.get(), 0.0f, 0.5f);
            });
        }
    } else if (flag == 1) {
        if (RectTransform* rt = RectOf(goNext)) {
            Tween::Kill(rt);
            rt->SetLocalScale(Vector3(1.3f, 1.3f, 1.3f));
            Tween::Scale(rt, Vector3(1, 1, 1), 0.2f).SetEase(Ease::Linear);
        }
        if (Image* img = ImageOf(goNext)) {
            Tween::Kill(img);
            // The flash starts opaque amber and settles on white at 0.75, the alpha the next icon
            // has after a redraw, so its resting look does not change.
            img->color = Color(1, 200 / 255.0f, 0, 1);
            UiTween::Color(img, Color(1, 1, 1, 0.75f), 0.35f);
        }
        if (goFrag) {
            goFrag->SetActive(true);
            Tween::Scale(goFrag->transform(), Vector3(1, 1, 1), 0.35f).SetEase(Ease::Linear);
        }
        Hide(goProgress);
    }

    go->SetActive(true);
    engine::AudioSource* as = Controll::asW.get();
    // The source has to be enabled and active to play. Flag 0 matches neither sound and stays
    // silent.
    if (as && as->enabled() && as->gameObject()->activeInHierarchy()) {
        if (flag == 1 && gg_frag) as->PlayOneShot(gg_frag);
        if (flag == 2 && gg_up) as->PlayOneShot(gg_up);
    }
}

void HUDGG::Clear() {
    // The panel hangs under the canvas, so destroying this component would not remove it. The
    // static pointer is cleared in OnDestroy.
    if (go) Object::Destroy(go.get());
    Object::Destroy(this);
}
