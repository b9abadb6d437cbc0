// Budgeted apply of terrain LOD meshes.
#include "world/ThreadedDataUpdater.h"

#include <cmath>

ThreadedDataUpdater* ThreadedDataUpdater::Instance = nullptr;

namespace {
constexpr int kMaxSkipFrames = 600;
}

void ThreadedDataUpdater::Awake() {
    Instance = this;
    SetLODsPerFrame(m_LODsPerFrame);
}

void ThreadedDataUpdater::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ThreadedDataUpdater::SetLODsPerFrame(float lodsPerFrame) {
    m_LODsPerFrame = lodsPerFrame;
    // A budget of 0 or below applies nothing; the skip count stays bounded all the same.
    float skip =
        lodsPerFrame > 0.0f ? std::trunc(1.0f / lodsPerFrame) - 1.0f : static_cast<float>(kMaxSkipFrames);
    m_SkipFramesLimit = static_cast<int>(Mathf::Clamp(skip, 0.0f, static_cast<float>(kMaxSkipFrames)));
}

void ThreadedDataUpdater::AddUpdateQueue(int lod,
                                         std::shared_ptr<TerrainBuildSystem::MeshDataT> meshDataObject,
                                         ApplyCallback callback) {
    if (!Instance) {
        Debug::LogError("ThreadedDataUpdater: no updater in the scene, terrain mesh dropped");
        return;
    }
    std::lock_guard lock(Instance->m_Lock);
    Instance->m_LODUptate.push_back({lod, std::move(meshDataObject), std::move(callback)});
}

int ThreadedDataUpdater::PendingCount() {
    std::lock_guard lock(m_Lock);
    return static_cast<int>(m_LODUptate.size());
}

void ThreadedDataUpdater::Update() {
    if (m_SkippedFrames < m_SkipFramesLimit) {
        ++m_SkippedFrames;
        return;
    }
    m_SkippedFrames = 0;
    std::lock_guard lock(m_Lock);
    int applied = 0;
    // Each entry is taken out of the list before its callback runs, so a callback that queues
    // more work does not disturb the walk.
    auto apply = [&](size_t i) {
        BackgroundLODUpdate entry = std::move(m_LODUptate[i]);
        m_LODUptate.erase(m_LODUptate.begin() + static_cast<std::ptrdiff_t>(i));
        ++lodsUpdated;
        ++applied;
        if (entry.Callback) entry.Callback(entry.MeshDataObject);
    };
    for (size_t i = 0; i < m_LODUptate.size() && static_cast<float>(applied) < m_LODsPerFrame;) {
        if (m_LODUptate[i].LODLevel <= 0)
            apply(i);
        else
            ++i;
    }
    while (!m_LODUptate.empty() && static_cast<float>(applied) < m_LODsPerFrame) apply(0);
}
