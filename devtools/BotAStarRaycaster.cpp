/*
 * Casts one ray per frame and turns the hit into a block cell. A click stores that cell in
 * BotAStarMoving's static state and then starts the search, in that order, so that the new cell is
 * used.
 */
#include "devtools/BotAStarRaycaster.h"

#include "devtools/BotAStarMoving.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

static engine::ComponentType<BotAStarRaycaster> kBotAStarRaycasterType(
    "BotAStarRaycaster", {
                             engine::Field("m_Target", &BotAStarRaycaster::m_Target),
                             engine::Field("_targetLayers", &BotAStarRaycaster::_targetLayers),
                         });

void BotAStarRaycaster::Update() {
    Transform* t = transform();
    if (!engine::Physics::Raycast(t->position(), t->forward(), _hitInfo, 50.0f, _targetLayers)) {
        if (m_Target) m_Target->SetActive(false);
        // Without a hit there is no cell to pick, so clicks are ignored.
        return;
    }
    if (m_Target) {
        m_Target->SetActive(true);
        m_Target->transform()->SetPosition(_hitInfo.point);
    }
    // The cell in front of the face that was hit.
    const Vector3 p = _hitInfo.point + _hitInfo.normal * 0.5f;
    // A hit on a top face at height 5 gives 5.5 after the half-cell step, truncated to 5: the cell
    // resting on the block.
    const Vector3Int cell(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z));
    if (engine::Input::GetMouseButtonDown(0)) {
        BotAStarMoving::SetStartPoint(cell);
        BotAStarMoving::StartFindPath();
    }
    if (engine::Input::GetMouseButtonDown(1)) {
        BotAStarMoving::SetGoalPoint(cell);
        BotAStarMoving::StartFindPath();
    }
}
