// The offline local server: present only in offline play.
#pragma once

#include "core/EngineNames.h"

class SV : public Component {
public:
    static SV* cs;

    void Awake() override;
    void OnDestroy() override;

    // Starts the offline match on the loaded map.
    void OnMapLoaded();
    // Places the local player at the last checkpoint or a spawn point of the map.
    void LocalSpawn();
};
