// A scene component kept for map reloading; it has nothing to do yet.
#pragma once

#include <string_view>

#include "core/EngineNames.h"

class MapReloader : public Component {
public:
    static MapReloader* cs;

    void Awake() override;
    void OnDestroy() override;

    void SetMapReload(std::string_view mapname);
};
