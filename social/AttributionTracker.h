// Stand-in for the attribution tracker: on its first frame it switches location tracking off and
// starts the tracker. It records what it was asked and never touches the network.
#pragma once

#include "core/EngineNames.h"

class AttributionTracker : public Component {
public:
    void Start() override;
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static bool started;
    static bool locationTracking;
};
