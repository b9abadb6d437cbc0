// The play menu. So far the regions versions that the master login compares.
#pragma once

#include "core/EngineNames.h"

class GUIPlay : public Component {
public:
    static GUIPlay* cs;
    int client_regions_version = -1;
    int server_regions_version = -1;

    void Awake() override;
    void OnDestroy() override;
};
