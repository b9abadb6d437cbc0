// The death and spectator camera.
#pragma once

#include <memory>

#include "core/EngineNames.h"
#include "engine/audio/AudioClip.h"

class DeathCam {
public:
    enum class Mode { None = 0, Follow = 1, MapSpectator = 2 };
    // Sets the mode to none and creates the hidden camera object "deathcam"; called once at start-up.
    static void Init();
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static Mode mode;
    // The death or spectator camera is showing.
    static bool show;
    static Ref<GameObject> goDeathCam;
    // A world point in the death camera's screen coordinates; zero without the camera.
    static Vector3 GetScreenPoint(const Vector3& worldPosition);
    // Makes the spectator camera follow a player (-1: the next one in searchDirection); false when
    // nothing changed.
    static bool TryFollowNextSpecPlayer(int followID, int searchDirection);

    // The map spectator viewpoint.
    static Vector3 specpos, specrot;
    // The followed player's slot in Follow mode.
    static int followid;
    // The spectator follows from inside the followed body (first person).
    static bool FirstPerson;

    static void SetMapSpectatePosition(Vector3 position, Vector3 rotation);
    // At the stored viewpoint, following nobody; closes the team choice.
    static void MapSpectatorActivate();
    // Follows the next living teammate of the local player, or shows the map viewpoint.
    static void FollowNextPlayerOrMapCameraActivate();
    // Leaves the death or spectator view: mode none, following nobody.
    static void Deactivate();
    // A death: the killer, the victim, where and how the victim fell and the push it got. A local
    // victim always shows the death view.
    static void DeathCamActivate(int killer, int victim, Vector3 pos, Vector3 rot, Vector3 push);
    struct Death {
        int killer = -1, victim = -1;
        Vector3 pos, rot, push;
    };
    static Death lastdeath;
    static int deaths;
    // The followed player shot or reloaded.
    static void Shoot(int id);
    static void Reload(int id);
    static int shots, reloads;
    // Only the camera switcher calls this.
    static void SetCameraActiveOnlyForCamChanger(bool val);
    // The camera's per-frame step, driven by the timed clean-up list once per frame.
    static void CustomUpdate() {}
    // Plays a clip on the death camera's audio source, when it has one.
    static void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip);
};
