// Bends the background terrain while the viewer is high above it: the map chunks are lowered by
// up to 100 units above height 350 and rise into place below 100; the background gets a factor
// that changes between heights 100 and 50. Both go to the terrain materials as "heightOffset".
#pragma once
#include "core/EngineNames.h"
#include "engine/math/AnimationCurve.h"
#include "world/TerrainGenerator.h"

namespace TerrainBuildSystem {

class PlayerFallingTerrainActions : public Component {
public:
    bool m_IsActive = true;
    Ref<TerrainGenerator> m_TerrainGenerator;
    float m_TerrainDownOffset = -100.0f;
    float m_StartLiftingHeight = 350.0f;
    float m_FullLiftedHeight = 100.0f;
    engine::AnimationCurve m_TerrainBending = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float m_StartBendingBackgroundHeight = 100.0f;
    float m_FullBendedBackgroundHeight = 50.0f;
    engine::AnimationCurve m_BackgroundBending = engine::AnimationCurve::Linear(0, 1, 1, 0);

    void SetActive(bool active) { m_IsActive = active; }
    // Moves this object to that height, keeping x and z.
    void SetHeight(float height);
    void Update() override;
};

}  // namespace TerrainBuildSystem
