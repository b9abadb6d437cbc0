/*
 * Simulates particles on the CPU and rebuilds their squares for each camera that collects draws.
 * Play starts the cycle clock and the emission; Update then ages, moves and removes particles
 * before it emits new ones. Positions are kept in the space chosen by simulationSpace, and ToWorld
 * takes them to the world for the bounds and the drawing. Two flags carry the state: m_emitting
 * covers the rate and the bursts, while m_playing also covers the particles still alive, since
 * Update does nothing without it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

// Loading is lenient: a value that is no object, or a key that is absent or not a number, leaves
// the field as it was.
template <>
struct FieldCodec<ParticleBurst> {
    static void Read(const Json& j, ParticleBurst& b, LoadContext&) {
        if (!j.is_object()) return;
        if (auto t = j.find("time"); t != j.end() && t->is_number()) b.time = t->get<float>();
        // Taken as a double and cut towards zero, so 2.7 loads as 2.
        if (auto c = j.find("count"); c != j.end() && c->is_number())
            b.count = static_cast<int>(c->get<double>());
    }
    static Json Write(const ParticleBurst& b, SaveContext&) {
        return Json{{"time", b.time}, {"count", b.count}};
    }
};

// clang-format off
static ComponentType<ParticleSystem> kParticleSystemType(
    "ParticleSystem", {
    Field("duration", &ParticleSystem::duration),
    Field("loop", &ParticleSystem::loop),
    Field("playOnAwake", &ParticleSystem::playOnAwake),
    Field("startLifetime", &ParticleSystem::startLifetime),
    Field("startSpeed", &ParticleSystem::startSpeed),
    Field("startSize", &ParticleSystem::startSize),
    Field("startColor", &ParticleSystem::startColor),
    Field("gravityModifier", &ParticleSystem::gravityModifier),
    Field("maxParticles", &ParticleSystem::maxParticles),
    Field("rateOverTime", &ParticleSystem::rateOverTime),
    Field("bursts", &ParticleSystem::bursts),
    Field("shape", &ParticleSystem::shape),
    Field("shapeAngle", &ParticleSystem::shapeAngle),
    Field("shapeRadius", &ParticleSystem::shapeRadius),
    Field("simulationSpace", &ParticleSystem::simulationSpace),
    Field("materials", &ParticleSystem::sharedMaterials),
});
// clang-format on

namespace {
constexpr float kGravity = -9.81f;
// Whole-cycle emission is capped so a huge rate or delta cannot stall a frame.
constexpr int kMaxEmitPerStep = 10000;
}  // namespace

// Multiplying by an odd constant modulo 2^32 is one-to-one, so systems whose IDs differ in their
// low 32 bits get different seeds.
ParticleSystem::ParticleSystem() : m_random(static_cast<uint32_t>(GetInstanceID()) * 2654435761u) {}
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Start() {
    if (playOnAwake && !m_playing) Play();
}

void ParticleSystem::Play() {
    // A stopped system with live particles is playing but not emitting, so it passes this check:
    // the cycle restarts at 0 and the old particles stay.
    if (m_playing && m_emitting) return;
    m_playing = true;
    m_emitting = true;
    m_time = 0;
    m_emitDebt = 0;
    // Bursts due at time 0 go out at once.
    for (auto& b : bursts)
        if (b.time <= 0) Emit(b.count);
}

void ParticleSystem::Stop(bool clear) {
    m_emitting = false;
    if (clear) Clear();
    // With particles left the system keeps playing, so that Update can age them; Update drops the
    // flag once the last one is gone.
    if (m_particles.empty()) m_playing = false;
}

void ParticleSystem::Clear() {
    m_particles.clear();
}

Matrix4x4 ParticleSystem::ToWorld() const {
    return simulationSpace == ParticleSimulationSpace::Local ? transform()->localToWorldMatrix()
                                                             : Matrix4x4::identity();
}

void ParticleSystem::EmitOne() {
    int cap = std::clamp(maxParticles, 0, kMaxParticles);
    // At the cap new particles are dropped, not queued. Lowering maxParticles removes no live
    // ones, it only holds back new ones.
    if (static_cast<int>(m_particles.size()) >= cap) return;
    Vector3 dir;
    if (shape == ParticleShape::Sphere) {
        // Uniform direction on the sphere.
        float z = m_random.NextRange(-1.0f, 1.0f);
        // Equal steps in z cover equal areas of the unit sphere, so an even z with an even angle
        // favours no direction. For example z = 0.6 gives r = 0.8.
        float a = m_random.NextRange(0.0f, 2.0f * Mathf::PI);
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {r * std::cos(a), r * std::sin(a), z};
    } else {
        float half = std::clamp(shapeAngle, 0.0f, 90.0f) * Mathf::Deg2Rad;
        // Drawing the cosine, not the angle, spreads directions evenly over the cap instead of
        // crowding them at the axis. A half angle of 25 degrees draws from about 0.906 to 1; a
        // cosine of 0.95 gives a sine of about 0.31.
        float cosT = m_random.NextRange(std::cos(half), 1.0f);
        float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
        float a = m_random.NextRange(0.0f, 2.0f * Mathf::PI);
        dir = {sinT * std::cos(a), sinT * std::sin(a), cosT};
    }
    // The start lies on the ray the particle will fly along, so it moves straight away from the
    // object's origin.
    Vector3 offset = dir * (std::max(0.0f, shapeRadius) * m_random.NextValue());
    Particle p;
    p.position = offset;
    p.velocity = dir * startSpeed;
    if (simulationSpace == ParticleSimulationSpace::World) {
        // World particles take the object's transform once, at birth, and do not follow it
        // afterwards. The velocity goes through as a direction, so the object's position is not
        // added to it.
        Matrix4x4 m = transform()->localToWorldMatrix();
        p.position = m.MultiplyPoint3x4(offset);
        p.velocity = transform()->TransformDirection(p.velocity);
    }
    p.color = startColor;
    p.size = startSize;
    p.age = 0;
    p.lifetime = startLifetime;
    m_particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
    // The limit holds for each call, so the rate and every burst are capped separately.
    count = std::clamp(count, 0, kMaxEmitPerStep);
    if (count > 0) m_playing = true;
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Update() {
    if (!m_playing) return;
    float dt = Time::deltaTime();
    if (!(dt > 0)) return;

    // Age and move what is alive.
    Vector3 g{0, kGravity * gravityModifier, 0};
    // Local velocities need gravity in local axes, or a tilted object's particles would fall along
    // its own down axis.
    if (simulationSpace == ParticleSimulationSpace::Local) g = transform()->InverseTransformDirection(g);
    for (auto& p : m_particles) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    // Removing the dead before emitting frees their room under the cap, and leaves new particles
    // at age 0 until the next step.
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(),
                                     [](const Particle& p) { return p.age >= p.lifetime; }),
                      m_particles.end());

    if (m_emitting) {
        float cycle = duration > 0.01f ? duration : 0.01f;
        float before = m_time;
        m_time += dt;
        m_emitDebt += std::max(0.0f, rateOverTime) * dt;
        // The debt carries fractions between frames: at 10 per second and 0.04 s steps it grows by
        // 0.4, reaches 1.2 on the third step, emits one and keeps 0.2. Taking the minimum before
        // the cast keeps a huge debt within int range.
        int n = static_cast<int>(std::min(m_emitDebt, static_cast<float>(kMaxEmitPerStep)));
        m_emitDebt -= static_cast<float>(n);
        Emit(n);
        // The window is open at its start and closed at its end, so a burst falling on a frame
        // boundary goes out once. Time 0 never fits it, which is why Play and the wrap below
        // handle that case.
        for (auto& b : bursts)
            if (b.time > before && b.time <= m_time) Emit(b.count);
        if (m_time >= cycle) {
            if (loop) {
                // With a 5 s cycle, 4.9 plus a 0.2 s step wraps to 0.1, and bursts from 0 to 0.1
                // of the new cycle go out in this step.
                m_time = std::fmod(m_time, cycle);
                for (auto& b : bursts)
                    if (b.time <= m_time) Emit(b.count);
            } else {
                m_emitting = false;
            }
        }
    }
    if (!m_emitting && m_particles.empty()) m_playing = false;
}

Bounds ParticleSystem::bounds() const {
    Matrix4x4 m = ToWorld();
    // Starting from the object's position gives a box at the object even with no particles.
    Bounds b(transform()->position(), Vector3::zero());
    for (auto& p : m_particles) b.Encapsulate(m.MultiplyPoint3x4(p.position));
    b.Expand(startSize);
    return b;
}

void ParticleSystem::CollectDraws(const Camera& camera, std::vector<render::DrawItem>& out) {
    const Material* mat = sharedMaterials.empty() ? nullptr : sharedMaterials.front().get();
    if (!mat || !mat->shader() || m_particles.empty()) return;
    Matrix4x4 m = ToWorld();
    Vector3 right = camera.transform()->right(), up = camera.transform()->up();
    std::vector<Vector3> v;
    std::vector<Color> c;
    std::vector<Vector2> uv;
    std::vector<int> tris;
    v.reserve(m_particles.size() * 4);
    for (auto& p : m_particles) {
        Vector3 centre = m.MultiplyPoint3x4(p.position);
        // Built from the camera's axes in world space, so the object's rotation and scale do not
        // affect the squares.
        Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        int b = static_cast<int>(v.size());
        // Clockwise as the camera sees it.
        v.insert(v.end(), {centre - r - u, centre - r + u, centre + r + u, centre + r - u});
        c.insert(c.end(), 4, p.color);
        uv.insert(uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
        // Two triangles share the diagonal from the first corner to the third. The second particle
        // starts at b = 4 and adds 4, 5, 6 and 4, 6, 7.
        tris.insert(tris.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    render::AddCameraGeometry(m_mesh, "particles", std::move(v), std::move(c), std::move(uv), std::move(tris),
                              mat, out);
}

}  // namespace engine
