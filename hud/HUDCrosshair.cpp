/*
 * Drives the crosshair arms and four kinds of hit marker from static state that other code sets
 * and `Update` plays out. A call such as `Hitmark` or `Attack` changes values and returns; the
 * per-frame methods then move, fade or hide the widgets. Each marker pairs a running flag with an
 * end time, and its remaining time alone determines how it looks. `Start` must have found the
 * widgets before anything is visible, but the calls tolerate empty handles. The arms combine a
 * rest place from `SetCrosshairOffset` with a spread that `UpdateCrosshair` steps towards its
 * target.
 */
#include "hud/HUDCrosshair.h"

#include <algorithm>

#include "combat/Misc.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "core/SceneLookup.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "hud/HudHooks.h"
#include "match/Controll.h"
#include "match/VoxelControll.h"

using engine::Image;
using engine::RawImage;
using engine::RectTransform;

static engine::ComponentType<HUDCrosshair> kHUDCrosshairType("HUDCrosshair");

HUDCrosshair* HUDCrosshair::cs = nullptr;
int HUDCrosshair::crosshair_type = 0;
int HUDCrosshair::crosshair_static = 0;
int HUDCrosshair::crosshair_line_height = 4;
int HUDCrosshair::crosshair_line_width = 20;
int HUDCrosshair::crosshair_line_offset = 20;
int HUDCrosshair::crosshair_line_outline = 0;
int HUDCrosshair::crosshair_color_int = 0;
Color HUDCrosshair::crosshair_color{1, 1, 1, 1};
int HUDCrosshair::crosshair_color_alpha = 100;
std::array<Vector3, 4> HUDCrosshair::crosshair_pos;
int HUDCrosshair::crosshair_offset = 0;
int HUDCrosshair::crosshair_currOffset = 0;
float HUDCrosshair::tUpdate = 0;
bool HUDCrosshair::bCrosshairRotate = false;
bool HUDCrosshair::inRotate = false;
Vector3 HUDCrosshair::vCrosshairAngle;
Ref<RectTransform> HUDCrosshair::hitmark;
Ref<Image> HUDCrosshair::hitmark_image;
Color HUDCrosshair::color_hitmark{1, 1, 1, 0};
bool HUDCrosshair::bMark = false;
float HUDCrosshair::tMark = 0;
Ref<Image> HUDCrosshair::imgShield;
Color HUDCrosshair::colorShield{1, 1, 1, 1};
bool HUDCrosshair::bShield = false;
float HUDCrosshair::tShield = 0;
std::array<Ref<GameObject>, HUDCrosshair::kPellets> HUDCrosshair::goHitmarkS;
std::array<Ref<RectTransform>, HUDCrosshair::kPellets> HUDCrosshair::trHitmarkS;
std::array<Ref<Image>, HUDCrosshair::kPellets> HUDCrosshair::imgHitmarkS;
Color HUDCrosshair::color_hitmarkS{1, 0.25f, 0, 1};
bool HUDCrosshair::bMarkS = false;
float HUDCrosshair::tMarkS = 0;
Ref<RawImage> HUDCrosshair::imgMarkObj;
Color HUDCrosshair::colorMarkObj{1, 200 / 255.0f, 0, 1};
bool HUDCrosshair::bMarkObj = false;
float HUDCrosshair::tMarkObj = 0;

namespace {

// Directions of the arms Up, Right, Down, Left.
constexpr std::array<Vector2, 4> kArmDir = {Vector2(0, 1), Vector2(1, 0), Vector2(0, -1), Vector2(-1, 0)};
// The first four names must stay in the order of `kArmDir`, since one index selects the widget,
// its direction and its rest place. The dot comes last and has no direction.
constexpr std::array<const char*, 5> kParts = {"Crosshair_Up", "Crosshair_Right", "Crosshair_Down",
                                               "Crosshair_Left", "Crosshair_Center"};

void SetShown(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// A template because the markers use both `Image` and `RawImage`, which share only the `color`
// member needed here.
template <typename G>
void Apply(const Ref<G>& g, const Color& c) {
    if (g) g->color = c;
}

// The screen pixel (lower left origin) of a point as a UI object's place under its root canvas.
void PlaceAtScreenPoint(RectTransform* rt, const Vector3& screen) {
    // Canvas units are pixels divided by the root's scale: with a factor of 2, pixel 960 becomes
    // 480. The lower limit keeps a zero factor from causing a division by zero, and without a
    // canvas the pixels are used unchanged.
    float scale = 1.0f;
    if (auto* canvas = rt->gameObject()->GetComponentInParent<engine::Canvas>())
        if (engine::Canvas* root = canvas->rootCanvas()) scale = std::max(root->scaleFactor, 1e-4f);
    // Both anchors go to the lower left corner so that the position counts from the same origin as
    // the screen point.
    rt->anchorMin = rt->anchorMax = Vector2(0, 0);
    rt->anchoredPosition = Vector2(screen.x / scale, screen.y / scale);
}

// Pellet hits have to be projected through the camera the player is looking through, which in
// voxel play is the controller's own one if it is set.
engine::Camera* PlayerCamera() {
    if (Controll::voxelplayer && VoxelControll::csCam) return VoxelControll::csCam.get();
    return engine::Camera::main();
}

}  // namespace

// These values repeat the initialisers above, so a changed default must be changed in both places.
// The widget handles are dropped as well, because statics outlive the scene they point into.
void HUDCrosshair::ResetStatic() {
    cs = nullptr;
    crosshair_type = crosshair_static = 0;
    crosshair_line_height = 4;
    crosshair_line_width = crosshair_line_offset = 20;
    crosshair_line_outline = crosshair_color_int = 0;
    crosshair_color = Color(1, 1, 1, 1);
    crosshair_color_alpha = 100;
    crosshair_pos = {};
    crosshair_offset = crosshair_currOffset = 0;
    tUpdate = 0;
    bCrosshairRotate = inRotate = false;
    vCrosshairAngle = Vector3();
    hitmark.reset();
    hitmark_image.reset();
    color_hitmark = Color(1, 1, 1, 0);
    bMark = bShield = bMarkS = bMarkObj = false;
    tMark = tShield = tMarkS = tMarkObj = 0;
    imgShield.reset();
    colorShield = Color(1, 1, 1, 1);
    for (auto& g : goHitmarkS) g.reset();
    for (auto& t : trHitmarkS) t.reset();
    for (auto& i : imgHitmarkS) i.reset();
    color_hitmarkS = Color(1, 0.25f, 0, 1);
    imgMarkObj.reset();
    colorMarkObj = Color(1, 200 / 255.0f, 0, 1);
}

// --- first frame ---------------------------------------------------------------------------------

void HUDCrosshair::Start() {
    // Both roots are on while the widgets are looked up and the pellets copied, and are switched
    // off at the end, so the display stays hidden until other code shows it.
    SetShown(Main::goCanvasCrosshair, true);
    SetShown(Main::goCanvas, true);
    for (size_t i = 0; i < kParts.size(); ++i) {
        std::string path = std::string("CanvasCrosshair/") + kParts[i];
        // There are five images but only four arm transforms, so the dot's index must not reach
        // `crosshair`.
        if (i < crosshair.size()) crosshair[i] = SceneLookup::FindComponent<RectTransform>(path);
        crosshair_img[i] = SceneLookup::FindComponent<Image>(path);
    }
    HudHooks::findCrosshairParts();
    // The rest places have to exist before the first spread step, which adds to them. A later
    // change of `crosshair_line_offset` takes effect only after another call.
    SetCrosshairOffset();

    hitmark = SceneLookup::FindComponent<RectTransform>("Canvas/Hitmark");
    hitmark_image = SceneLookup::FindComponent<Image>("Canvas/Hitmark");
    imgShield = SceneLookup::FindComponent<Image>("Canvas/HitmarkShield");
    imgMarkObj = SceneLookup::FindComponent<RawImage>("Canvas/Hitmark_obj");
    colorShield = Color(1, 1, 1, 1);
    GameObject* pellet = GameObject::Find("Canvas/Hitmark_s", true);
    GameObject* canvas = Main::goCanvas ? Main::goCanvas.get() : GameObject::Find("Canvas", true);
    if (pellet && canvas) {
        // Seven copies and the original make up the eight slots. The original takes the last one,
        // and without it all slots stay empty, which the pellet code checks for.
        for (int i = 0; i < kPellets - 1; ++i) {
            GameObject* copy = engine::Instantiate(pellet, canvas->transform());
            if (copy) copy->name = "Hitmark_s" + std::to_string(i);
            goHitmarkS[static_cast<size_t>(i)] = copy;
        }
        goHitmarkS[kPellets - 1] = pellet;
    }
    for (size_t i = 0; i < goHitmarkS.size(); ++i) {
        const auto& go = goHitmarkS[i];
        if (!go) continue;
        go->SetActive(false);
        // The handles are cached in parallel arrays, so one index addresses the object, its
        // transform and its image.
        trHitmarkS[i] = go->GetComponent<RectTransform>();
        imgHitmarkS[i] = go->GetComponent<Image>();
    }
    color_hitmarkS = Color(1, 0.25f, 0, 1);
    colorMarkObj = Color(1, 200 / 255.0f, 0, 1);
    SetShown(Main::goCanvasCrosshair, false);
    SetShown(Main::goCanvas, false);
}

void HUDCrosshair::OnDestroy() {
    if (cs == this) cs = nullptr;
}

// --- calls ---------------------------------------------------------------------------------------

void HUDCrosshair::SetCrosshairOffset() {
    // With the default offset of 20 the upper arm rests at (0, 20) and the left one at (-20, 0).
    float o = static_cast<float>(crosshair_line_offset);
    for (size_t i = 0; i < crosshair_pos.size(); ++i)
        crosshair_pos[i] = Vector3(kArmDir[i].x * o, kArmDir[i].y * o, 0);
}

void HUDCrosshair::Attack(int power) {
    // Raises the drawn spread, not the target, so `UpdateCrosshair` walks it back by itself. A
    // spread of 16 and a power of 30 stops at 41; from there to the standing value of 4 takes 37
    // steps of at least 0.015 s, a little over half a second.
    crosshair_currOffset = std::min(crosshair_currOffset + power, kMaxSpread);
}

void HUDCrosshair::SetCrosshairWeaponType(int val) {
    HUDCrosshair* h = cs;
    auto arms = [h](bool on) {
        if (!h) return;
        for (const auto& rt : h->crosshair)
            if (rt) rt->gameObject()->SetActive(on);
    };
    auto dot = [h](bool on) {
        if (h && h->crosshair_img[4]) h->crosshair_img[4]->gameObject()->SetActive(on);
    };
    // The dot-only weapon returns before the turn is touched: the hidden arms keep their angle and
    // the next call with 0 or 2 sets the direction again.
    if (val == 1) {
        arms(false);
        dot(true);
        return;
    }
    if (val != 0 && val != 2) return;
    // For the other weapons the player's chosen form decides which parts show.
    switch (crosshair_type) {
        case 0:
            arms(true);
            dot(false);
            break;
        case 1:
            arms(true);
            dot(true);
            break;
        case 2:
            arms(false);
            dot(true);
            break;
        default:
            break;
    }
    // Only the direction is set here; `UpdateCrosshair` does the turning. Starting it when the
    // arms are already in place is harmless, since the first step overshoots, is clamped and ends
    // the turn.
    bCrosshairRotate = val == 2;
    inRotate = true;
}

void HUDCrosshair::Hitmark(bool kill) {
    // The mark lasts 0.25 s. A new hit during that time restarts it, and the latest call also
    // decides between red for a kill and white.
    tMark = Time::time() + 0.25f;
    bMark = true;
    color_hitmark = kill ? Color(1, 0, 0, 1) : Color(1, 1, 1, 1);
    Apply(hitmark_image, color_hitmark);
    // Matches what `UpdateHitmark` computes at the full 0.25 s, so the shrinking starts without a
    // jump.
    if (hitmark) hitmark->SetLocalScale(Vector3(1.5f, 1.5f, 1.5f));
    Misc::PlayHitMark();
}

void HUDCrosshair::HitmarkShield() {
    tShield = Time::time() + 0.25f;
    bShield = true;
    // Equals the value at which the fade in `UpdateShield` begins, 0.05 * 15, so the opacity falls
    // smoothly from here.
    colorShield.a = 0.75f;
    Apply(imgShield, colorShield);
    Misc::PlayMiss();
}

void HUDCrosshair::HitmarkShotgun(const std::vector<GameClass::HitData>* hl) {
    // A null list leaves the markers of the previous shot alone, while an empty one hides them all
    // through the second loop.
    if (!hl) return;
    color_hitmarkS.a = 1;
    engine::Camera* cam = PlayerCamera();
    size_t n = std::min(hl->size(), goHitmarkS.size());
    for (size_t i = 0; i < n; ++i) {
        if (!goHitmarkS[i]) continue;
        goHitmarkS[i]->SetActive(true);
        if (cam && trHitmarkS[i])
            PlaceAtScreenPoint(trHitmarkS[i].get(), cam->WorldToScreenPoint((*hl)[i].p));
        Apply(imgHitmarkS[i], color_hitmarkS);
    }
    // Clears what a previous shot with more hits left on screen: after five hits now, slots 5 to 7
    // are switched off.
    for (size_t i = n; i < goHitmarkS.size(); ++i) SetShown(goHitmarkS[i], false);
    bMarkS = true;
    tMarkS = Time::time() + 0.75f;
}

void HUDCrosshair::HitmarkObj() {
    tMarkObj = Time::time() + 0.2f;
    bMarkObj = true;
    colorMarkObj.a = 1;
    Apply(imgMarkObj, colorMarkObj);
    Misc::PlayHitMarkObj();
}

// Switches the image components rather than their objects, so the choice of arms and dot made by
// `SetCrosshairWeaponType` survives while a scope is up.
void HUDCrosshair::ShowCrosshair(bool val) {
    if (HUDCrosshair* h = cs)
        for (const auto& img : h->crosshair_img)
            if (img) img->SetEnabled(val);
}

// --- per frame -----------------------------------------------------------------------------------

void HUDCrosshair::Update() {
    UpdateCrosshair();
    UpdateHitmark();
    UpdateShield();
    UpdateHitmarkS();
    UpdateMarkObj();
}

void HUDCrosshair::UpdateCrosshair() {
    if (inRotate && crosshair[0]) {
        // The first arm's angle stands for all four, which are given the same result below. Only
        // the arms' own angles change; their places still follow `kArmDir`.
        vCrosshairAngle = crosshair[0]->localEulerAngles();
        // Read back in [0, 360): a small negative turn reads near 360.
        if (vCrosshairAngle.z > 180) vCrosshairAngle.z -= 360;
        // At 500 degrees a second a quarter turn takes 0.18 s at any frame rate. The clamps below
        // stop it exactly at 90 or 0.
        float step = 500.0f * Time::deltaTime();
        vCrosshairAngle.z += bCrosshairRotate ? step : -step;
        if (bCrosshairRotate && vCrosshairAngle.z > 90) {
            vCrosshairAngle.z = 90;
            inRotate = false;
        } else if (!bCrosshairRotate && vCrosshairAngle.z < 0) {
            vCrosshairAngle.z = 0;
            inRotate = false;
        }
        for (const auto& rt : crosshair)
            if (rt) rt->SetLocalEulerAngles(vCrosshairAngle);
    }

    // A static crosshair skips the spread, but the turn above still runs for it.
    if (crosshair_static > 0) return;
    // Sets the target spread: 4 standing, 16 moving, 18 in the air and 23 when moving in the air.
    bool moving = Controll::speed > 1;
    if (moving)
        crosshair_offset = Controll::inAir ? 23 : 16;
    else
        crosshair_offset = Controll::inAir ? 18 : 4;
    float now = Time::time();
    // Allows at most one step per frame and one per 0.015 s. The next time counts from now, so
    // steps missed in a long frame are not made up; at 30 frames a second the spread changes by 30
    // units a second.
    if (now <= tUpdate) return;
    tUpdate = now + 0.015f;
    if (crosshair_currOffset > crosshair_offset)
        --crosshair_currOffset;
    else if (crosshair_currOffset < crosshair_offset)
        ++crosshair_currOffset;
    // The spread is added along each arm's direction: with a rest offset of 20 and a spread of 4,
    // the right arm sits at x = 24.
    float s = static_cast<float>(crosshair_currOffset);
    for (size_t i = 0; i < crosshair.size(); ++i)
        if (crosshair[i])
            crosshair[i]->anchoredPosition =
                Vector2(crosshair_pos[i].x + kArmDir[i].x * s, crosshair_pos[i].y + kArmDir[i].y * s);
}

void HUDCrosshair::UpdateHitmark() {
    if (!bMark) return;
    float r = tMark - Time::time();
    if (r > 0) {
        // The mark shrinks from 1.5 to 1 during its first 0.05 s, for example 1.2 with 0.22 s
        // left, and then keeps its size.
        float s = r > 0.2f ? 1 + (r - 0.2f) * 10 : 1.0f;
        if (hitmark) hitmark->SetLocalScale(Vector3(s, s, s));
        // Full opacity holds until the last 0.05 s, then falls in a straight line: 0.025 s left
        // gives 0.5.
        if (r < 0.05f) {
            color_hitmark.a = r * 20;
            Apply(hitmark_image, color_hitmark);
        }
        return;
    }
    bMark = false;
    // The object stays active and is hidden by its opacity alone, so the next hit only needs to
    // set the colour.
    color_hitmark.a = 0;
    Apply(hitmark_image, color_hitmark);
}

void HUDCrosshair::UpdateShield() {
    if (!bShield) return;
    float r = tShield - Time::time();
    if (r > 0) {
        if (r < 0.05f) {
            colorShield.a = r * 15;
            Apply(imgShield, colorShield);
        }
        return;
    }
    bShield = false;
    colorShield.a = 0;
    Apply(imgShield, colorShield);
}

void HUDCrosshair::UpdateHitmarkS() {
    if (!bMarkS) return;
    float r = tMarkS - Time::time();
    if (r > 0) {
        if (r < 0.2f) {
            // The fade covers the last 0.2 s, so 0.1 s left gives 0.5. Markers that are switched
            // off are skipped.
            color_hitmarkS.a = r * 5;
            for (size_t i = 0; i < goHitmarkS.size(); ++i)
                if (goHitmarkS[i] && goHitmarkS[i]->activeSelf()) Apply(imgHitmarkS[i], color_hitmarkS);
        }
        return;
    }
    bMarkS = false;
    // Unlike the other markers these are switched off as objects; the next `HitmarkShotgun`
    // reactivates what it needs and restores the opacity.
    for (const auto& go : goHitmarkS) SetShown(go, false);
}

void HUDCrosshair::UpdateMarkObj() {
    if (!bMarkObj) return;
    float r = tMarkObj - Time::time();
    if (r > 0) {
        if (r < 0.025f) {
            // Runs only in the last 0.025 s of the mark's 0.2 s: 0.01 s left gives an opacity of
            // 0.3.
            colorMarkObj.a = r * 30;
            Apply(imgMarkObj, colorMarkObj);
        }
        return;
    }
    bMarkObj = false;
    colorMarkObj.a = 0;
    Apply(imgMarkObj, colorMarkObj);
}
