// The account panel on the start scene, opened from the profile's info menu: its first frame, the
// master's deletion status on the button and in the preferences, the deletion dialog's 90 s wait
// and its dates, logout, and a deletion and its undo against a scripted master.
#include <gtest/gtest.h>

#include <clocale>
#include <ctime>
#include <regex>

#include "core/Lang.h"
#include "engine/io/KeyStore.h"
#include "engine/render/Screenshot.h"
#include "menus/GUIMain.h"
#include "menus/GUIOptions.h"
#include "menus/ScreenShotter.h"
#include "menus/UIAccount.h"
#include "menus/UIHomeWidgets.h"
#include "tests/menus/MenuMaster.h"
#include "tests/support/PointerClick.h"

using engine::DateTime;
using testsupport::ScriptedTcpPeer;

namespace {

// Drives the account panel through real clicks and checks its texts, colours, stored preferences
// and network frames. Open leads from the home screen to the panel, SetStatus or a master's reply
// then brings up the delete button, and a tap on that builds the dialog in goPanel, whose parts
// the helpers find by path. The delete button is hidden until a status is known, so a test must
// supply one before tapping it. Most tests set the status directly; the last one exchanges the
// frames with a scripted master.
class Account : public menutest::MenuMaster {
protected:
    // The panel as a player opens it: the info button, then its account entry once that takes taps;
    // after the panel's first frame.
    UIAccount* Open() {
        // Without a connected master the info button may not exist yet, so a good status is
        // reported by hand to get it made. If it is still absent, the null return stops the test
        // at its own ASSERT_NE.
        if (!GUIHome::cs->InfoButton) GUIHome::SetMasterStatus(1, Lang::GetString("NET_OK"));
        if (!GUIHome::cs->InfoButton) return nullptr;
        if (GameObject::Find("CanvasMenu/Loading", true)) StepSeconds(4.5f, 0.1f);  // the splash goes
        Step();
        Click(GUIHome::cs->InfoButton->goButton->gameObject());
        StepSeconds(0.3f);
        Click(GUIHome::cs->InfoButton->goAccount.get());
        Step();
        return UIAccount::cs;
    }
    // Returns null both when no dialog is open and when the path is not found, so callers that
    // dereference the result need an open dialog with that child.
    static GameObject* DialogChild(UIAccount* a, const char* path) {
        Transform* t = a->goPanel ? a->goPanel->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    static std::string Header(UIAccount* a) { return a->tPopupHeader ? a->tPopupHeader->text : "<none>"; }
    static engine::Button* Action(UIAccount* a) {
        GameObject* go = DialogChild(a, "Info");
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }
    // The placeholder makes a comparison fail with readable text when the dialog or its label is
    // absent, instead of crashing the test.
    static std::string ActionText(UIAccount* a) {
        GameObject* go = DialogChild(a, "Info/Text");
        return go ? go->GetComponent<engine::Text>()->text : "<none>";
    }
    void Tap(const Ref<engine::Button>& b) {
        ASSERT_TRUE(b);
        Click(b->gameObject());
    }
    static Color Rgba(int r, int g, int b, int a) {
        return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    }
    // The tolerance absorbs float rounding but is far below one 8-bit colour step (1/255 is about
    // 0.0039), so neighbouring colours are still told apart.
    static void ExpectColour(const Color& c, const Color& want, const char* what) {
        EXPECT_NEAR(c.r, want.r, 1e-4) << what;
        EXPECT_NEAR(c.g, want.g, 1e-4) << what;
        EXPECT_NEAR(c.b, want.b, 1e-4) << what;
        EXPECT_NEAR(c.a, want.a, 1e-4) << what;
    }
    // Unix seconds of a local date at noon.
    static int LocalNoon(int y, int m, int d) {
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = m - 1;
        tm.tm_mday = d;
        tm.tm_hour = 12;
        tm.tm_isdst = -1;
        return static_cast<int>(std::mktime(&tm));
    }
    static DateTime Date(int y, int m, int d) {
        DateTime t;
        t.year = y;
        t.month = m;
        t.day = d;
        return t;
    }
    void SaveShot(bool pictures, const char* file) {
        if (!pictures) return;
        auto shot = engine::Screenshot::CaptureScreen();
        ASSERT_TRUE(shot);
        SavePng(*shot, file);
    }
};

}  // namespace

TEST_F(Account, FirstFrameFillsThePanelAndHidesTheDeletion) {
    Start();
    UIAccount* a = Open();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform()->parent()->gameObject()->name, "Back");
    EXPECT_EQ(a->tAccountName->text, "Ann <color=green>(ACTIVE)</color>");
    EXPECT_EQ(a->tAccountTable->text, Lang::GetString("PROFILE_ACCOUNT"));
    EXPECT_EQ(a->tAccountExitButton->text, Lang::GetString("PROFILE_LOGOUT"));
    EXPECT_EQ(a->tPolicyButton->text, Lang::GetString("CASE_OPEN"));
    EXPECT_FALSE(a->bAccountDelete->gameObject()->activeSelf()) << "until the master tells the status";
    EXPECT_FALSE(a->bLicense->transform()->parent()->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(a->goAccountDelete));
    // -1 stands for no status received, which keeps it apart from 0, a real status that offers the
    // deletion.
    EXPECT_EQ(a->statuscheck, -1);
    Tap(a->bPolicy);
    EXPECT_TRUE(Logged("OpenURL: " + std::string(UIAccount::kPolicyDefault)));

    // Another options page removes the panel.
    Click(GUIOptions::cs->goMenu[0].get());
    Step();
    EXPECT_EQ(UIAccount::cs, nullptr);
}

TEST_F(Account, StatusSetsTheButtonAndIsKeptPerAccount) {
    Start(812);
    UIAccount* a = Open();
    ASSERT_NE(a, nullptr);
    const Color before = a->bAccountDelete->GetComponent<engine::Image>()->color;
    struct Case {
        int status;
        const char* key;
        Color colour;
    };
    // The order matters: status 3 changes the label but not the colour, so it must follow 0 to be
    // expected in red. After status 1 the button would still be green.
    for (const auto& c : {Case{0, "PROFILE_DELETE", Rgba(200, 50, 0, 255)},
                          Case{3, "PROFILE_DELETE_CONFIRM_2", Rgba(200, 50, 0, 255)},  // colour unchanged
                          Case{1, "PROFILE_DELETE_CONFIRM_2", Rgba(0, 150, 50, 255)}}) {
        // Adding the status gives each case its own date (1700000000, 1700000003, 1700000001), so
        // a date left over from the previous case cannot pass.
        a->SetStatus(c.status, 1700000000 + c.status);
        EXPECT_TRUE(a->bAccountDelete->gameObject()->activeSelf());
        EXPECT_EQ(a->tAccountDeleteButton->text, Lang::GetString(c.key)) << c.status;
        ExpectColour(a->bAccountDelete->GetComponent<engine::Image>()->color, c.colour, c.key);
        EXPECT_EQ(a->statuscheck, c.status);
        EXPECT_EQ(Prefs::GetInt("qv_deleteprofilestatus_812"), c.status);
        EXPECT_EQ(Prefs::GetInt("qv_deleteprofiledate_812"), 1700000000 + c.status);
    }
    EXPECT_NE(before, Rgba(0, 150, 50, 255));
    // The info button reads the stored status when it is made: the pending label.
    UIHomeInfoButton* info = UIHomeInfoButton::cs;
    ASSERT_NE(info, nullptr);
    // The loop ends on status 1, so that is what the preferences hold now. The button was made
    // before it was stored and has to be told to read it again.
    info->CheckDeleteAccount();
    EXPECT_TRUE(Shown(info->goAccountDeleted));
    EXPECT_EQ(info->tAccountDeleted->text, Lang::GetString("PROFILE_DELETE_WAITE"));
}

TEST_F(Account, DeletionWaitsNinetySecondsAndClosingRestartsTheCount) {
    Start();
    UIAccount* a = Open();
    ASSERT_NE(a, nullptr);
    a->SetStatus(0, 0);
    Tap(a->bAccountDelete);
    ASSERT_TRUE(a->goPanel);
    EXPECT_EQ(a->goPanel->name, fmt::format("unlockbar_{}", a->goPanel->GetInstanceID()));
    EXPECT_EQ(Header(a), Lang::GetString("PROFILE_DELETE_HEADER_0"));
    // The number and the absence of the +days+ marker together show that the placeholder in the
    // translated text was replaced by 30.
    EXPECT_NE(a->tPopupDesc->text.find("30"), std::string::npos);
    EXPECT_EQ(a->tPopupDesc->text.find("+days+"), std::string::npos);
    EXPECT_NE(a->tPopupDesc->text.find("\n\n" + Lang::GetString("PROFILE_DELETE_DESC_0_1")),
              std::string::npos);
    for (const char* hidden :
         {"Buy", "attach/bg", "attach/icon", "attach/done", "primetext", "Detail", "cost"})
        EXPECT_FALSE(DialogChild(a, hidden)->activeSelf()) << hidden;
    ExpectColour(a->imgInfo->color, Rgba(255, 100, 0, 150), "waiting");

    // "WAIT" stands only in the frame the dialog is made; the count follows at once.
    const std::regex count("<size=30>(\\d\\d\\.\\d\\d)</size>");
    // Gives -1 for any text that is not a running count, so the lower bounds below fail on it. The
    // pattern wants two digits on each side of the point: "05.00" reads as 5, while "5.00" gives
    // -1.
    auto left = [&] {
        std::smatch m;
        const std::string s = ActionText(a);
        return std::regex_match(s, m, count) ? std::stof(m[1]) : -1.0f;
    };
    EXPECT_GT(left(), 89.9f) << ActionText(a);
    EXPECT_LE(left(), 90.0f);
    // 340 steps of 0.25 s leave about 5 s, which brings the count into the range where a leading
    // zero is needed.
    StepSeconds(85.0f, 0.25f);
    EXPECT_GT(left(), 0.0f) << ActionText(a) << ": two digits before the point";
    EXPECT_LE(left(), 5.0f);
    // Nothing to confirm yet: the button takes no press.
    EXPECT_FALSE(testsupport::PressReaches(DialogChild(a, "Info")));
    EXPECT_EQ(Header(a), Lang::GetString("PROFILE_DELETE_HEADER_0"));

    // Back closes the dialog and its backdrop and stops the count; reopening starts it again.
    Tap(Ref<engine::Button>(DialogChild(a, "Back")->GetComponent<engine::Button>()));
    // The count must stop with the tap itself, while the dialog object is only expected to be gone
    // after the next step.
    EXPECT_FALSE(a->bInTimer);
    Step();
    EXPECT_FALSE(a->goPanel);
    EXPECT_EQ(a->GetComponent<ScreenShotter>(), nullptr);
    Tap(a->bAccountDelete);
    // A count resumed from the closed dialog would stand near 5 here, so a value above 89.9 proves
    // a fresh start.
    EXPECT_GT(left(), 89.9f) << ActionText(a);
    StepSeconds(90.0f, 0.25f);
    EXPECT_EQ(ActionText(a), Lang::GetString("PROFILE_DELETE_CONFIRM_0"));
    ExpectColour(a->imgInfo->color, Rgba(255, 15, 0, 150), "ready");
    EXPECT_TRUE(Action(a)->enabled());
    // A second listener would run the action twice on one tap, so opening the dialog again must
    // not add one to the button.
    EXPECT_EQ(Action(a)->onClick.listenerCount(), 1);

    // The count keeps a point whatever the locale.
    EXPECT_EQ(UIAccount::TimerText(90.0f), "90.00");
    // Both locales write a decimal comma, which would turn the count into "05,25" if the
    // formatting followed them. Where neither is installed this check is skipped.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "ru_RU.UTF-8")) {
        std::locale::global(std::locale(std::setlocale(LC_ALL, nullptr)));
        const std::string s = UIAccount::TimerText(5.25f);
        // The locale is shared by the whole process, so it is put back before the comparison, and
        // a failure cannot leave it set for later tests.
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
        EXPECT_EQ(s, "05.25");
    }
}

TEST_F(Account, RequestedDeletionShowsItsDateAndOffersTheUndo) {
    struct Case {
        DateTime from, to;
    };
    // The cases cover a span inside one month, a leap year and a change of year. From 15 February
    // 2028, 14 days reach the 29th and the other 16 give 16 March; from 20 December, 11 days reach
    // the 31st and 19 more give 19 January.
    for (const auto& c :
         {Case{Date(2027, 3, 1), Date(2027, 3, 31)}, Case{Date(2028, 2, 15), Date(2028, 3, 16)},
          Case{Date(2026, 12, 20), Date(2027, 1, 19)}}) {
        const DateTime d = UIAccount::AddDays(c.from, 30);
        EXPECT_EQ(std::tie(d.year, d.month, d.day), std::tie(c.to.year, c.to.month, c.to.day)) << c.to.day;
    }
    const std::string name = std::locale("").name();
    // ShortDate is compared with a fixed text only under the C locale, since others may order the
    // parts differently. The header checks call ShortDate themselves and so hold in any locale.
    if (name == "C" || name.starts_with("C.")) {
        EXPECT_EQ(UIAccount::ShortDate(Date(2027, 3, 31)), "03/31/27");
    }

    Start();
    UIAccount* a = Open();
    ASSERT_NE(a, nullptr);
    // The master's date is the day of the request; the header must show the day 30 days later, 31
    // March.
    a->SetStatus(1, LocalNoon(2027, 3, 1));
    Tap(a->bAccountDelete);
    EXPECT_EQ(Header(a),
              Lang::GetString("PROFILE_DELETE_HEADER_1") + " " + UIAccount::ShortDate(Date(2027, 3, 31)));
    EXPECT_EQ(a->tPopupDesc->text, Lang::GetString("PROFILE_DELETE_DESC_1"));
    EXPECT_EQ(ActionText(a), Lang::GetString("PROFILE_DELETE_CONFIRM_1"));
    ExpectColour(a->imgInfo->color, Rgba(0, 100, 255, 150), "undo");
    EXPECT_FALSE(a->bInTimer);

    // An unknown state fills nothing.
    a->tPopupHeader->text = "kept";
    a->ShowDeleteDialog(9);
    EXPECT_EQ(Header(a), "kept");
}

TEST_F(Account, LogoutForgetsTheLoginAndReturnsToTheProfile) {
    Start();
    // Both login entries are stored first, so that their absence after the tap shows the logout
    // removed them.
    Prefs::SetString("qvx_auth_id", "812");
    ASSERT_TRUE(engine::KeyStore::SetProtectedString("qvx_auth_key", "cached-key-9"));
    UIAccount* a = Open();
    ASSERT_NE(a, nullptr);
    Tap(a->bAccountExit);
    EXPECT_FALSE(Prefs::HasKey("qvx_auth_id"));
    EXPECT_FALSE(Prefs::HasKey("qvx_auth_key"));
    EXPECT_TRUE(GUIHome::show);
    EXPECT_FALSE(UIHomeInfoButton::cs->gameObject()->activeSelf());
    EXPECT_TRUE(Logged("notification 255"));
    EXPECT_EQ(Main::gid, 812) << "the identity stays until the restart";
    Step();
    EXPECT_EQ(UIAccount::cs, nullptr) << "leaving the options screen removes the panel";
}

// The whole deletion against a scripted master: the status asked, the deletion requested once after
// the wait, then undone, with the exact frames; pictures of the panel and of the dialog.
TEST_F(Account, DeletionAndUndoSendTheirRequests) {
    // When no picture engine is available this is false and SaveShot does nothing, but the frame
    // and text checks still run.
    const bool pictures = StartPictureEngine(1280, 720);
    ScriptedTcpPeer master;
    StartWithMaster(master);
    // The dialog dates a new request from the local day, so the day is fixed: 28 December plus 30
    // days is 27 January 2027, as the header check below expects.
    Time::SetLocalDateOverride(Date(2026, 12, 28));
    UIAccount* a = Open();
    ASSERT_NE(a, nullptr);
    auto ask = Expect(master, 42);
    ASSERT_TRUE(ask);
    // The payload byte tells the requests apart: 0 asks for the status, 1 requests the deletion
    // and 2 undoes it. This frame is five bytes long: the marker, 42, the length as 5 and 0, then
    // the payload 0.
    EXPECT_EQ(*ask, Frame(42, std::vector<uint8_t>{0}));

    // The reply carries the status byte first and the date after it. It is handled while frames
    // are stepped, hence the wait on statuscheck before the button is tapped.
    Send(master, 42, [] {
        NET::WRITE_BYTE(0);
        NET::WRITE_LONG(0);
    });
    ASSERT_TRUE(Until([&] { return a->statuscheck == 0; }));
    StepSeconds(0.5f);
    SaveShot(pictures, "menu_account.png");

    Tap(a->bAccountDelete);
    StepSeconds(45.0f, 0.25f);
    SaveShot(pictures, "menu_account_wait.png");
    // Together with the 45 s above this makes 90.5 s, half a second past the end of the count.
    StepSeconds(45.5f, 0.25f);
    SaveShot(pictures, "menu_account_delete.png");
    EXPECT_TRUE(All(master, 42, 200).empty()) << "nothing sent while waiting";
    Tap(Ref<engine::Button>(Action(a)));
    EXPECT_FALSE(testsupport::PressReaches(DialogChild(a, "Info"))) << "hidden: no second tap";
    // All keeps listening after the first match, where Expect would return, so a request sent
    // twice is caught by the size check.
    auto sent = All(master, 42);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Frame(42, std::vector<uint8_t>{1}));
    EXPECT_EQ(Header(a),
              Lang::GetString("PROFILE_DELETE_HEADER_1") + " " + UIAccount::ShortDate(Date(2027, 1, 27)));
    EXPECT_FALSE(DialogChild(a, "Info")->activeSelf());
    EXPECT_EQ(a->statuscheck, 0) << "until the master says otherwise";

    // The master confirms the request; the dialog opened again offers the undo.
    Tap(Ref<engine::Button>(DialogChild(a, "Back")->GetComponent<engine::Button>()));
    Send(master, 42, [] {
        NET::WRITE_BYTE(1);
        NET::WRITE_LONG(LocalNoon(2026, 12, 28));
    });
    // The dialog is chosen from the status at the time of the tap, so reopening it before this
    // reply arrives would offer the deletion again instead of the undo.
    ASSERT_TRUE(Until([&] { return a->statuscheck == 1; }));
    EXPECT_EQ(Prefs::GetInt("qv_deleteprofilestatus_812"), 1);
    Tap(a->bAccountDelete);
    StepSeconds(0.5f);
    SaveShot(pictures, "menu_account_requested.png");
    Tap(Ref<engine::Button>(Action(a)));
    auto undo = Expect(master, 42);
    ASSERT_TRUE(undo);
    EXPECT_EQ(*undo, Frame(42, std::vector<uint8_t>{2}));
    EXPECT_EQ(Header(a), Lang::GetString("PROFILE_DELETE_HEADER_2"));
    EXPECT_EQ(a->tPopupDesc->text, Lang::GetString("PROFILE_DELETE_DESC_2"));
    EXPECT_FALSE(DialogChild(a, "Info")->activeSelf());
    StepSeconds(0.5f);
    SaveShot(pictures, "menu_account_undone.png");

    // Logging out keeps the connection.
    Tap(Ref<engine::Button>(DialogChild(a, "Back")->GetComponent<engine::Button>()));
    Tap(a->bAccountExit);
    EXPECT_FALSE(master.WaitClosed(300));
}
