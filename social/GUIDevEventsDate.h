// The dated event of the profile: the event the master announced (name, id, its reward cases), its
// badge on the profile panel with the event's name, the final case's icon, the time left (whole days,
// or a live countdown on the last day) and the week's claimed rewards; tapping the badge opens the
// event's reward calendar on the preview hub. Other screens ask it whether an event runs and which.
// One component in the menu scene; main thread only.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/EngineNames.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

class GUIDevEventsDate : public Component {
public:
    static constexpr int kSlots = 16;

    // One event slot with its badge.
    struct EventsDay {
        int id = 0;
        engine::DateTime startDate, endDate;
        Ref<GameObject> go;    // the badge
        bool lastDay = false;  // under a day was left when added: the badge counts down
        int days = 0;          // whole days left when added
        int otschet_sec = 0;   // seconds left when added (last day only)
        int last_sec = 0;
        Ref<engine::Text> tBadgeName, tBadgeEnd;
        Ref<engine::Slider> sBadgeSlide;
        std::string textEnd;  // the words before the time
        bool filled = false;  // the slot holds an event

        EventsDay() = default;
        EventsDay(int id, const engine::DateTime& start, const engine::DateTime& end);
        void addPrefab(GameObject* badge, const GUIDevEventsDate& owner);
        void secondsLeftAwake(int seconds);
        // Redraws the countdown against the game time; `curTime` is the owner's creation time.
        void updateTimer(int curTime);
        void setMoreDay(std::string_view text, bool value);
    };

    static GUIDevEventsDate* cs;

    std::array<EventsDay, kSlots> eventDay;
    int eventNumber = 0;
    bool eventYES = false;
    std::string eventName;
    int eventid = 0;
    int regularcase = 0;
    int finalcase = 0;
    int curTime = 0;  // whole seconds of game time at creation

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Ignored when the end date has passed (local time) or no events component exists.
    static void AddEvent(const engine::DateTime& start, const engine::DateTime& end, int bage, int eventid,
                         std::string_view name, int regularcase, int finalcase);
    static bool HolidayIsActive(int id);
    void RewardStart();
    void LangUpdateText();
    void OpenRewardCase();
    void delPrefs();

    // The event's name goes into preference and text keys only when it is a plain name (letters,
    // digits, underscore): a name from the network must not reach other keys.
    static bool PlainName(std::string_view name);
    // "qv_reward_week_" + name + "_" + account; empty when the name is not plain.
    std::string WeekKey() const;
    // The badge's title text.
    std::string BadgeName() const;
};
