#include "social/GUIDevEventsDate.h"

#include <tuple>

GUIDevEventsDate* GUIDevEventsDate::cs = nullptr;

static engine::ComponentType<GUIDevEventsDate> kGUIDevEventsDateType("GUIDevEventsDate");

void GUIDevEventsDate::Awake() {
    cs = this;
}

void GUIDevEventsDate::OnDestroy() {
    if (cs == this) cs = nullptr;
}

void GUIDevEventsDate::AddEvent(const engine::DateTime& start, const engine::DateTime& end, int badge,
                                int eventid, std::string_view name, int regularcase, int finalcase) {
    if (!cs) return;
    auto key = [](const engine::DateTime& t) {
        return std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second);
    };
    const engine::DateTime now = Time::LocalNow();
    if (key(end) < key(now)) return;
    cs->eventname = std::string(name);
    cs->eventid = eventid;
    cs->regularcase = regularcase;
    cs->finalcase = finalcase;
    // The badge's picture comes with the profile's badge templates.
    cs->slots.push_back({start, end, badge});
}
