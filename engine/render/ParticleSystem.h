// A simple particle emitter, drawn as camera-facing squares with its first material. Particles
// start at the object (within the shape), with the start colour, size, speed and lifetime, move in
// a straight line (plus gravity x gravityModifier) and vanish at the end of their life. Emission:
// rateOverTime per second plus bursts at set times of each cycle of `duration` seconds (repeated
// when looping). Runs on game time in Update; plays on its first frame when playOnAwake.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

enum class ParticleShape { Sphere = 0, Cone = 1 };
enum class ParticleSimulationSpace { Local = 0, World = 1 };

struct ParticleBurst {
    float time = 0;
    int count = 0;
};

class ParticleSystem : public Renderer {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float gravityModifier = 0.0f;
    int maxParticles = 1000;  // capped at kMaxParticles
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;  // cone half angle, degrees, around the object's forward axis
    float shapeRadius = 1.0f;  // start positions within this distance of the object
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;

    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles now.
    void Emit(int count);
    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_playing && m_emitting; }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    // Seconds into the current cycle.
    float time() const { return m_time; }

    static constexpr int kMaxParticles = 100000;

    void Start() override;
    void Update() override;
    Bounds bounds() const override;
    void CollectDraws(const Camera& camera, std::vector<render::DrawItem>& out) override;

    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        Color color;
        float size;
        float age;
        float lifetime;
    };
    const std::vector<Particle>& particles() const { return m_particles; }

private:
    void EmitOne();
    Matrix4x4 ToWorld() const;

    std::vector<Particle> m_particles;
    bool m_playing = false;
    bool m_emitting = false;
    float m_time = 0;
    float m_emitDebt = 0;
    Random m_random;
    std::shared_ptr<Mesh> m_mesh;
};

}  // namespace engine
