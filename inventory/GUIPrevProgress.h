// The weapon-progress screen; present only while it is open.
#pragma once

#include "core/EngineNames.h"

class GUIPrevProgress : public Component {
public:
    static GUIPrevProgress* cs;

    void Awake() override;
    void OnDestroy() override;

    // Removes the screen's screenshot capture and blur.
    void ReturnAttach();
};
