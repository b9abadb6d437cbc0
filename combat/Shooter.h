// A first-person weapon view: the arms and weapon model in front of a camera, the attachments fitted
// on them, and the fixed per-frame chain that poses the weapon (ease, bob, sway, landing dip, idle
// sway), plays its keyframe animations and keeps the muzzle flash and the recoil going. Its input
// decides what drives it: the local player's controls (one record per inventory slot, shots that
// cast rays and turn the match camera), or the moves and shots the server reports of a spectated
// player (see ShooterDeathCam). Each view keeps its own recoil, so a replayed kick never reaches the
// local camera. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/EngineNames.h"
#include "core/PlayerData.h"
#include "core/WeaponObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"

namespace GameClass {
class Weapon;
class Anim;
}  // namespace GameClass

class Grenade;

class Shooter : public Component {
public:
    // What drives the view.
    enum class InputSource { Local, Spectated };
    explicit Shooter(InputSource in = InputSource::Local) : source(in) {}
    const InputSource source;
    bool IsLocal() const { return source == InputSource::Local; }
    // The movement the bob, the tilt and the idle sway follow this frame: walk and strafe axes
    // (-1..1), speed, and whether the player is off the ground.
    struct Motion {
        float walk = 0, strafe = 0, speed = 0;
        bool air = false;
    };
    Motion motion;
    // Frames the spectated player has been in the air (the local view counts on the match hub).
    int inAirFrame = 0;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static Shooter* cs;
    // The hit-scan rays: every layer but 10 (ragdolls), 11 (death camera) and 12 (clip).
    static constexpr int layerMask = -7169;
    // Colour of impact smoke.
    static float smoke_r, smoke_g, smoke_b, smoke_a;
    // The local player died or went to spectate: the running animation ends on its last frame, the
    // reload ends and the scope comes down. Each call is counted.
    static void Kill();
    // Hides the throw preview line and its bounce markers.
    static void HidePredictGrenade();
    static int killed;
    // The spray kick (pitch, yaw in degrees), added once to the view by the active controller and
    // then zeroed, and the recoil swing added to the camera's angles every frame. The controllers read
    // the local view's (cs).
    Vector3 vAddRot, vCamRot;
    // The local view's spray kick, zeroed once taken, and its camera swing; zero without a local view.
    static Vector3 TakeKick();
    static Vector3 CameraSwing() { return cs ? cs->vCamRot : Vector3::zero(); }
    // The kick not yet given back.
    Vector3 vAddRotComp;
    // Per axis (pitch, yaw, roll): start, length and amplitude of the camera recoil curve.
    std::array<float, 3> tCamRotStart{}, tCamRotLenght{}, tCamRotPower{};
    // Above 0: the first-person weapon is held in the left hand.
    static int lefthand;
    // Forward and up axes that view directions are built from.
    static constexpr Vector3 base_direction{0, 0, 1};
    static constexpr Vector3 base_bankingAxis{0, 1, 0};
    // The weapon's keyboard keys are ignored (the weapon animation editor owns them).
    static bool lockkey;

    // The first-person weapons of the six inventory slots; none while a slot has no record.
    static std::array<std::shared_ptr<GameClass::WeaponObject>, 6> weapon;
    // Builds the slot's first-person weapon from its inventory entry when the slot has none yet.
    static void CreateWeapon(int slot, int uid) { CreateWeapon(slot, uid, -1); }
    // With a player id of 0 or more: that player's weapon under the death camera, kept in the
    // player's weapon slot record instead.
    static void CreateWeapon(int slot, int uid, int deadCamPlayerId);
    // Fits the attachment `itemid` (0 nothing; an id without catalogue entry takes off the
    // attachment of category `cat`).
    static void CreateWeaponAttach(int slot, int itemid, int uid, int cat, int skipscopeinfo);
    static void CreateWeaponAttach(int slot, int itemid, int uid, int cat, GameClass::WeaponObject* w,
                                   int skipscopeinfo);
    static void CreateWeaponAttach_attach(int slot, int itemid, int uid, GameClass::BaseItemInfo* item,
                                          GameClass::WeaponObject* w, int skipscopeinfo);
    static void CreateWeaponAttach_deattach(int itemid, int cat, GameClass::WeaponObject* w);
    static void CreateWeaponAttach_attach_statsfrag(GameObject* pgo, GameClass::WeaponObject* w);
    // Magnification of the scope numbered n within its category.
    static float ScopeMagnification(int n);
    // Destroys the slot's record; the weapon in the hands is let go and reloading ends.
    static void RemoveWeapon(int slot);

    // Puts every weapon away: none in the hands, reloading ended.
    void HideWeapons();
    // Hides and shows the held weapon while the scope is raised.
    void HideWeaponRender();
    void ShowWeaponRender();
    // Poses the last frame of the set animation and stops playback.
    void FixLastFrame();
    void ResetAnim();
    // Starts `a` from its beginning; `keepOverrides` for the attack, which plays with the line
    // overrides and speed the previous animation set.
    void StartAnim(const std::shared_ptr<GameClass::Anim>& a, bool keepOverrides = false);
    void OnWeaponAnimationStart();
    void OnWeaponAnimationEnd();
    void AddStatsFfag();
    // Between matches: no weapon in hand.
    void Init() {
        currweapon.reset();
        currhudweapon.reset();
    }

    bool BombFound = false;
    std::array<int, 6> clip{}, reserve{};

    // Weapons and animation.
    std::shared_ptr<GameClass::WeaponObject> currweapon;
    std::shared_ptr<GameClass::Weapon> currhudweapon;
    int lastweaponslot = -1;
    std::shared_ptr<GameClass::Anim> curranim;
    bool inPlay = false;
    float tPlay = 0;
    int cycles = 0;
    float tCycleStart = 0, tCycleEnd = 0, tCycleDuration = 0;
    int swing = 0;
    std::array<std::shared_ptr<engine::AudioClip>, 6> sWieldDefault;
    std::shared_ptr<engine::AudioClip> sZoom;

    // Pose, in the camera's space (units, degrees).
    Vector3 vPos, vRot, vPosLerp, vRotLerp;
    Vector3 vClipPos, vClipRot, vClipPosLerp, vClipRotLerp;
    Vector3 vDefaultPos{0.4f, -0.4f, 0.8f}, vDefaultRot;
    Vector3 vBobPos, vBobRot, vBobJump;
    float timer = 0, waveslice = 0, totalAxes = 0, translateChange = 0;
    bool jumpreverse = false;
    float bobbingSpeed = 0.05f, bobbingAmount = 0.01f;
    float maxanglez = 3, maxangley = 3;
    Vector3 vZoomPos;
    float zoom_x = 0, zoom_y = 0, zoom_z = 0, zoom_p = 0;
    Vector3 vOffsetPos, vOffsetRot;
    Vector3 vLeanRot;
    Vector3 vIdle;
    bool inIdle = false;
    float tIdleStart = 0;
    float IdleReverse = 1;

    // Firing state the per-frame returns read.
    float nextattack = 0, currattack = 0;
    float default_stability = 3;

    // Sets the instance and keeps its scene root across scene loads.
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override {
        if (cs == this) cs = nullptr;
    }

    // Ignores slots above 5 and empty inventory slots.
    void SetAmmo(int slot, int clip, int reserve);
    // Nothing for a negative slot, an empty inventory slot or the slot already held; otherwise puts
    // the others away, holds this one (shown at once with `skipanim`, else by its wield animation),
    // tells the game server and sets the classic character's speeds for the weapon's class.
    void SelectWeapon(int slot, bool skipanim, bool noautocreate);
    // The crosshair kind for a weapon: 2 for shotguns, 1 for the hand grenades 64-66, else 0.
    static int CrosshairType(const GameClass::BaseItemInfo* it);

    // A reload of the weapon in the hands (an inspection when the clip is full, nothing with an
    // empty reserve); tells the game server, or sets the offline server's completion time. Each call
    // is counted.
    void StartReload();
    // The reload animation of the weapon in the hands (`play` false: only the running one ends),
    // with the foregrip's hand pose, the magazine's and the power-up's speeds and the shell passes.
    void PlayReloadAnim(bool play);
    // The inspect animation; not while the scope is raised.
    void StartInspect();
    // The clip size a reload fills: the extended one with a magazine attachment of kind 2 or 3.
    static int ReloadSize(const GameClass::WeaponObject& w);
    // Shell-by-shell weapons: the extra passes through the loading section for the weapon's counts,
    // and that section's start and end (seconds into the reload animation); 0 for other weapons.
    static int ReloadCycles(const GameClass::WeaponObject& w, float& start, float& end);
    // Length of the offline reload: the animation (2 s without one) plus the extra shell passes.
    static float ReloadTime(const GameClass::WeaponObject& w);
    // The ammunition check once the weapon has been idle a second after its last shot.
    void UpdateReloadTask();
    // The held weapon's mobility as a speed factor; 1 with nothing in the hands.
    float GetWeaponSpeed() const;
    // Developer ammunition counter (the magazine size).
    int devammo = 0;
    // Each toggle is counted.
    void SetZoomToggle();
    // Raises or lowers the scope; raising is refused while reloading, before the next shot is allowed
    // (so also while the weapon is drawn), without a weapon or without a scope.
    void SetZoom(bool val);
    // The bolt-action close and reopen of the scope, then the weapon's travel toward the eye.
    void UpdateWeaponZoom();
    // The scope overlay: sways with the bob, swells with the kick, shows the shot picture briefly.
    void DrawZoom();
    Vector3 vCalcOffset, vCalcScale{1, 1, 1};
    // The laser sight of a kind-3 foregrip: the dot where the view meets a surface and the range.
    void UpdateLaser();
    Ref<GameObject> goLaser, goLaserUI;
    std::shared_ptr<Template> pgoLaser, pgoLaserUI;
    Ref<engine::Text> tLaserUI;
    Vector3 vLaserscale;
    int laservalue = 0;
    // Finding and defusing the bomb in the bomb mode (team 0 only).
    void UpdateDefuse();
    void StartDefuse();
    void ContinueDefuse();
    void StopDefuse();
    bool inDefuse = false;
    float tDefuseUpdate = 0;
    // R, B and Tab; skipped while `lockkey`.
    void UpdateKey();
    // The weapon editor's R: view angles to zero, bullet holes gone, developer ammunition refilled.
    void UpdateDeveloper();
    bool inZoomClose = false, inZoomAuto = false, holdzoom = false;
    float tZoomClose = 0;
    // With a weapon in the hands: empties its inventory slot, holds nothing and blanks the HUD's
    // weapon icon, and the local player's third-person copy goes too.
    void ClearCurrWeapon();
    // Holds the first of slots 0-3 the inventory fills; with none filled the hands stay as they are.
    // Each call is counted.
    void AutoSelectWeapon();
    int reloads = 0, zoomtoggles = 0, autoselects = 0;

    // The steps of the per-frame chain, in their order (public for the spectator's copy and tests).
    void UpdateWeaponClip(float dt);
    void UpdateWeaponBase(float dt);
    // Reads the controls and the controller into `motion` and the hub's speed and air state.
    void MeasureLocalMotion();
    int AirFrames() const;
    void UpdateWeaponBob(float dt);
    void UpdateWeaponAngle(float dt);
    void UpdateWeaponSway(float dt);
    void UpdateWeaponOffset(float dt);
    void UpdateMuzzle();
    void UpdateWeaponComp(float dt);
    void UpdateCameraOffset(float dt);
    void UpdateCameraRotation();
    void UpdateIdle(float dt);
    void UpdateAnimation();
    void UpdateWeaponTransform();
    void UpdateZeroDist() {}
    void UpdateWeaponAngleLean() {}

    // Firing. The fire step of the chain: at most one shot a frame while the attack key is held.
    void UpdateAttack();
    // True when the shot is held back for lack of cartridges; starts a reload when the reserve has
    // some. Weapons without a calibre never run dry.
    bool UpdateAttack_CheckAmmo();
    // The four stages of a shot, in order: flash; cartridge, timing, sound and kick; recoil, spread
    // and the rays; animation, shell and throw.
    void UpdateAttack_MuzzleFlash();
    void UpdateAttack_0();
    void UpdateAttack_1();
    void UpdateAttack_2();
    void UpdateAttack_PlayAnimation();
    // Pieces of a shot that the replayed shots of a spectated player share: the spray count and
    // time, the weapon's kick back, the roll and the pitch and yaw of the recoil, and the attack
    // animation with its shell.
    void CountShot(float now);
    void KickWeapon();
    void RecoilRoll(float now);
    void RecoilSwing(float now);
    void AnimateShot();
    // An offline grenade throw builds the grenade locally (each one counted) and returns it.
    Grenade* CreateGrenade(int wid);
    // The throw direction for the player's view now.
    static Vector3 GrenadeDirection();
    // The throw preview of the late pass: the predicted path and its bounce markers.
    void UpdateGrenade();
    void PredictGrenade(int wid);
    void PredictBounce();
    // Back to the slot held before the last switch; two calls swap back and forth.
    void LastSelectWeapon();
    Ref<GameObject> goLR;
    Ref<engine::LineRenderer> csLR;
    std::array<Ref<GameObject>, 3> goBounce;
    std::shared_ptr<Template> pgoBounce;
    std::array<Color, 4> cPredict{Color(1, 0.92f, 0.016f, 0.5f), Color(1, 0.5882353f, 0.19607843f, 0.5f),
                                  Color(0.19607843f, 0.8627451f, 1, 0.5f),
                                  Color(255 / 255.0f, 255 / 255.0f, 50 / 255.0f, 127 / 255.0f)};
    int grenades = 0;
    // spc / magazine_ext x the weapon's pattern; 0 for the first shot of a spray or without an
    // extended magazine size.
    float CalcRecoilPattern() const;
    float CalcSpreadPattern() const;
    // New spread offsets bx, by for one ray, and the dead-zone turn of the pending yaw kick.
    void CalcBulletSpread();
    int spc = 0;
    float rp = 0, sp = 0;
    float bx = 0, by = 0;
    float spo = 0;
    bool deadzone = false;

    // Hit scan. Every layer but 10 and 11 (bomb rays); the local player alone; every layer but 10-13
    // (the line back from a body hit to the shooter).
    static constexpr int layerMask2 = -3073;
    static constexpr int layerMask3 = 8192;
    static constexpr int layerMask4 = -15361;
    // Smoke clouds that dim the view while the player stands inside one.
    static std::vector<GameClass::FogSmoke> smokelist;
    static bool updatesmoke;
    static Color cSmoke;
    static void AddSmoke(float x, float y, float z);
    static void AddSmoke(Vector3 p) { AddSmoke(p.x, p.y, p.z); }
    static void UpdateSmoke();
    // The player hits of the current shot, in ray order.
    std::vector<GameClass::HitData> hitdatalist;
    static Color smoke() { return {smoke_r, smoke_g, smoke_b, smoke_a}; }
    // The ray from the eye along the view turned by the spread offsets; nothing for a negative range.
    void CalcBulletData(float bx_, float by_, float dist);
    // Inventory slot of the weapon in the hands; -1 for none.
    int HeldSlot() const;
    // Casts the current ray and handles what it meets; true when it ended on a player.
    bool BulletHitScan2();
    bool CheckLocalGlass();
    bool CheckPlayerCollider();
    void CheckBreakable();
    void DrawLocalTracer();
    void CheckVoxelBlock();
    Vector3 bullet_startpos, bullet_dir, bullet_pos;
    float bullet_dist = 0;
    engine::RaycastHit hit, backhit;

private:
    // The rays of a shot and their report.
    void FireRays();
    void LoadSounds();
    static void AttachMuzzle(GameClass::WeaponObject& w, GameClass::BaseItemInfo& item);
    static void AttachScope(GameClass::BaseItemInfo& item, GameClass::WeaponObject& w, int n, int itemid,
                            int slot, int uid, int skipscopeinfo);
    bool soundsLoaded = false;
};
