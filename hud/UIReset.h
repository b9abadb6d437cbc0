// Carried by templates whose copies start on the vertical centre line of their parent: at creation
// it zeroes its object's local y and then removes itself.
#pragma once

#include "core/EngineNames.h"

class UIReset : public Component {
public:
    void Awake() override;
};
