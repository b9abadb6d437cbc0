// Terrain bending by viewer height.
#include "world/PlayerFallingTerrainActions.h"

#include "core/Main.h"

namespace TerrainBuildSystem {

void PlayerFallingTerrainActions::SetHeight(float height) {
    Vector3 p = transform()->position();
    transform()->SetPosition(Vector3(p.x, height, p.z));
}

void PlayerFallingTerrainActions::Update() {
    Transform* viewer = Main::Viewer.get();
    TerrainGenerator* generator = m_TerrainGenerator.get();
    if (!viewer || !generator) return;
    // While inactive, the neutral offsets are written on each update, replacing whatever bend was
    // set before.
    if (!m_IsActive) {
        generator->SetHeightOffset(0);
        generator->SetBackgroundHeightOffset(1);
        return;
    }
    float y = viewer->position().y;
    // With the default heights and linear curve, y = 225 gives 0.5 and an offset of -50.
    float t1 = Mathf::Clamp01(Mathf::InverseLerp(m_FullLiftedHeight, m_StartLiftingHeight, y));
    generator->SetHeightOffset(m_TerrainDownOffset * m_TerrainBending.Evaluate(t1));
    // The start lies above the end by default, so this grows as the viewer falls: y = 75 gives
    // 0.5.
    float t2 =
        Mathf::Clamp01(Mathf::InverseLerp(m_StartBendingBackgroundHeight, m_FullBendedBackgroundHeight, y));
    generator->SetBackgroundHeightOffset(m_BackgroundBending.Evaluate(t2));
}

}  // namespace TerrainBuildSystem
