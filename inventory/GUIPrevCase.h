// The case preview: plays the roll of an opened case. Registers itself as the preview's open case
// while it exists.
#pragma once

#include "core/EngineNames.h"

class GUIPrevCase : public Component {
public:
    int rollid = -1;  // the item the roll ends on; -1 before a roll

    void Awake() override;
    void OnDestroy() override;

    void StartRoll(int id);
};
