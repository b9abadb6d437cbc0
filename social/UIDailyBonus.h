// The daily bonus calendar screen. So far the open screen and its closing, which the 3D preview
// asks for when it closes; the calendar's tracks, claims and client come with the screen itself.
#pragma once

#include "core/EngineNames.h"

class UIDailyBonus : public Component {
public:
    static UIDailyBonus* Instance;  // the open screen, none when closed

    void Awake() override;
    void OnDestroy() override;

    // Closing destroys the open screen; opening comes with the calendar.
    static void SetActive(bool val);
};
