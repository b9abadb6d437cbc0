// The dynamic crosshair at the centre of the screen and the hit markers. The four arms (and the
// centre dot) live on "CanvasCrosshair"; they spread while the local player moves, jumps or fires
// and walk back one unit per step. A weapon can turn the arms by 90 degrees or reduce the crosshair
// to its dot. The markers live on "Canvas": the central one for a hit or a kill, the shield marker
// for a protected target, up to eight shotgun pellet markers and the breakable-object marker.
// Nearly everything is static so the weapon, the player table, the game client and the options
// reach it without an instance; the one component (`cs`) finds the widgets on its first frame and
// does the per-frame work.
#pragma once

#include <array>
#include <vector>

#include "core/EngineNames.h"

namespace engine {
class Image;
class RawImage;
class RectTransform;
}  // namespace engine

namespace GameClass {
class HitData;
}

class HUDCrosshair : public Component {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static HUDCrosshair* cs;

    static constexpr int kMaxSpread = 41;
    static constexpr int kPellets = 8;

    // The look, which the options set and store. Form: 0 four arms, 1 arms and a centre dot, 2 the
    // dot only; static above 0: the arms never move; arm thickness, length and distance from the
    // centre in crosshair-canvas units; outline style 0..5; the options' colour index and the colour
    // itself; opacity in percent.
    static int crosshair_type, crosshair_static;
    static int crosshair_line_height, crosshair_line_width, crosshair_line_offset, crosshair_line_outline;
    static int crosshair_color_int;
    static Color crosshair_color;
    static int crosshair_color_alpha;

    // The arms Up, Right, Down, Left (and the dot last, for the images).
    std::array<Ref<engine::RectTransform>, 4> crosshair;
    std::array<Ref<engine::Image>, 5> crosshair_img;
    // Rest places of the arms, the spread aimed at and the spread drawn, the game time of the next
    // spread step, and the turn: towards 90 degrees or back to 0, running, the current angles.
    static std::array<Vector3, 4> crosshair_pos;
    static int crosshair_offset, crosshair_currOffset;
    static float tUpdate;
    static bool bCrosshairRotate, inRotate;
    static Vector3 vCrosshairAngle;

    // Markers: central, shield, shotgun pellets, breakable object.
    static Ref<engine::RectTransform> hitmark;
    static Ref<engine::Image> hitmark_image;
    static Color color_hitmark;
    static bool bMark;
    static float tMark;
    static Ref<engine::Image> imgShield;
    static Color colorShield;
    static bool bShield;
    static float tShield;
    static std::array<Ref<GameObject>, kPellets> goHitmarkS;
    static std::array<Ref<engine::RectTransform>, kPellets> trHitmarkS;
    static std::array<Ref<engine::Image>, kPellets> imgHitmarkS;
    static Color color_hitmarkS;
    static bool bMarkS;
    static float tMarkS;
    static Ref<engine::RawImage> imgMarkObj;
    static Color colorMarkObj;
    static bool bMarkObj;
    static float tMarkObj;

    // The arms' rest places from `crosshair_line_offset`.
    static void SetCrosshairOffset();
    // A shot: the spread jumps by `power`, at most to kMaxSpread.
    static void Attack(int power);
    // 2 shotguns (the arms turn to 90 degrees), 1 the dot alone, 0 everything else.
    static void SetCrosshairWeaponType(int val);
    static void Hitmark(bool kill);
    static void HitmarkShield();
    // One marker per pellet that hit, at its screen point; at most eight.
    static void HitmarkShotgun(const std::vector<GameClass::HitData>* hl);
    static void HitmarkObj();
    // Enables or disables the five crosshair images (off while a scope is up).
    static void ShowCrosshair(bool val);

    void Awake() override { cs = this; }
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateCrosshair();
    static void UpdateHitmark();
    static void UpdateShield();
    static void UpdateHitmarkS();
    static void UpdateMarkObj();
};
