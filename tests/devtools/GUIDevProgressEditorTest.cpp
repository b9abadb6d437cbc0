// The progress editor, pressed and typed into where a developer would: choosing a weapon reads its
// levels, the level count's bounds, the requirement kind and count, assigning attachments to the
// two rows and removing them, the grid's rows, and SAVE against a golden text the reader reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "core/GUIDevWeapon.h"
#include "core/GUIM.h"
#include "core/Items.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/TEX.h"
#include "devtools/GUIDevProgress.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "match/Controll.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FakeWeaponModel.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using engine::Input;

namespace {

// Drives the progress editor through queued mouse and key input on a 1280 x 720 screen, with a
// small made-up catalogue and weapon texts in a temporary directory. Each helper turns a GUI
// rectangle into a press and steps the engine so that the editor handles it. The tests then look
// at the static level table, the level count and the editor's own fields. Open has to come before
// the other presses, because it shows the editor and chooses the rifle, which loads its levels.
// The resource root and working directory are process-wide, so the fixture saves and restores
// them.
constexpr int kRifle = 5, kMuzzles = 20, kScopes = 60;

// Binary mode keeps line endings as written, which the golden comparison relies on. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Holds the temporary directory, the catalogue setup and the press helpers for both the logic
// tests and the picture test.
class ProgressEditor : public testsupport::EngineFixture {
protected:
    // The picture tests draw for real.
    virtual bool Pictures() const { return false; }
    void SetUp() override {
        EngineFixture::SetUp();
        if (Pictures()) {
            if (!StartPictureEngine(1280, 720)) GTEST_SKIP() << "no OpenGL on this machine";
            GUIM::Init();
            TEX::Init();
        }
        engine::Screen::SetSize(1280, 720);  // one reference unit is one pixel
        // Both old paths are taken before anything changes them, so that TearDown can put them
        // back.
        m_oldRoot = Resources::Root();
        m_oldCwd = fs::current_path();
        fs::create_directories(m_dir.path() / "Res" / "wdata");
        fs::create_directories(m_dir.path() / "Res" / "pdata");
        // The rifle takes muzzles 1-12 and scope 1; muzzle 13 and the other scopes it does not.
        std::string use;
        for (int n = 1; n <= 12; ++n) use += "muzzleuse" + std::to_string(n) + " 1\n";
        // The temporary stream closes at the end of the statement, so the text is complete on disk
        // before a weapon is built from it.
        std::ofstream(m_dir.path() / "Res" / "wdata" / "c_rifle.txt", std::ios::binary)
            << use << "scopeuse1 1\n";
        // The fields are level, requirement kind, requirement count, prime item and type, then
        // free item and type. Level 0 therefore asks for 7 of kind 3 and gives nothing, and level
        // 1 gives item 21, which is muzzle 2, in the prime row.
        std::ofstream(m_dir.path() / "Res" / "pdata" / "progress_rifle.txt", std::ios::binary)
            << "content 0 3 7 0 0 0 0\ncontent 1 0 5 21 1 0 0\n";
        Resources::SetRoot(m_dir.path());
        // Loading reads below the resource root while saving writes below the working directory.
        // Pointing both at one directory lets a saved table be loaded again.
        fs::current_path(m_dir.path());
        Main::UseNewWeaponData = false;  // weapons are built from the texts, as in the weapon editor

        auto rifle = std::make_shared<GameClass::WeaponInfo>(kRifle, 0, "RIFLE");
        rifle->pgo = testsupport::FakeWeaponModel();
        Items::iteminfo[kRifle] = rifle;
        // A category has a first id and a number of items. An attachment's local number is its id
        // minus the first id plus 1, so id 20 is muzzle 1 and id 32 is muzzle 13.
        Items::catoffset[1] = kMuzzles;
        Items::catpos[1] = 13;
        for (int k = 0; k < 13; ++k)
            Items::iteminfo[static_cast<size_t>(kMuzzles + k)] =
                std::make_shared<GameClass::AttachInfo>(kMuzzles + k, 1, "MUZZLE" + std::to_string(k + 1));
        Items::catoffset[4] = kScopes;
        Items::catpos[4] = 20;
        for (int k = 0; k < 20; ++k)
            Items::iteminfo[static_cast<size_t>(kScopes + k)] =
                std::make_shared<GameClass::BaseItemInfo>(kScopes + k, 4, "SCOPE" + std::to_string(k + 1));

        GameObject::Create("Weapon")->AddComponent<Shooter>();
        GameObject* dev = GameObject::Create("GUIDEV");
        dev->AddComponent<GUIDevWeapon>();
        editor = dev->AddComponent<GUIDevProgress>();
        Log::SetActive(true);
        Step();
    }
    void TearDown() override {
        // The process leaves the temporary directory before that member is destroyed after
        // TearDown.
        fs::current_path(m_oldCwd);
        Resources::SetRoot(m_oldRoot);
        EngineFixture::TearDown();
    }

    // A press at the middle of a rectangle of the GUI pass (reference units, y down).
    void Tap(float x, float y, float w, float h) {
        // GUI rectangles count y downwards and the mouse counts it upwards, hence the flip. For
        // Minus, the middle of (240, 598, 20, 20) is (250, 608), which becomes (250, 112) at a
        // height of 720.
        const Vector2 at(x + w / 2, static_cast<float>(engine::Screen::height()) - (y + h / 2));
        Input::QueueMouseMove(at);
        Input::QueueMouseDown(at);
        // Press and release go into separate frames, so that the GUI sees the button held down
        // before it goes up.
        Step();
        Input::QueueMouseUp(at);
        Step();
    }
    void TapWeapon() { Tap(28, 68 + 2, 260, 28); }
    void Minus() { Tap(240, 598, 20, 20); }
    void Plus() { Tap(290, 598, 20, 20); }
    void TapKind() { Tap(240, 628, 70, 30); }
    void TapX() { Tap(100, 720 - 50, 40, 40); }
    void TapSave() { Tap(10, 720 - 120, 100, 40); }
    // Level boxes stand 80 apart, with the free row 90 below the prime row. Level 2 in the free
    // row is the box at (494, 600).
    void TapLevel(int i, bool free) {
        Tap(330 + 4 + 80.0f * static_cast<float>(i), 508 + (free ? 92 : 2), 76, 76);
    }
    // Box (l, m) of the attachment grid.
    void TapGrid(int l, int m) {
        Tap(330 + 4 + 94.0f * static_cast<float>(l), 20 + 4 + 94.0f * static_cast<float>(m), 90, 90);
    }
    // The step between showing the editor and choosing the weapon is needed because a press on a
    // closed editor does nothing.
    void Open() {
        GUIDevProgress::SetActive(true);
        Step();
        TapWeapon();
        ASSERT_TRUE(Shooter::weapon[0]);
    }
    // Returns null for a level without a record. The table owns the record, so the pointer must
    // not be kept across a press that may remove it; the tests ask again each time.
    static GameClass::WeaponProgress* Level(int i) {
        return GUIDevProgress::wp[static_cast<size_t>(i)].get();
    }

    testsupport::TempDir m_dir;
    fs::path m_oldRoot, m_oldCwd;
    GUIDevProgress* editor = nullptr;
};

TEST_F(ProgressEditor, ChoosingAWeaponReadsItsLevelsAndTheCountStaysWithin0And100) {
    TapWeapon();
    EXPECT_FALSE(Shooter::weapon[0]) << "closed, nothing is pressed";
    Open();
    EXPECT_TRUE(Controll::active && Controll::developer);
    EXPECT_EQ(GUIDevProgress::wpcount, 2);
    // Choosing a weapon selects no level, so a test must press a level box before it edits one.
    EXPECT_EQ(editor->currwp, -1);
    ASSERT_TRUE(Level(1) && Level(1)->pc);
    EXPECT_EQ(Level(1)->pc->unlock_id, 21);

    // Three presses from a count of 2 go 2, 1, 0 and then stay at 0.
    Minus();
    Minus();
    Minus();
    EXPECT_EQ(GUIDevProgress::wpcount, 0) << "not below 0";
    EXPECT_TRUE(Level(1)) << "hidden levels keep their records";
    // The count is set directly to stand one below the upper bound: the first press reaches 100
    // and the second changes nothing.
    GUIDevProgress::wpcount = 99;
    Plus();
    Plus();
    EXPECT_EQ(GUIDevProgress::wpcount, 100) << "not above 100";

    GUIDevProgress::SetActive(false);
    EXPECT_FALSE(GUIDevProgress::show || Controll::active || Controll::developer);
    EXPECT_TRUE(Level(1)) << "closing keeps the levels";
}

TEST_F(ProgressEditor, RequirementKindCyclesAndAStoredPlayerLevelStaysUntilPressed) {
    Open();
    TapLevel(0, false);
    ASSERT_EQ(editor->currwp, 0);
    // Selecting a level copies its stored count into the text field.
    EXPECT_EQ(editor->sCount, "7");
    ASSERT_EQ(Level(0)->require_type, 3);
    // A kind without a name is shown as its number.
    EXPECT_EQ(editor->TypeName(3), "3");
    EXPECT_NE(GUIDevProgress::TableText().find("content 0 3 7"), std::string::npos)
        << "written back as it is";
    // Kind 3 is outside the cycle: the first press leads to HARD, and further presses go round the
    // three named kinds without coming back to 3.
    const char* names[] = {"HARD", "SOFT", "WLVL", "HARD"};
    for (const char* name : names) {
        TapKind();
        EXPECT_EQ(editor->TypeName(Level(0)->require_type), name);
    }
    // The count: a whole number stands; anything else stores 0.
    struct Case {
        const char* text;
        int count;
    } counts[] = {{"12", 12}, {"-4", -4}, {"", 0}, {"1-2", 0}};
    for (const Case& c : counts) {
        Tap(240, 668, 70, 30);
        // The extra 9 is there to be deleted. End moves the caret behind it and Backspace removes
        // it, so the editor sees a real edit that leaves the case's text: "129" becomes "12" and
        // 12 is stored.
        editor->sCount = c.text + std::string("9");
        Input::QueueKeyDown(engine::KeyCode::End);
        Step();
        Input::QueueKeyDown(engine::KeyCode::Backspace);
        Step();
        EXPECT_EQ(Level(0)->require_count, c.count) << c.text;
    }
}

TEST_F(ProgressEditor, AssigningCreatesTheLevelAndTheCrossRemovesRowsThenTheRecord) {
    Open();
    EXPECT_FALSE(Level(2));
    Plus();
    TapLevel(2, false);
    TapX();
    EXPECT_FALSE(Level(2)) << "no record: neither requirement controls nor the cross";
    // The rifle takes muzzles 1-12: a row holds 10 boxes at 1280 x 720, so muzzles 11 and 12
    // wrap onto row 1; the scopes start on row 3.
    TapGrid(1, 1);
    ASSERT_TRUE(Level(2) && Level(2)->pc);
    EXPECT_EQ(Level(2)->pc->unlock_id, kMuzzles + 11);
    // A second press in the grid replaces the item in the selected row.
    TapGrid(0, 0);
    ASSERT_TRUE(Level(2) && Level(2)->pc) << "the first item creates level and content";
    EXPECT_EQ(Level(2)->id, 2);
    EXPECT_EQ(Level(2)->require_type, 0);
    EXPECT_EQ(Level(2)->pc->unlock_id, kMuzzles);
    EXPECT_EQ(Level(2)->pc->unlock_type, 1);
    EXPECT_FALSE(Level(2)->fc);
    // The selected row decides where a grid press goes: with the free box chosen the scope lands
    // in fc and pc keeps its muzzle.
    TapLevel(2, true);
    TapGrid(0, 3);
    ASSERT_TRUE(Level(2)->fc);
    EXPECT_EQ(Level(2)->fc->unlock_id, kScopes);
    TapGrid(1, 3);
    EXPECT_EQ(Level(2)->fc->unlock_id, kScopes) << "scope 2 is not accepted, so not in the grid";

    // The cross clears the selected row, here the free one. The record stays because the prime row
    // still has content.
    TapX();
    ASSERT_TRUE(Level(2));
    EXPECT_FALSE(Level(2)->fc);
    EXPECT_TRUE(Level(2)->pc);
    TapLevel(2, false);
    TapX();
    EXPECT_FALSE(Level(2)) << "both rows gone: the record goes";
}

TEST_F(ProgressEditor, AcceptedAttachmentsStayInsideTheWeaponsMarks) {
    Open();
    struct Case {
        int id;
        bool accepted;
    } cases[] = {{kRifle, false},      {kMuzzles, true},     {kMuzzles + 12, false}, {kScopes, true},
                 {kScopes + 1, false}, {kScopes + 19, false}};  // local number 20, beyond the 16 scope marks
    for (const Case& c : cases)
        EXPECT_EQ(GUIDevProgress::isWeaponAttach(Items::GetItem(c.id)), c.accepted) << c.id;
    // The marks are read from the built weapon, so an id that was accepted a moment ago is refused
    // once there is none.
    Shooter::weapon[0] = nullptr;
    EXPECT_FALSE(GUIDevProgress::isWeaponAttach(Items::GetItem(kMuzzles))) << "no weapon built";
}

TEST_F(ProgressEditor, SaveWritesTheGoldenTextTheReaderReadsBack) {
    Open();
    TapLevel(0, true);
    TapGrid(2, 0);                // muzzle 3 as the free content of level 0
    GUIDevProgress::wpcount = 1;  // level 1 hidden, still written
    TapSave();
    EXPECT_TRUE(std::any_of(Log::loglist.begin(), Log::loglist.end(),
                            [](const auto& l) { return l.msg.find("SAVING DATA") != std::string::npos; }));
    // Compared with the text from SetUp, just the free pair of level 0 has changed, to id 22 (20 +
    // 2, muzzle 3) and type 1. The unnamed kind 3 is written unchanged.
    const std::string golden =
        "content 0 3 7 0 0 22 1\n"
        "content 1 0 5 21 1 0 0\n";
    EXPECT_EQ(ReadFile("Res/pdata/progress_rifle.txt"), golden);
    // The two waits stand on either side of the moment the notice ends, about 5 seconds after the
    // press.
    StepSeconds(4.9f);
    EXPECT_LT(Time::time(), editor->tSave) << "\"SAVED\" still shown";
    StepSeconds(0.2f);
    EXPECT_GE(Time::time(), editor->tSave);

    // Loading the saved file and formatting it again must give the same text, so nothing is lost
    // on the way through the reader.
    GUIDevProgress::LoadWeaponData("progress", "rifle");
    ASSERT_TRUE(Level(0) && Level(0)->fc && Level(1));
    EXPECT_EQ(Level(0)->require_type, 3);
    EXPECT_EQ(Level(0)->fc->unlock_id, 22);
    EXPECT_EQ(GUIDevProgress::TableText(), golden);
}

// SetUp asks Pictures() after construction, so the virtual call reaches this override and the real
// drawing is started for the inherited setup.
class ProgressEditorPicture : public ProgressEditor {
protected:
    bool Pictures() const override { return true; }
};

// A level chosen in the prime row, with its requirement, the grid of accepted attachments and SAVE.
TEST_F(ProgressEditorPicture, LevelsGridAndRequirement) {
    Open();
    TapLevel(1, false);
    TapSave();
    Step(2);
    auto shot = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "dev_progress.png");
    // The point is in the first grid box, in the middle across and 80 of 90 units down.
    const Color grid = testsupport::GuiPixel(*shot, 330 + 4 + 45, 20 + 4 + 80);
    EXPECT_GT(grid.r, 0.5f) << "an attachment box without an icon is yellow";
}

}  // namespace
