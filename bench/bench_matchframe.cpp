// The client's own work in a frame of a ten-player match, headless, against the 16.7 ms that a
// frame has at 60 frames a second: everything the frame loop runs (message handling, the players'
// bodies and animation, physics, the HUD, meshing of broken blocks, the GUI pass) and the draw
// submission of every camera (culling, sorting and the draw calls, handed to the null device, so
// that no software rasteriser is measured). Two matches:
// - voxel: the 256 x 64 x 256 hills map, ten players (the local one and nine others) walking and
//   shooting, the others' shots breaking blocks that are meshed again;
// - classic: the yard map with the local player and nine bots that the server hands to this client:
//   their agents chase the local player over the navigation mesh, their bodies follow the
//   positions the server passes on, and they fire.
// The game server's part is played by its messages (join, map, players, spawns, weapons, positions,
// shots, broken blocks), handed to the client's dispatch as the transport would hand them.
// The baseline is the bare engine frame with an empty scene (the same loop and the same draw
// submission hook, nothing to do).
//
// Start-up: from creating the engine to the end of the first frame that shows the main menu after
// the splash (the splash's four seconds pass on the manual clock in 16 frames), next to the bare
// engine's creation and first frame.
//
// The voxel match is also played on a 128- and a 512-block wide map (the same hills, the players in
// the middle): their frame ratio shows how much of the frame grows with what exists rather than
// with what is seen. And once more, untimed, with the others firing six times as often, to see
// whether the timed clean-up list keeps up.
//
// Each figure is the median of its run; counters "budget" give it as a share of 16.7 ms. The last
// lines print every share, "<name> budget fraction: F", then the voxel match's p95 share, the map
// ratio, the renderers the cameras looked at per scene draw, the syncs that walked every collider
// per frame, and the length of the timed clean-up list.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameSetup.h"
#include "bench/BenchLoopback.h"
#include "bench/BenchMaps.h"
#include "combat/GOC.h"
#include "combat/Shooter.h"
#include "core/EngineNames.h"
#include "core/EngineSettings.h"
#include "core/GameStatics.h"
#include "core/PlayerData.h"
#include "engine/input/Input.h"
#include "engine/io/Debug.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "hud/HUDInv.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "match/PLH.h"
#include "match/VoxelControll.h"
#include "menus/GUIMain.h"
#include "net/BaseClient.h"
#include "net/Client.h"
#include "net/MessageIds.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/VoxelPalette.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kPlayers = 10;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// --- game server frames (marker 245, little-endian fields)

struct Frame {
    std::vector<uint8_t> b;
    explicit Frame(GameToClient id) : b{245, static_cast<uint8_t>(id), 4, 0} {}
    Frame& B(int v) {
        b.push_back(static_cast<uint8_t>(v));
        return Fix();
    }
    Frame& S(int v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
        return Fix();
    }
    Frame& F(float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return Fix();
    }
    Frame& V(float x, float y, float z) { return F(x).F(y).F(z); }
    Frame& Z(std::string_view s) {
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
        return Fix();
    }
    Frame& Fix() {
        b[2] = static_cast<uint8_t>(b.size());
        b[3] = static_cast<uint8_t>(b.size() >> 8);
        return *this;
    }
};

void Dispatch(const Frame& f) {
    Client* c = Client::cs;
    if (!c || !c->cl) return;
    c->cl->buffer = f.b;
    c->cl->len = static_cast<int>(f.b.size());
    c->OnRecvPacket();
}

// --- one engine at a time, with the game's statics fresh for each

std::filesystem::path g_dir;

// `draw`: off-screen OpenGL (software) at a small size, for the device's counts.
engine::EngineOptions Options(bool draw = false) {
    engine::EngineOptions o;
    o.headless = true;
    o.noRender = !draw;
    if (draw) {
        o.width = 640;
        o.height = 360;
    }
    o.manualClock = true;
    o.userDir = g_dir;
    o.resources = CLIENT_RESOURCES_DIR;
    return o;
}

// A device that takes every draw and does nothing with it: what the cameras, the canvases and the
// GUI pass hand over is built and submitted as for a real one (the null device would have them skip
// all of it), and no rasteriser is measured.
class SubmissionDevice : public engine::render::GraphicsDevice {
public:
    std::string Describe() const override { return "submission only"; }
    void SetTarget(engine::RenderTexture*) override {}
    void SetViewport(const engine::render::RectInt&) override {}
    void Clear(bool, bool, const Color&) override {}
    void SetCamera(const engine::render::CameraState&) override {}
    void DrawMesh(const engine::Mesh&, int, const engine::Material&, const engine::Matrix4x4&) override {
        ++draws;
    }
    void DrawSky(const engine::Material&) override {}
    void Blit(engine::Texture*, const engine::Material*) override {}
    bool ReadPixels(engine::RenderTexture*, const engine::render::RectInt&,
                    std::vector<engine::Color32>&) override {
        return false;
    }
    void Release(int) override {}
    long draws = 0;
};

SubmissionDevice g_device;

struct Run {
    std::unique_ptr<engine::Engine> engine;
    double step = 1.0 / 60.0;

    // `draw`: the engine's own GL device draws (see Options); otherwise the submission device
    // takes the draws when `submitDraws`.
    explicit Run(bool submitDraws = true, bool draw = false) {
        GameStatics::Reset();
        engine = std::make_unique<engine::Engine>(Options(draw));
        engine::Debug::SetMirrorToStderr(getenv("BENCH_LOG") != nullptr);
        // Without a display the engine has no render hook; the cameras' submission is part of a frame.
        if (submitDraws && !draw) {
            engine::render::GraphicsDevice::SetCurrent(&g_device);
            engine->AddHook(engine::FramePhase::Render, [] { engine::render::SceneRenderer::RenderFrame(); });
        }
    }
    ~Run() {
        engine.reset();
        GameStatics::Reset();
    }
    void Frame() {
        engine::Time::AdvanceManualClock(step);
        engine->Frame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The start scene up to its main menu, the splash passing quickly.
    bool ToMenu() {
        if (!engine->LoadStartScene()) return false;
        const double was = step;
        step = 0.25;
        for (int i = 0; i < 400 && !(GUIMain::show && GUIMain::cs && !GUIMain::cs->bLoading); ++i) Frame();
        step = was;
        return GUIMain::show;
    }
};

// --- the matches

// The highest solid block of a column, or -1.
int Surface(int x, int z) {
    const int top = VoxelMap::chunks ? VoxelMap::chunks->sizeY() * VoxelMap::SERVER_CHUNK_SIZE - 1 : -1;
    for (int y = top; y >= 0; --y)
        if (VoxelMap::GetBlock(x, y, z) > 0) return y;
    return -1;
}

// A player walking a circle, as the server reports it.
struct Walker {
    float cx = 0, cz = 0, radius = 3, phase = 0, speed = 0.8f;  // radians a second
};

class MatchDriver {
public:
    // `blocks`: the voxel map's width; `fireRate`: the others fire that many times as often.
    explicit MatchDriver(bool voxel, int blocks = 256, int fireRate = 1)
        : m_voxel(voxel), m_blocks(blocks), m_fireRate(fireRate) {}

    // Joins the map, gives ten players bodies and rifles and spawns them: the local one in slot 0,
    // nine others in a ring around the middle of the map.
    bool Start(Run& run, std::string& why) {
        Dispatch(Frame(GameToClient::Auth).B(0).B(0).B(0).Z(m_voxel ? "bench" : "yard"));
        run.Frames(120);  // the map scene loads over a few frames
        if (m_voxel) {
            Dispatch(Frame(GameToClient::MapInfo).B(m_blocks / 16).B(4).B(m_blocks / 16).Z("").Z(""));
            benchmaps::GenerateHills(m_blocks);
            Dispatch(Frame(GameToClient::ZChunkFinish));
            for (int guard = 0; guard < 20000 && VoxelMap::BuildsPending(); ++guard) run.Frame();
            if (VoxelMap::BuildsPending()) {
                why = "the voxel map never finished meshing";
                return false;
            }
        }
        for (int id = 0; id < kPlayers; ++id) {
            Frame info(GameToClient::PlayerInfo);
            info.B(id).Z("player" + std::to_string(id)).B(id % 2);
            for (int k = 0; k < 4; ++k) info.B(0);  // account id (four bytes)
            info.B(0).B(id % 2).B(0);               // avatar, skin, prime
            Dispatch(info);
            Walker w;
            const float a = static_cast<float>(id) * 6.2831853f / kPlayers;
            w.cx = Centre() + std::cos(a) * RingRadius();
            w.cz = Centre() + std::sin(a) * RingRadius();
            w.radius = 2.0f + static_cast<float>(id % 3);
            w.phase = a;
            m_walkers.push_back(w);
            const Vector3 at = Place(w, 0);
            Dispatch(Frame(GameToClient::Spawn).B(id).V(at.x, at.y, at.z).F(0));
            // A rifle in the first slot, in the hands.
            Dispatch(Frame(GameToClient::AddWeapon).B(id).B(kRifle).B(0).B(0).B(0).B(0).B(0).B(0));
            Dispatch(Frame(GameToClient::SelectSlot).B(id).B(0));
        }
        // The local player's own weapon view takes the rifle as the server's forced choice.
        Dispatch(Frame(GameToClient::ForceSelectWeapon).B(0));
        // On the classic map the server hands the nine others to this client as bots: their agents
        // chase the local player over the navigation mesh.
        if (!m_voxel)
            for (int id = 1; id < kPlayers; ++id) Dispatch(Frame(GameToClient::BotAi).B(id));
        run.Frames(30);
        int bodies = 0;
        for (int id = 1; id < kPlayers; ++id)
            if (auto* p = PLH::Get(id); p && p->po && p->currwpn) ++bodies;
        if (bodies != kPlayers - 1) {
            why = "only " + std::to_string(bodies) + " armed bodies of the others";
            return false;
        }
        // The local player walks forward and holds the trigger, through the same input a person uses.
        engine::Input::QueueKeyDown(engine::KeyCode::W);
        engine::Input::QueueMouseDown(Vector2(640, 360));
        run.Frames(10);
        return true;
    }

    // The server's messages of one frame: the others' positions at 30 a second, their shots (each
    // fires about ten times a second), and in the voxel world one shot in three breaks a block.
    void Messages(int frame) {
        const float t = static_cast<float>(frame) / 60.0f;
        // The local rifle is topped up once a second, so that it fires all through (the client
        // has no reload of its own yet; a respawn refills the same way).
        if (frame % 60 == 0 && Shooter::cs && Shooter::cs->HeldSlot() >= 0)
            HUDInv::RefillWeapon(Shooter::cs->HeldSlot());
        for (int id = 1; id < kPlayers; ++id) {
            const Walker& w = m_walkers[static_cast<size_t>(id)];
            GameClass::PlayerData* p = PLH::Get(id);
            if (!m_voxel && p && p->botagent) {
                // A bot: the server passes on the position its agent reported.
                if ((frame + id) % 2 == 0) {
                    Transform* tr = p->botagent->transform();
                    const Vector3 at = tr->position();
                    Dispatch(Frame(GameToClient::Pos)
                                 .B(id)
                                 .V(at.x, at.y, at.z)
                                 .F(0)
                                 .F(tr->localEulerAngles().y)
                                 .B(GameClass::plus_z));
                }
            } else if ((frame + id) % 2 == 0) {
                const Vector3 at = Place(w, t);
                const float yaw = std::fmod(90.0f - (w.phase + w.speed * t) * 57.29578f + 720.0f, 360.0f);
                Dispatch(Frame(GameToClient::Pos).B(id).V(at.x, at.y, at.z).F(0).F(yaw).B(GameClass::plus_z));
            }
            if (static_cast<int>(Next() % 6) >= m_fireRate) continue;
            ++shots;
            Dispatch(Frame(GameToClient::Attack).B(id));
            if (!m_voxel || Next() % 3 != 0) continue;
            // A block near the shooter's feet on the surface.
            const Vector3 at = Place(w, t);
            const int x = static_cast<int>(at.x) + static_cast<int>(Next() % 9) - 4;
            const int z = static_cast<int>(at.z) + static_cast<int>(Next() % 9) - 4;
            const int y = Surface(x, z);
            if (y <= 0) continue;
            Dispatch(Frame(GameToClient::AttackBlock).S(x).S(y).S(z));
            ++blocksBroken;
        }
    }

    int shots = 0, blocksBroken = 0;

private:
    static constexpr int kRifle = 14;

    float Centre() const { return m_voxel ? static_cast<float>(m_blocks) / 2 : 0.0f; }
    float RingRadius() const { return m_voxel ? 20.0f : 5.0f; }
    Vector3 Place(const Walker& w, float t) const {
        const float a = w.phase + w.speed * t;
        const float x = w.cx + std::cos(a) * w.radius, z = w.cz + std::sin(a) * w.radius;
        if (!m_voxel) return {x, 0.05f, z};
        return {x, static_cast<float>(Surface(static_cast<int>(x), static_cast<int>(z)) + 1), z};
    }
    uint32_t Next() {
        m_random = m_random * 1664525u + 1013904223u;
        return m_random >> 8;
    }

    bool m_voxel;
    int m_blocks;
    int m_fireRate;
    std::vector<Walker> m_walkers;
    uint32_t m_random = 12345;
};

// --- figures

std::map<std::string, double> g_median;  // milliseconds, by benchmark name
std::map<std::string, double> g_p95;     // milliseconds, of the run with the best median

// What the voxel match's frames did, for the last lines.
struct Work {
    double frames = 0, renderersWalked = 0, sceneDraws = 0, colliderWalks = 0;
};
Work g_voxelWork;
long g_timedList = -1;

void Report(benchmark::State& state, const std::string& name, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    const double median = ms.empty() ? 0 : ms[ms.size() / 2];
    const double p95 = ms.empty() ? 0 : ms[ms.size() * 95 / 100];
    auto it = g_median.find(name);
    if (it == g_median.end() || median < it->second) {
        g_median[name] = median;
        g_p95[name] = p95;
    }
    state.counters["median_ms"] = median;
    state.counters["p95_ms"] = p95;
    state.counters["budget"] = median / kBudgetMs;
}

// Times the frames of a prepared run; each timed frame holds the messages handed to it first.
void TimeFrames(benchmark::State& state, const std::string& name, Run& run, MatchDriver* match,
                const std::function<void()>& after = {}) {
    std::vector<double> ms;
    const long draws = g_device.draws;
    const auto counted = engine::render::SceneRenderer::counters();
    const uint64_t colliderWalks = engine::Physics::ColliderWalkCount();
    int frame = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (match) match->Messages(frame++);
        run.Frame();
        const double took = Ms(Clock::now() - t0);
        ms.push_back(took);
        state.SetIterationTime(took / 1000);
        if (after) after();
    }
    Report(state, name, ms);
    const double n = ms.empty() ? 1.0 : static_cast<double>(ms.size());
    state.counters["draws"] = static_cast<double>(g_device.draws - draws) / n;
    const auto& now = engine::render::SceneRenderer::counters();
    Work w;
    w.frames = static_cast<double>(ms.size());
    w.renderersWalked = static_cast<double>(now.renderersWalked - counted.renderersWalked);
    w.sceneDraws = static_cast<double>(now.sceneDraws - counted.sceneDraws);
    w.colliderWalks = static_cast<double>(engine::Physics::ColliderWalkCount() - colliderWalks);
    state.counters["scene_draws"] = w.sceneDraws / n;
    state.counters["renderers_walked"] = w.renderersWalked / n;
    state.counters["collider_walks"] = w.colliderWalks / n;
    if (name == "frame/voxel10") g_voxelWork = w;
}

Vector3 LocalPosition() {
    if (Controll::voxelplayer) return VoxelControll::currPos;
    Transform* t = Controll::GetPlayerTransform();
    return t ? t->position() : Vector3();
}

int LocalClip() {
    return Shooter::cs && Shooter::cs->currweapon ? Shooter::cs->currweapon->_clip : 0;
}

void BM_FrameEmpty(benchmark::State& state) {
    Run run;
    run.Frames(60);
    TimeFrames(state, "frame/empty", run, nullptr);
}

// Joins a match as the client does; false (the benchmark skipped) when it does not start.
bool StartMatch(benchmark::State& state, Run& run, MatchDriver& match, bool voxel) {
    if (!run.ToMenu()) {
        state.SkipWithError("the start scene did not reach its menu");
        return false;
    }
    if (voxel) {
        // As a voxel server's join sets the client up: 8-block chunks with glass.
        EngineSettings::ApplyEngineMode(EngineMode::ClassicWithOptimizationAndGlass);
        Controll::voxelplayer = true;
        VoxelPalette::Init(false);
        VoxelAtlas::loaded = false;
        VoxelAtlas::Init();
    }
    std::string why;
    if (!match.Start(run, why)) {
        state.SkipWithError(why.c_str());
        return false;
    }
    return true;
}

void BM_FrameMatch(benchmark::State& state, bool voxel, int blocks) {
    const std::string name = !voxel          ? "frame/classic10"
                             : blocks == 256 ? "frame/voxel10"
                                             : "frame/voxel10-map" + std::to_string(blocks);
    Run run;
    MatchDriver match(voxel, blocks);
    if (!StartMatch(state, run, match, voxel)) return;
    // A second of play before the timed frames, so the first shots' effects are under way.
    for (int i = 0; i < 60; ++i) {
        match.Messages(i);
        run.Frame();
    }
    const Vector3 from = LocalPosition();
    std::vector<Vector3> othersFrom;
    for (int id = 1; id < kPlayers; ++id) othersFrom.push_back(PLH::Get(id) ? PLH::Get(id)->Pos : Vector3());
    int clip = LocalClip(), localShots = 0;
    TimeFrames(state, name, run, &match, [&] {
        const int now = LocalClip();
        if (now < clip) localShots += clip - now;
        clip = now;
    });
    // What the frames did, so that a figure never comes from a match that stood still.
    state.counters["others_shots"] = match.shots;
    state.counters["blocks_broken"] = match.blocksBroken;
    state.counters["local_walked_m"] = (LocalPosition() - from).magnitude();
    state.counters["local_shots"] = localShots;
    int bodies = 0;
    for (int id = 0; id < kPlayers; ++id)
        if (auto* p = PLH::Get(id); p && p->po && p->po->go && p->po->go->activeInHierarchy()) ++bodies;
    state.counters["bodies_shown"] = bodies;
    int bots = 0;
    for (int id = 0; id < kPlayers; ++id)
        if (auto* p = PLH::Get(id); p && p->botagent) ++bots;
    state.counters["bots"] = bots;
    double walked = 0;
    for (int id = 1; id < kPlayers; ++id)
        if (auto* p = PLH::Get(id)) walked += (p->Pos - othersFrom[static_cast<size_t>(id - 1)]).magnitude();
    state.counters["others_moved_m"] = walked / (kPlayers - 1);
    state.SetLabel(engine::SceneManager::GetActiveScene().name);
}

// The voxel match with the others firing six times as often, untimed: how long the timed clean-up
// list is after 600 frames.
void BM_TimedList(benchmark::State& state) {
    Run run;
    MatchDriver match(true, 256, 6);
    if (!StartMatch(state, run, match, true)) return;
    int frame = 0;
    for (auto _ : state) {
        match.Messages(frame++);
        run.Frame();
    }
    g_timedList = static_cast<long>(GOC::p.size());
    state.counters["entries"] = static_cast<double>(GOC::p.size());
    state.counters["others_shots"] = match.shots;
}

// What the GL device counts, drawing for real (off-screen, in software): on a still main menu, and
// in the voxel match, per draw, and while the local camera looks straight up, away from every body.
struct Counted {
    double menuGuiUploads = -1, uniformsPerDraw = -1, statesPerDraw = -1, offscreenBakes = -1,
           shownBakes = -1, drawsPerFrame = 0;
} g_counted;

void BM_Counting(benchmark::State& state) {
    for (auto _ : state) {
        {
            Run run(false, true);
            const auto* counters = engine::render::GraphicsDevice::Current().counters();
            if (!counters || !run.ToMenu()) {
                state.SkipWithError("no counting GL device, or no menu");
                return;
            }
            run.Frames(10);
            const uint64_t gui = counters->guiBufferUploads;
            run.Frames(30);
            g_counted.menuGuiUploads = static_cast<double>(counters->guiBufferUploads - gui);
        }
        Run run(false, true);
        const auto* counters = engine::render::GraphicsDevice::Current().counters();
        MatchDriver match(true);
        if (!counters || !StartMatch(state, run, match, true)) return;
        int frame = 0;
        for (int i = 0; i < 30; ++i) {
            match.Messages(frame++);
            run.Frame();
        }
        const engine::render::DeviceCounters before = *counters;
        const uint64_t shownBakes = engine::SkinnedMeshRenderer::bakeCount();
        for (int i = 0; i < 30; ++i) {
            match.Messages(frame++);
            run.Frame();
        }
        const double draws = static_cast<double>(std::max<uint64_t>(1, counters->draws - before.draws));
        g_counted.drawsPerFrame = draws / 30;
        g_counted.uniformsPerDraw = static_cast<double>(counters->uniformSets - before.uniformSets) / draws;
        g_counted.statesPerDraw = static_cast<double>(counters->stateChanges - before.stateChanges) / draws;
        g_counted.shownBakes =
            static_cast<double>(engine::SkinnedMeshRenderer::bakeCount() - shownBakes) / 30;
        // The local camera turned to the sky after the game has placed it, before the cameras draw
        // (the game's own camera, which is not the one tagged as the main camera).
        run.engine->AddHook(engine::FramePhase::Animation, [] {
            if (engine::Camera* cam = Controll::GetCamera())
                cam->transform()->SetRotation(engine::Quaternion::Euler(-89.0f, 0, 0));
        });
        for (int i = 0; i < 5; ++i) {
            match.Messages(frame++);
            run.Frame();
        }
        const uint64_t bakes = engine::SkinnedMeshRenderer::bakeCount();
        for (int i = 0; i < 30; ++i) {
            match.Messages(frame++);
            run.Frame();
        }
        g_counted.offscreenBakes = static_cast<double>(engine::SkinnedMeshRenderer::bakeCount() - bakes) / 30;
    }
    state.counters["draws_per_frame"] = g_counted.drawsPerFrame;
    state.counters["uniforms_per_draw"] = g_counted.uniformsPerDraw;
    state.counters["states_per_draw"] = g_counted.statesPerDraw;
}

void BM_StartupBare(benchmark::State& state) {
    std::vector<double> ms;
    for (auto _ : state) {
        GameStatics::Reset();
        const auto t0 = Clock::now();
        {
            auto e = std::make_unique<engine::Engine>(Options());
            engine::Time::AdvanceManualClock(1.0 / 60.0);
            e->Frame();
            ms.push_back(Ms(Clock::now() - t0));
        }
        state.SetIterationTime(ms.back() / 1000);
    }
    Report(state, "startup/bare", ms);
    state.counters.erase("budget");
}

void BM_StartupMenu(benchmark::State& state) {
    std::vector<double> ms, first;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            Run run(false);
            if (!run.engine->LoadStartScene()) {
                state.SkipWithError("no start scene");
                return;
            }
            run.Frame();
            first.push_back(Ms(Clock::now() - t0));
            run.step = 0.25;
            int guard = 0;
            while (!(GUIMain::show && GUIMain::cs && !GUIMain::cs->bLoading) && ++guard < 400) run.Frame();
            ms.push_back(Ms(Clock::now() - t0));
            state.counters["frames"] = guard + 1;
        }
        state.SetIterationTime(ms.back() / 1000);
    }
    std::vector<double> f = first;
    Report(state, "startup/menu", ms);
    state.counters.erase("budget");
    std::sort(f.begin(), f.end());
    state.counters["first_frame_ms"] = f[f.size() / 2];
    g_median["startup/first-frame"] = f[f.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    RegisterGame();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    char dirTemplate[] = "/tmp/bench_matchframe_XXXXXX";
    const char* dir = mkdtemp(dirTemplate);
    if (!dir) return 1;
    g_dir = dir;

    // Fifteen starts each: the bare start is a fraction of a millisecond, so a median of five moved
    // the ratio by half on a busy machine.
    benchmark::RegisterBenchmark("startup/bare", BM_StartupBare)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(15);
    benchmark::RegisterBenchmark("startup/menu", BM_StartupMenu)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(15);
    // More frames for a profile of the frames alone: BENCH_FRAMES=6000 perf record ...
    const int frames = getenv("BENCH_FRAMES") ? std::max(1, atoi(getenv("BENCH_FRAMES"))) : 600;
    benchmark::RegisterBenchmark("frame/empty", BM_FrameEmpty)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->Iterations(frames);
    benchmark::RegisterBenchmark("frame/voxel10", BM_FrameMatch, true, 256)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->Iterations(frames);
    for (int blocks : {128, 512})
        benchmark::RegisterBenchmark(("frame/voxel10-map" + std::to_string(blocks)).c_str(), BM_FrameMatch,
                                     true, blocks)
            ->Unit(benchmark::kMicrosecond)
            ->UseManualTime()
            ->Iterations(std::max(1, frames / 2));
    benchmark::RegisterBenchmark("frame/classic10", BM_FrameMatch, false, 0)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->Iterations(frames);
    benchmark::RegisterBenchmark("timed-list/voxel10-6x", BM_TimedList)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(600);
    benchmark::RegisterBenchmark("counting/gl", BM_Counting)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n");
    for (const auto& [name, median] : g_median)
        std::printf("%s: median %.3f ms, budget fraction: %.4f\n", name.c_str(), median, median / kBudgetMs);
    auto median = [](const char* name) {
        auto it = g_median.find(name);
        return it == g_median.end() ? 0.0 : it->second;
    };
    if (median("startup/bare") > 0 && median("startup/menu") > 0)
        std::printf("startup menu/bare ratio: %.2f\n", median("startup/menu") / median("startup/bare"));
    if (g_timedList >= 0) std::printf("timed list after 600 frames at 6x fire: %ld\n", g_timedList);
    if (g_counted.uniformsPerDraw >= 0) {
        std::printf("counting device: uniform sets per draw: %.2f\n", g_counted.uniformsPerDraw);
        std::printf("counting device: state changes per draw: %.2f\n", g_counted.statesPerDraw);
        std::printf("counting device: GUI buffer uploads on a still menu: %.0f\n", g_counted.menuGuiUploads);
        std::printf("counting device: skinned bakes looking at the match per frame: %.2f\n",
                    g_counted.shownBakes);
        std::printf("counting device: skinned bakes of off-screen bodies per frame: %.2f\n",
                    g_counted.offscreenBakes);
    }
    // The match's figures, last.
    if (median("frame/voxel10") > 0) {
        std::printf("frame/voxel10 budget fraction: %.4f\n", median("frame/voxel10") / kBudgetMs);
        std::printf("frame/voxel10 p95 budget fraction: %.4f\n", g_p95["frame/voxel10"] / kBudgetMs);
    }
    if (median("frame/voxel10-map128") > 0 && median("frame/voxel10-map512") > 0)
        std::printf("map 512/128 frame ratio: %.2f\n",
                    median("frame/voxel10-map512") / median("frame/voxel10-map128"));
    if (g_voxelWork.frames > 0) {
        std::printf("renderers walked per visible draw: %.2f\n",
                    g_voxelWork.renderersWalked / std::max(1.0, g_voxelWork.sceneDraws));
        std::printf("collider walks per frame: %.3f\n", g_voxelWork.colliderWalks / g_voxelWork.frames);
    }
    if (median("frame/classic10") > 0)
        std::printf("frame/classic10 budget fraction: %.4f\n", median("frame/classic10") / kBudgetMs);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
