// Turns finished terrain LOD mesh data into meshes on the main thread under a per-frame budget,
// finest LOD first. A budget below one spreads single meshes over frames.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/EngineNames.h"
#include "world/MeshGenerator.h"

class ThreadedDataUpdater : public Component {
public:
    using ApplyCallback = std::function<void(const std::shared_ptr<TerrainBuildSystem::MeshDataT>&)>;

    struct BackgroundLODUpdate {
        int LODLevel = 0;
        std::shared_ptr<TerrainBuildSystem::MeshDataT> MeshDataObject;
        ApplyCallback Callback;
    };

    static ThreadedDataUpdater* Instance;

    float m_LODsPerFrame = 10.5f;
    int m_SkipFramesLimit = 0;
    std::vector<BackgroundLODUpdate> m_LODUptate;
    int m_SkippedFrames = 0;
    int lodsUpdated = 0;

    // Without an updater the mesh data is dropped with an error line.
    static void AddUpdateQueue(int lod, std::shared_ptr<TerrainBuildSystem::MeshDataT> meshDataObject,
                               ApplyCallback callback);

    // Sets the budget and the frames skipped between applies that follow from it.
    void SetLODsPerFrame(float lodsPerFrame);
    int PendingCount();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::recursive_mutex m_Lock;
};
