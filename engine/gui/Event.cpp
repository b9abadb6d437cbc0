#include "engine/gui/Event.h"

namespace engine {

namespace {
Event* g_current = nullptr;
}  // namespace

Event& Event::current() {
    if (g_current) return *g_current;
    // Outside the pass: a fresh idle event each time, so nothing done to it lingers.
    static Event idle;
    idle = Event();
    return idle;
}

void Event::SetCurrent(Event* e) {
    g_current = e;
}

void Event::Use() {
    if (type == EventType::Repaint || type == EventType::Layout) return;
    type = EventType::Used;
}

}  // namespace engine
