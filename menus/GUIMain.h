// The main menu. So far what start-up needs of it.
#pragma once

#include "core/EngineNames.h"

class GUIMain : public Component {
public:
    GUIMain();
    static GUIMain* cs;
    static Ref<GameObject> goDLight;

    // Called by start-up before the roots are kept across loads: registers the singleton, turns the
    // GUI layout pass on and finds the menu light.
    void PostAwake();
    void OnDestroy() override;
};
