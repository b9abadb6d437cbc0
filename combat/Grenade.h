// Everything that flies after a throw or a drop: hand grenades (high explosive, smoke, flash,
// impact) and dropped items, which share the flight and bounce rules but are never armed. Each
// client simulates the grenades it knows of, shows their effects and reports the players it sees
// inside a blast; the game server decides the damage. ProjectilePredict runs the same flight ahead
// of time for the throw preview.
#pragma once

#include <memory>
#include <vector>

#include "core/EngineNames.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"

class Grenade : public Component {
public:
    static constexpr int levelcollisionmask = 512;
    static constexpr int kTypeExplosive = 0, kTypeSmoke = 1, kTypeFlash = 2, kTypeImpact = 3;

    // Loads the grenade sounds and explosion templates, each once.
    static void Init();
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    // Kept for the server's smoke messages; clouds come from the smoke check.
    static void AddClientSmoke() {}

    int m_Type = 0;
    Vector3 m_Direction;
    float m_Force = 0;
    float m_Gravity = -9.81f;
    float m_Friction = 0.01f;
    float m_Bounce = 0;
    Vector3 m_CurrentVelocity = Vector3(1, 0, 0);
    int m_Mask = levelcollisionmask;
    bool active = true;
    bool lastbounce = false;
    Vector3 startrot;
    float rx = 0, ry = 0;
    int uid = -1;
    Ref<engine::AudioSource> a;
    int ExplodeEffect = -1;
    float tExplodeTime = 0;
    int BounceEffect = 0;
    bool bDestroy = false;
    float tDestroy = 0;
    bool localrotation = true;
    Ref<Transform> ltr;
    Vector3 lrot;
    bool flashexplode = true;
    bool done = false;

    // One flight step of dt seconds: damping, gravity, the two line tests and a bounce.
    void Flight(float dt);
    // The players this client sees inside a blast at `p`, by slot.
    static std::vector<int> ReportIds(Vector3 p);
    // Sends the explosion report for a blast at the grenade's position.
    void Explode();
    // The theme-1 firework for this grenade's uid; the index it drew (0-7).
    int FireWorks();

    // What a flash does to the local view, from the distance to the camera and where it is seen.
    struct Flash {
        float strength = 0, solid = 0, total = 0;
        bool close = false;
    };
    static Flash FlashCase(float d, bool infront, bool onscreen);

    static std::shared_ptr<engine::AudioClip> sWeaponBounce, sGrenadeBounce, sExplode, sExplodeFlash,
        sExplodeSmoke;
    static std::shared_ptr<Template> pgoExplode, pgoSmoke;
    static std::shared_ptr<Template> pgoFireWorks[8];
    // Reports sent, effects shown and flashes applied (for tests and the developer overlay).
    static int explosions, smokes, flashes, fireworks;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void CheckExplode();
    void CheckSmoke();
    void CheckFlash();
    void Spin(float dt);
    void GoneOff(float destroyAfter);
    void HideRenderer();
    Routine RecordFrame();
};

// The throw preview: the points of the path a grenade thrown now would take and its contacts.
class ProjectilePredict {
public:
    static constexpr int levelcollisionmask = 512;
    struct Contact {
        Vector3 point, normal;
        Ref<GameObject> go;
    };
    static void Set(int BounceLimit, Vector3 Position, Vector3 Direction, float Force, float Gravity,
                    float Friction, float Bounce, Vector3 Velocity);
    // Steps simulated; `segments` points are always left in Get().
    static int Calc(int segments, float dt);
    static const std::vector<Vector3>& Get() { return points; }
    static const std::vector<Contact>& GetBounces() { return bounces; }
    static void ResetStatic();

    static std::vector<Vector3> points;
    static std::vector<Contact> bounces;
    static Vector3 m_CurrentPosition, m_Direction, m_CurrentVelocity;
    static float m_Force, m_Gravity, m_Friction, m_Bounce;
    static int m_BounceLimit, m_BounceCount;

private:
    static void Step(float dt);
};
