// The developer list of skin pictures. So far only the component and its set-up, which the console
// runs again to reload the list.
#pragma once

#include "core/EngineNames.h"

class GUIDevSkinView : public Component {
public:
    void Start() override {}
};
