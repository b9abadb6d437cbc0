/*
 * Turns an announced event into a badge on the profile panel and keeps its remaining time current.
 * AddEvent stores the event's fields, fills the slot at eventNumber, creates the badge, works out
 * the time left and then refreshes texts and slider. Update redraws only slots on their last day,
 * and only while the home screen shows rewards to a signed-in player. The badge's button leads to
 * OpenRewardCase, which hands the stored event to GUIReward. The fields must be set before the
 * badge is built, because its title is derived from eventName.
 */
#include "social/GUIDevEventsDate.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <cstdint>

#include "core/Lang.h"
#include "core/Main.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "inventory/Case.h"
#include "inventory/GUIPreview.h"
#include "menus/GUIHome.h"
#include "menus/UIHomeWidgets.h"
#include "social/GUIReward.h"

GUIDevEventsDate* GUIDevEventsDate::cs = nullptr;

static engine::ComponentType<GUIDevEventsDate> kGUIDevEventsDateType("GUIDevEventsDate");

namespace {

// Days since 1970-01-01 of a calendar date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the year's end. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe
    // 135080; 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Meant for differences between two dates of the same clock, as no time zone is applied.
// 1970-01-02 01:00:00 gives 86400 + 3600 = 90000.
double Seconds(const engine::DateTime& t) {
    const int64_t days = DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
    return static_cast<double>(days) * 86400.0 + t.hour * 3600.0 + t.minute * 60.0 + t.second +
           t.millisecond / 1000.0;
}

std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Inactive children are not searched, and the first match wins. The result is null when nothing
// matches, so callers test it before use.
template <typename T>
T* ActiveNamed(GameObject* root, std::string_view name) {
    for (T* c : root->GetComponentsInChildren<T>(false))
        if (c->gameObject()->name == name) return c;
    return nullptr;
}

}  // namespace

GUIDevEventsDate::EventsDay::EventsDay(int id_, const engine::DateTime& start, const engine::DateTime& end)
    : id(id_), startDate(start), endDate(end), filled(true) {}

void GUIDevEventsDate::EventsDay::addPrefab(GameObject* badge, const GUIDevEventsDate& owner) {
    go = badge;
    badge->name = fmt::format("Event_bage_{}", id);
    tBadgeName = ActiveNamed<engine::Text>(badge, "TextName");
    tBadgeEnd = ActiveNamed<engine::Text>(badge, "TextEnd");
    sBadgeSlide = ActiveNamed<engine::Slider>(badge, "SliderProgress");
    // The badge may lack any of the three parts; each is tested wherever it is used.
    if (tBadgeName) tBadgeName->text = owner.BadgeName();
    textEnd = Lang::GetString("REWARD_BADGE_END");
    if (tBadgeEnd) tBadgeEnd->text = textEnd;
    Transform* tr = badge->transform();
    tr->SetSiblingIndex(1);
    if (Main::lumo)
        if (auto* rt = badge->GetComponent<engine::RectTransform>()) rt->anchoredPosition = Vector2(40, -220);
    if (auto* button = badge->GetComponent<engine::Button>()) {
        // The listener holds a Ref and tests it on each tap, since the badge hangs under another
        // object and may outlast this component. The const_cast is there because opening the
        // calendar is not a const operation.
        const Ref<GUIDevEventsDate> self(const_cast<GUIDevEventsDate*>(&owner));
        button->onClick.AddListener([self] {
            if (self) self->OpenRewardCase();
        });
    }
}

void GUIDevEventsDate::EventsDay::secondsLeftAwake(int seconds) {
    // Exactly 86400 seconds still counts as one whole day, while 86399 starts the countdown.
    // 200000 seconds gives 2 days, the rest being dropped.
    if (seconds >= 86400) {
        days = seconds / 86400;
        lastDay = false;
    } else {
        Debug::Log(fmt::format(">> {}", seconds));
        otschet_sec = seconds;
        lastDay = true;
    }
}

void GUIDevEventsDate::EventsDay::updateTimer(int created) {
    if (!tBadgeEnd) return;
    // With 3700 seconds stored, created at 10 and game time now 40, 3670 remain, shown as
    // 01:01:10. At zero or below the text stays at 00:00:00 instead of going negative.
    const int secs = otschet_sec + created - static_cast<int>(Time::time());
    if (secs <= 0) {
        tBadgeEnd->text = textEnd + " 00:00:00";
        return;
    }
    tBadgeEnd->text = fmt::format("{} {:02}:{:02}:{:02}", textEnd, secs / 3600, secs % 3600 / 60, secs % 60);
}

void GUIDevEventsDate::EventsDay::setMoreDay(std::string_view, bool value) {
    // Overrides what secondsLeftAwake chose; Update reads this flag to decide whether the slot
    // counts down. The text is ignored.
    lastDay = value;
}

void GUIDevEventsDate::Awake() {
    cs = this;
    // Cut to whole seconds; updateTimer measures the elapsed time from this value.
    curTime = static_cast<int>(Time::time());
    AnswerMessage("LangUpdateText", [this] { LangUpdateText(); });
}

void GUIDevEventsDate::OnDestroy() {
    if (cs == this) cs = nullptr;
}

bool GUIDevEventsDate::PlainName(std::string_view name) {
    // An empty name is refused too, so a key is never built around a missing part.
    if (name.empty()) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

std::string GUIDevEventsDate::WeekKey() const {
    if (!PlainName(eventName)) return {};
    // The account id keeps players on one device apart: event "spring" for account 42 gives
    // "qv_reward_week_spring_42".
    return fmt::format("qv_reward_week_{}_{}", eventName, Main::gid);
}

std::string GUIDevEventsDate::BadgeName() const {
    // Both New Year events share one title. Another plain name is looked up in upper case, so
    // "spring" uses REWARD_BADGE_SPRING.
    if (eventName == "ny2020" || eventName == "ny2021") return Lang::GetString("REWARD_BADGE_NEWYEAR");
    if (!PlainName(eventName)) return {};
    return Lang::GetString("REWARD_BADGE_" + Upper(eventName));
}

void GUIDevEventsDate::AddEvent(const engine::DateTime& start, const engine::DateTime& end, int bage,
                                int eventid, std::string_view name, int regularcase, int finalcase) {
    GUIDevEventsDate* self = cs;
    if (!self) return;
    const engine::DateTime now = Time::LocalNow();
    // Both times go through the same conversion, so only their difference matters. An event ending
    // at this very moment still passes the check below.
    const double left = Seconds(end) - Seconds(now);
    if (left < 0) return;
    self->eventName = std::string(name);
    self->eventid = eventid;
    self->regularcase = regularcase;
    self->finalcase = finalcase;
    self->eventYES = true;
    if (!PlainName(name))
        Debug::LogWarning(
            fmt::format("events: event {} has a name that is not a plain word; its texts and "
                        "week progress are left out",
                        eventid));
    EventsDay& slot = self->eventDay[static_cast<size_t>(self->eventNumber)];
    // Replaces the whole slot, so no badge, text or countdown from an earlier event carries over.
    slot = EventsDay(self->eventNumber, start, end);

    auto tpl = Template::Load(fmt::format("prefabs/reward/bage_reward_{}", bage));
    GameObject* badge =
        tpl ? engine::Instantiate(*tpl, Main::goProfile ? Main::goProfile->transform() : nullptr) : nullptr;
    if (badge) {
        badge->name = fmt::format("bage_reward_{}", badge->GetInstanceID());
        const auto& box = Case::box;
        // The case index comes from the caller, so its range and the entry itself are checked
        // before the icon is loaded. An unknown case leaves the badge with its own picture.
        const bool known = finalcase >= 0 && finalcase < static_cast<int>(box.size()) && box[finalcase];
        if (auto tex = known ? engine::Texture2D::Load("icons/" + box[finalcase]->texturename) : nullptr)
            for (auto* raw : badge->GetComponentsInChildren<engine::RawImage>(false))
                if (raw->gameObject()->name == "Case") raw->texture = tex;
        slot.addPrefab(badge, *self);
    } else {
        Debug::LogWarning(fmt::format("events: prefabs/reward/bage_reward_{} not found", bage));
    }
    // Capped so a far end date cannot overflow the whole seconds.
    slot.secondsLeftAwake(static_cast<int>(std::floor(std::min(left, 2.0e9))));

    // Below the badge, side by side, placed from the profile panel's upper left whatever the buttons'
    // own anchors.
    auto moveAside = [](Component* button, Vector2 pos) {
        // A missing or hidden button is left alone, and its neighbour does not move up to fill the
        // gap.
        if (!button || !button->gameObject()->activeSelf()) return;
        if (auto* rt = button->GetComponent<engine::RectTransform>()) {
            // Anchors and pivot are set before the position because anchoredPosition is measured
            // between them. With all at the upper left, a negative y means downward.
            rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0, 1);
            rt->anchoredPosition = pos;
            // Side by side, 108 apart.
            rt->sizeDelta = Vector2(100, rt->sizeDelta.y);
        }
    };
    moveAside(UIHomeFriends::Instance, Vector2(40, -560));
    moveAside(UIHomeDaily::Instance, Vector2(148, -560));
    // Runs after secondsLeftAwake because the text shows slot.days. On the last day Update then
    // replaces it with the countdown.
    self->LangUpdateText();
    self->RewardStart();
}

bool GUIDevEventsDate::HolidayIsActive(int id) {
    // The id is a slot index, not the announced event id; without a component or outside 0 to 15
    // the answer is false.
    if (!cs || id < 0 || id >= kSlots) return false;
    const EventsDay& slot = cs->eventDay[static_cast<size_t>(id)];
    return slot.filled && slot.otschet_sec >= 0;
}

void GUIDevEventsDate::RewardStart() {
    EventsDay& slot = eventDay[static_cast<size_t>(eventNumber)];
    if (!slot.sBadgeSlide) return;
    const std::string key = WeekKey();
    // With no usable key the slider shows 0, and a negative stored value is raised to 0 below.
    const int claimed = key.empty() ? 0 : Prefs::GetInt(key, 0);
    slot.sBadgeSlide->SetValue(static_cast<float>(claimed > 0 ? claimed : 0));
}

void GUIDevEventsDate::LangUpdateText() {
    EventsDay& slot = eventDay[static_cast<size_t>(eventNumber)];
    if (!slot.filled) return;
    if (slot.tBadgeName) slot.tBadgeName->text = BadgeName();
    slot.textEnd = Lang::GetString("REWARD_BADGE_END");
    if (slot.tBadgeEnd)
        slot.tBadgeEnd->text =
            fmt::format("{} {}{}", slot.textEnd, slot.days, Lang::GetString("REWARD_BADGE_END_DAY"));
}

void GUIDevEventsDate::Update() {
    // While rewards are hidden no text is redrawn; the countdown loses nothing, since it is worked
    // out from game time and not counted per frame.
    if (!eventYES || !GUIHome::cs || GUIHome::cs->meAuth != 1 || !GUIHome::cs->showReward) return;
    for (EventsDay& slot : eventDay) {
        if (!slot.filled) continue;
        // A filled slot whose badge is gone ends the scan, so later slots are not updated in this
        // frame.
        if (!slot.go) break;
        if (slot.lastDay) slot.updateTimer(curTime);
    }
}

void GUIDevEventsDate::OpenRewardCase() {
    GUIPreview::SetPreview(1, nullptr, -1);
    if (GUIPreview::cs && GUIPreview::cs->goRotate) GUIPreview::cs->goRotate->SetActive(false);
    if (!Main::goGUI) return;
    // The component comes first because GUIReward's Awake sets the cs that the next line uses to
    // hand over the event.
    Main::goGUI->AddComponent<GUIReward>();
    if (GUIReward::cs) GUIReward::cs->StartEventName(eventName, regularcase, finalcase);
}

void GUIDevEventsDate::delPrefs() {
    // Removes the progress of the current event and account only; an empty key means there is
    // nothing to delete.
    if (const std::string key = WeekKey(); !key.empty()) Prefs::DeleteKey(key);
}
