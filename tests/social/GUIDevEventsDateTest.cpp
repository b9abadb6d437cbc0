// The dated event on the start scene's profile panel, on an injected calendar and game clock: what
// is ignored, the days text, the live countdown and when it runs, the name keys, the week slider,
// the console's event word, the home buttons moved aside and the badge's tap, with its picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Console.h"
#include "core/Main.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "inventory/GUIPreview.h"
#include "menus/GUIHome.h"
#include "menus/UIHomeWidgets.h"
#include "social/GUIDevEventsDate.h"
#include "social/GUIReward.h"
#include "tests/menus/MenuMaster.h"

namespace {

// Time parts left out mean midnight, so At(2026, 3, 11) is the very start of that day and works as
// an end date 5000 s after the fixture's clock.
engine::DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    engine::DateTime d;
    d.year = year;
    d.month = month;
    d.day = day;
    d.hour = hour;
    d.minute = minute;
    d.second = second;
    return d;
}

// Tests reach the component through ev, which Open fills. A test that creates another component
// has to point ev at it, because AddEvent is static and takes no component.
class Events : public menutest::MenuMaster {
protected:
    void SetUp() override {
        MenuMaster::SetUp();
        // 5000 s before midnight.
        Time::SetLocalDateOverride(At(2026, 3, 10, 22, 36, 40));
    }
    // The date override is static, so it is taken off here; otherwise the fixed day would still
    // hold in the next test.
    void TearDown() override {
        Time::SetLocalDateOverride(std::nullopt);
        MenuMaster::TearDown();
    }
    // The picture engine has to be running before the scene starts. pictures stays false when no
    // picture was asked for or that engine did not start, and the drawing steps are then skipped.
    void Open(bool picture = false) {
        pictures = picture && StartPictureEngine(1280, 720);
        Start();
        StepSeconds(4.2f, 0.05f);  // the splash goes
        ASSERT_NE(GUIDevEventsDate::cs, nullptr);
        ev = GUIDevEventsDate::cs;
    }
    // The regular case is one below the final one, 14 and 15 by default, so a test can tell the
    // two apart.
    void Add(const engine::DateTime& end, const char* name = "hw22", int finalcase = 15) {
        GUIDevEventsDate::AddEvent(At(2026, 3, 1), end, 0, 7, name, finalcase - 1, finalcase);
    }
    // The profile is the player's own and shown: the countdown runs.
    static void OwnProfile(bool own) {
        // showReward is true on both paths, so meAuth alone decides between a running and a frozen
        // countdown.
        GUIHome::cs->meAuth = own ? 1 : 0;
        GUIHome::cs->showReward = true;
    }
    std::string EndText() const {
        return ev->eventDay[0].tBadgeEnd ? ev->eventDay[0].tBadgeEnd->text : "<none>";
    }
    // rfind from position 0 is a prefix test. The direct children of the profile are searched, and
    // the result keeps their sibling order.
    static std::vector<GameObject*> Badges() {
        std::vector<GameObject*> out;
        for (Transform* t : Main::goProfile->transform()->children())
            if (t->gameObject()->name.rfind("Event_bage_", 0) == 0) out.push_back(t->gameObject());
        return out;
    }

    GUIDevEventsDate* ev = nullptr;
    bool pictures = false;
};

}  // namespace

TEST_F(Events, AddedIgnoredAndActive) {
    Open();
    EXPECT_FALSE(GUIDevEventsDate::HolidayIsActive(0));
    Add(At(2026, 3, 10, 22, 36, 39));  // a second ago
    EXPECT_FALSE(GUIDevEventsDate::HolidayIsActive(0)) << "past the end";
    EXPECT_TRUE(Badges().empty());

    // 3 days and 5 hours: the days text, no countdown.
    Time::SetLocalDateOverride(At(2026, 3, 10, 0, 0, 0));
    Add(At(2026, 3, 13, 5, 0, 0));
    EXPECT_TRUE(GUIDevEventsDate::HolidayIsActive(0));
    // Both ids must be answered with false although an event is active at this point.
    for (int id : {-1, 16}) EXPECT_FALSE(GUIDevEventsDate::HolidayIsActive(id)) << id;
    EXPECT_FALSE(ev->eventDay[0].lastDay);
    EXPECT_EQ(EndText(), "ENDS IN 3 D.");
    OwnProfile(true);
    // The profile now meets the countdown's conditions, but lastDay is false, so two seconds of
    // frames must leave the days text as it was.
    StepSeconds(2);
    EXPECT_EQ(EndText(), "ENDS IN 3 D.");
    // AddEvent has run twice by now; the event already over made no badge.
    ASSERT_EQ(Badges().size(), 1u);
    EXPECT_EQ(Badges()[0]->transform()->GetSiblingIndex(), 1);
    // Once added, it stays active past its end.
    Time::SetLocalDateOverride(At(2026, 5, 1));
    EXPECT_TRUE(GUIDevEventsDate::HolidayIsActive(0));
}

TEST_F(Events, CountdownOnTheGameClock) {
    Open(true);
    OwnProfile(true);
    UIHomeFriends::SetActive(true);
    UIHomeDaily::SetActive(true);
    // Added 30 s of game time after the component was created.
    while (static_cast<int>(Time::time()) - ev->curTime < 30) Step(1, 0.25f);
    // The calendar stands at 22:36:40, so midnight is 5000 s away. The calendar is fixed and the
    // countdown moves with the game clock, which is already 30 s past curTime.
    Add(At(2026, 3, 11));
    EXPECT_TRUE(ev->eventDay[0].lastDay);
    EXPECT_EQ(ev->eventDay[0].otschet_sec, 5000);
    // A step of zero length refreshes the text without moving the clock: 5000 - 30 = 4970 s, which
    // is 01:22:50.
    Step(1, 0.0f);
    EXPECT_EQ(EndText(), "ENDS IN 01:22:50");
    if (pictures) {
        auto shot = engine::Screenshot::CaptureScreen();
        ASSERT_TRUE(shot);
        SavePng(*shot, "event_badge.png");
    }
    // Only while the own profile is shown.
    OwnProfile(false);
    const std::string frozen = EndText();
    StepSeconds(3, 0.25f);
    EXPECT_EQ(EndText(), frozen);

    // Added as the component is created: the full time, then counting down.
    OwnProfile(true);
    OwnProfile(true);
    GameObject* other = GameObject::Create("Events2");
    ev = other->AddComponent<GUIDevEventsDate>();
    // The newest component takes over cs, so the static AddEvent below reaches this one. Its
    // curTime is fresh, nothing has elapsed yet, and the full 5000 s show as 01:23:20.
    ASSERT_EQ(GUIDevEventsDate::cs, ev);
    Add(At(2026, 3, 11));
    Step(1, 0.0f);
    EXPECT_EQ(EndText(), "ENDS IN 01:23:20");
    StepSeconds(1, 0.25f);
    EXPECT_EQ(EndText(), "ENDS IN 01:23:19");

    // Near the end it stops at zero.
    ev->eventDay[0].otschet_sec = static_cast<int>(Time::time()) - ev->curTime + 2;
    // Two seconds were left and four pass, so an unbounded count would reach -2.
    StepSeconds(4, 0.25f);
    EXPECT_EQ(EndText(), "ENDS IN 00:00:00");
}

TEST_F(Events, NamesKeysAndTheWeekSlider) {
    // The rows pair a name with its badge title and a stored week with the slider. A plain name
    // without a title of its own shows its text key, a negative week shows as 0, and a name with
    // punctuation gets no key, so its stored 4 is not read.
    struct Case {
        const char* name;
        const char* title;
        int stored;  // the week preference, -1 for none
        float slider;
        bool plain;
    };
    const std::vector<Case> cases = {
        {"hw22", "HALLOWEEN", 3, 3, true},
        {"ny2021", "NEW YEAR", -1, 0, true},
        {"spring", "REWARD_BADGE_SPRING", -5, 0, true},
        {"a.b/../x", "", 4, 0, false},
    };
    Open();
    // The week key ends in the account id, so gid is set before the events are added.
    Main::gid = 812;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string key = std::string("qv_reward_week_") + c.name + "_812";
        // -1 stands for an absent preference, while -5 is really stored to try a negative value.
        if (c.stored == -1)
            Prefs::DeleteKey(key);
        else
            Prefs::SetInt(key, c.stored);
        Add(At(2026, 4, 1), c.name);
        ASSERT_TRUE(ev->eventDay[0].tBadgeName);
        EXPECT_EQ(ev->eventDay[0].tBadgeName->text, c.title);
        ASSERT_TRUE(ev->eventDay[0].sBadgeSlide);
        EXPECT_FLOAT_EQ(ev->eventDay[0].sBadgeSlide->value, c.slider);
        EXPECT_EQ(ev->WeekKey().empty(), !c.plain);
        EXPECT_EQ(Logged("not a plain word"), !c.plain);
        EXPECT_TRUE(GUIDevEventsDate::HolidayIsActive(0)) << "the event itself stays";
        EXPECT_EQ(ev->eventName, c.name);
    }
    EXPECT_EQ(Badges().size(), cases.size()) << "each announcement makes a badge";
}

TEST_F(Events, ConsoleWordHomeButtonsAndTheBadgeTap) {
    Open();
    UIHomeFriends::SetActive(true);
    UIHomeDaily::SetActive(true);
    Console::Command("event 5 1 9");
    Step();
    EXPECT_FALSE(GUIDevEventsDate::HolidayIsActive(0)) << "the word's end date has passed";
    // Going back to December 2022 puts the same console word before its end date, so it is now
    // accepted.
    Time::SetLocalDateOverride(At(2022, 12, 1));
    Console::Command("event 5 1 9");
    Step();
    ASSERT_TRUE(GUIDevEventsDate::HolidayIsActive(0));
    EXPECT_EQ(ev->eventName, "halloween");
    EXPECT_EQ(ev->eventid, 5);
    EXPECT_EQ(ev->regularcase, 8);
    EXPECT_EQ(ev->finalcase, 9);
    // The first pair is spelled out so that the list's type can be deduced; Component* lets two
    // different widget classes share the loop.
    for (auto [button, x] :
         {std::pair<Component*, float>{UIHomeFriends::Instance, 40}, {UIHomeDaily::Instance, 148}}) {
        ASSERT_NE(button, nullptr);
        auto* rt = button->GetComponent<engine::RectTransform>();
        EXPECT_EQ(rt->anchoredPosition, Vector2(x, -560));
    }
    // The refused first command left no badge, so the one tapped below belongs to the accepted
    // event.
    ASSERT_EQ(Badges().size(), 1u);
    Click(Badges()[0]);
    EXPECT_TRUE(GUIPreview::show);
    ASSERT_NE(GUIReward::cs, nullptr);
    EXPECT_EQ(GUIReward::cs->NAMEEVENT, "halloween");
    EXPECT_EQ(GUIReward::cs->finalcase, 9);
}
