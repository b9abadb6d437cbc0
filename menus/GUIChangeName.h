// The name-change screen; present only while it is open. So far the master's answer to a new name.
#pragma once

#include <string>
#include <string_view>

#include "core/EngineNames.h"

class GUIChangeName : public Component {
public:
    static GUIChangeName* cs;
    // Whether the screen is open; its widgets come with the rest of it.
    static bool show;
    static void SetActive(bool val) { show = val; }

    std::string resulttext;      // the answer shown
    bool continueshown = false;  // the continue button, shown once the name was taken

    void Awake() override;
    void OnDestroy() override;

    void UpdateResult(int code, std::string_view text);
};
