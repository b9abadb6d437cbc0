// The match hub: static state of the local player's match shared by the match, combat and HUD code,
// the local player's controller and camera (made on first use), the field of view, the banners,
// the radar start and the zombie fog. The pose queries answer for either kind of world.
#pragma once

#include <string>

#include "core/EngineNames.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

class ExamplePlayer;

class Controll {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    // True selects the voxel world everywhere; set by a developer start, never cleared.
    static bool voxelplayer;
    // A developer editor owns the view.
    static bool developer;
    // The local player's slot (negative: none) and the game mode, both from the join reply.
    static int localid;
    static int gamemode;
    // Shortest interval between two position messages of the classic controller.
    static float cl_fps;
    // The local player is inside a buy zone.
    static bool inBuy;
    // The local player is frozen until the game time `freezetime`.
    static bool inFreeze;
    static float freezetime;
    // The local player's balance.
    static int Money;
    static bool inZoom, inReload, inAir;
    static int inAirFrame;
    static float speed;
    static float rx, ry;

    // The last round-end banner: kind 1 only (winning team, reason 0 eliminated, 1 defused,
    // 2 exploded), gone 5 s after. `wintext` and `reasontext` are what it reads, `icon` the winner's
    // icon texture (empty: the template's), `iconcolor` its tint; `go` is the banner built from
    // `pgoRoundend` (loaded on first use).
    static void SetMsgRoundInfo(int kind, int value0, int value1);
    struct RoundInfo {
        bool show = false;
        int team = 0, reason = 0;
        float endtime = 0.0f;  // game time at which the banner goes
        std::string wintext, reasontext, icon;
        Color iconcolor{1, 1, 1, 1};
        Ref<GameObject> go;
    };
    static RoundInfo roundinfo;
    static std::shared_ptr<engine::Template> pgoRoundend;
    // The last game-mode banner and how many were shown since start-up.
    struct ModeBanner {
        int shown = 0;
        std::string text, icon;
        Ref<GameObject> go;
    };
    static ModeBanner modebanner;

    // The local controls are on.
    static bool active;
    // Field of view: the setting, the zoom-out speed without a weapon, the target, its speed and
    // what the camera last got.
    static float basefov, basefovspeed, fov, fovspeed, currfov;
    // The last spawn point and its yaw (degrees).
    static engine::Vector3 spawnpos;
    static float spawnrot;
    static engine::Vector3 lastspawn;
    // A spawn has happened since the last Clear.
    static bool firstspawn;

    // Classic kind: the character and the camera objects; either kind: the control camera.
    static Ref<GameObject> goCharacter, goControll, goCamera;
    static Ref<Transform> trCamera;
    static Ref<engine::Camera> csCam;
    // Classic kind: the player component on `goControll`; its character and camera components do
    // the movement and the look.
    static Ref<ExamplePlayer> csPlayer;
    // On the control camera: weapon and interface sounds, and the local footsteps.
    static Ref<engine::AudioSource> asW, asF;
    // Classic kind: the smoke overlay in front of the camera (hidden until the weapon's smoke step
    // shows it), its fill renderer and the fill's material.
    static Ref<GameObject> goSmoke;
    static Ref<engine::MeshRenderer> mrSmoke;
    static std::shared_ptr<engine::Material> matSmokeFill;

    // The fog of the scene before the zombie fog replaced it.
    static bool stored_fog, stored_fogenable;
    static Color stored_fogcolor;
    static engine::FogMode stored_fogmode;
    static float stored_fogstart, stored_fogend;

    static bool isActive() { return active; }
    static bool isCreated();
    static engine::Camera* GetCamera() { return csCam.get(); }
    static Vector3 GetPlayerPos();
    static Transform* GetPlayerTransform();
    static Vector3 GetPlayerCameraPos();
    // View pitch as an Euler angle 0-360 (looking up gives values just below 360) and yaw.
    static float GetPlayerRotX();
    static float GetPlayerRotY();
    static Vector3 GetPlayerDir();
    static Vector3 GetPlayerDirRight();
    static Vector3 GetPlayerSpeed();

    // Switches the local controls on or off; on makes the player and shows its camera.
    static void SetActive(bool val);
    // Places the local player at the position with that yaw; true.
    static bool Spawn(float x, float y, float z, float yaw);
    static bool Spawn(const engine::Vector3& position, float rotation) {
        return Spawn(position.x, position.y, position.z, rotation);
    }
    // The end of a match: flags, slot, mode and saved fog forgotten, menu camera shown.
    static void Clear();
    static void SetFov(float f, float s);
    // Moves the field of view toward its target by one frame.
    static void UpdateFov();
    // Sets up and shows the radar of the loaded map.
    static void CreateRadar();
    static void SetZombie();
    static void SetHuman();
    // Kept for the weapon editor; places nothing.
    static void SetPos(float, float, float) {}
    static void SetPos(const Vector3&) {}
    // Only the camera switcher calls this.
    static void SetCameraActiveOnlyForCamChanger(bool val);
    // Voxel kind: the freeze ends once the game time reaches `freezetime` (the classic controller's
    // input step does the same).
    static void UpdateFreeze();

private:
    static void Create();
    static void SetCharacterActive(bool val);
    static void OnFirstSpawn();
    static void SetMsgGameMode();
};
