// The dated events of the profile: the running event (name, id, its cases) and its dated slots with
// their badges. Registers itself while it exists; events are only recorded then.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/EngineNames.h"

class GUIDevEventsDate : public Component {
public:
    struct EventSlot {
        engine::DateTime start;
        engine::DateTime end;
        int badge = 0;
    };

    static GUIDevEventsDate* cs;

    std::string eventname;
    int eventid = 0;
    int regularcase = 0;
    int finalcase = 0;
    std::vector<EventSlot> slots;

    void Awake() override;
    void OnDestroy() override;

    // Ignored when the end date has passed (local time) or no events component exists.
    static void AddEvent(const engine::DateTime& start, const engine::DateTime& end, int badge, int eventid,
                         std::string_view name, int regularcase, int finalcase);
};
