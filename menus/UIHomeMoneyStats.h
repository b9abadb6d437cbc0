// The home screen's money panel; absent until the home screen makes it. So far the gear count.
#pragma once

#include "core/EngineNames.h"

class UIHomeMoneyStats : public Component {
public:
    static UIHomeMoneyStats* cs;

    void Awake() override;
    void OnDestroy() override;

    // Shows the gear count and keeps it with the home screen.
    void AddGear(int count);
};
