#include "social/GUIDevEventsDate.h"

// The event slots and badges come with the rewards screens.
void GUIDevEventsDate::AddEvent(const engine::DateTime&, const engine::DateTime&, int, int, std::string_view,
                                int, int) {}
