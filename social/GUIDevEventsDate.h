// Dated events and their badges. So far the call that adds one.
#pragma once

#include <string_view>

#include "engine/Time.h"

class GUIDevEventsDate {
public:
    // Ignored when the end date has passed; otherwise stores the event and adds its badge.
    static void AddEvent(const engine::DateTime& start, const engine::DateTime& end, int badge, int eventid,
                         std::string_view name, int regularcase, int finalcase);
};
