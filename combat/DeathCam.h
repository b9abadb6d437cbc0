// The one camera the player looks through while not controlling a living body: the death view (the
// camera is thrown out of the victim's eyes as a small physics body and turns to the killer), the
// first-person spectator view of a living team-mate (bomb mode only) and the fixed viewpoint of the
// map. Static state only; the timed clean-up list drives its per-frame step. Main thread only.
#pragma once

#include <memory>

#include "core/EngineNames.h"
#include "core/GameClassFwd.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
class Camera;
class Rigidbody;
}  // namespace engine

class DeathCam {
public:
    enum class DeathCamMode { None = 0, DeathCam = 1, SpecCam = 2 };

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();

    static DeathCamMode Mode;
    // The death or the spectator view is running (the map viewpoint alone is no mode).
    static bool show() { return Mode != DeathCamMode::None; }
    static bool FirstPerson() { return m_FirstPerson; }
    static int FollowId() { return m_FollowID; }

    static bool m_FirstPerson;
    // After a death: the camera turns to the killer from the first mark, for the second's length.
    static float m_LookAttackDirectionTime, m_FollowKillerTime;
    static Ref<GameObject> goCam;
    static Ref<engine::Camera> csCam;
    static Ref<engine::AudioSource> aSource;
    static Ref<engine::Rigidbody> rb;
    static int m_FollowID;
    static Ref<Transform> trFollow, trKillerFollow;
    static float m_StartFollowTime;
    static Vector3 m_PrevPosition, m_Velocity;
    static float m_Speed;
    static Vector3 m_MapSpectatePosition, m_MapSpectateRotation;
    // Lifts the bomb-mode, team and health conditions of spectating (a test switch).
    static bool m_PoligonTest;

    // Mode none and the camera object; on the start-up component's first frame.
    static void Init();
    // The hidden camera object "deathcam" with its body, listener and audio source; built once.
    static void CreateCamera();
    static void SetFOV(float val);
    static engine::Camera* GetCamera();
    // A world point in the death camera's screen coordinates; zero without the camera.
    static Vector3 GetScreenPoint(const Vector3& worldPosition);
    // The camera's velocity in its own axes, normalised.
    static Vector3 GetMove();
    static float GetSpeed() { return m_Speed; }
    // Plays a clip once on the camera's audio source while that source is active.
    static void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip);
    // A thrown camera (`isRegdollCam`) falls and collides without turning; otherwise it stays put.
    // Either way it stops.
    static void RigidbodyReset(bool isRegdollCam);
    // Only the camera switcher calls this.
    static void SetCameraActiveOnlyForCamChanger(bool val);

    static void SetMapSpectatePosition(Vector3 position, Vector3 rotation);
    // The stored map viewpoint, following nobody; the mode stays as it is.
    static void MapSpectatorActivate();
    // A death: starts the death view when the victim is the local player or the followed team-mate.
    static void DeathCamActivate(int killerId, int deadPlayerId, Vector3 pos, Vector3 rot, Vector3 dir);
    static bool IsMainPlayer(int id);
    static void SetFollowByID(int id);
    static void SetKillerFollowByID(int id);
    // Spectates the next allowed player, or shows the map viewpoint when there is none.
    static void FollowNextPlayerOrMapCameraActivate();
    // Spectates `followID` (below 0: the next allowed player in `searchDirection`); bomb mode only.
    static bool TryFollowNextSpecPlayer(int followID, int searchDirection);
    // The first living player of `followTeam` after `currentFollowID` (searchDirection < 0: before
    // it, wrapping round); -1 when nobody qualifies.
    static int GetNextSpecFollowPlayerID(int followTeam, int currentFollowID, int searchDirection);
    static void SetSpecFollowPlayer(int id);
    static bool IsFollowPlayerAlive();
    static bool IsAllowPlayerFollow(const GameClass::PlayerData* player, int followTeam);
    // Leaves every mode; the followed body and the spectated weapon are let go.
    static void Deactivate();

    // The followed player's shot, reload or inspection, replayed in the spectated weapon view.
    static void Shoot(int playerId);
    static void Reload(int playerId);
    static void Inspect(int playerId);

    // The per-frame step: killer turn, followed player's death, placement, speed estimate.
    static void CustomUpdate();
    static void CustomFixedUpdate() {}

    // Steps of the per-frame chain (public for tests).
    static void KillerFollowUpdate();
    static void ChangePlayerUpdate();
    static void SpecFollowUpdate();
    static void VelocityUpdate();

private:
    static bool Replays(int playerId);
};
