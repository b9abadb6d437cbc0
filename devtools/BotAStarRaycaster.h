// Picks the path-finder's cells by pointing at blocks: a ray along the object's forward direction
// shows a marker where it hits; the left button sets the start cell, the right one the goal, each
// followed by a new search.
#pragma once

#include "core/EngineNames.h"
#include "engine/physics/Physics.h"

class BotAStarRaycaster : public Component {
public:
    void Update() override;

    Ref<GameObject> m_Target;
    int _targetLayers = -1;
    engine::RaycastHit _hitInfo;
};
