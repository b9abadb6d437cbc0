// What the master client hands to the social floor: experience by game mode for the ratings, and
// the dated events.
#include "net/MasterHooks.h"
#include "social/GUIDevEventsDate.h"
#include "social/GUIRating.h"
#include "social/SocialModule.h"

void SocialModule::RegisterMaster() {
    MasterHooks::modeExperience.Set([](const std::array<int, 8>& exp) { GUIRating::gexp = exp; });
    MasterHooks::eventDates.Set([](const engine::DateTime& start, const engine::DateTime& end, int eventid,
                                   const std::string& name, int regularcase, int finalcase) {
        GUIDevEventsDate::AddEvent(start, end, 0, eventid, name, regularcase, finalcase);
    });
}
