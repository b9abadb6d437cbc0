// The weekly event reward calendar, hosted on the preview hub. So far the component the event badge
// attaches with the event it opens for, and the call that marks the days; the calendar's panel and
// its service client come with the reward screens.
#pragma once

#include <string>
#include <string_view>

#include "core/EngineNames.h"

class GUIReward : public Component {
public:
    static GUIReward* cs;

    std::string NAMEEVENT;
    int regularcase = 0;
    int finalcase = 0;

    void Awake() override;
    void OnDestroy() override;

    void StartEventName(std::string_view name, int regularcase, int finalcase);
    static void SetDay(int day, int time);
};
