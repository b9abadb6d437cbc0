// The weapon parameter editor, pressed and typed into where a developer would: opening it, the
// weapon list, the list selectors and the two field filters, SAVE against a golden file and the
// weapon read back, the attachment pages (use marks, fitting, the large category) and the hint.
#include <gtest/gtest.h>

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
#include "core/Main.h"
#include "core/TEX.h"
#include "devtools/GUIDevWeaponEditor.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "hud/HUDInv.h"
#include "match/Controll.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FakeWeaponModel.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using engine::Input;
using engine::KeyCode;

namespace {

constexpr int kRifle = 5, kHands = 6, kScopes = 100;

// What SAVE writes for the rifle below after the edits of the save test.
constexpr const char* kGoldenRifle = R"(firerate 0.123
firemode 4
bulletspeed 813
bulletweight 500
bullettype 0
magazine 0
magazine_ext 0
mobility 0
effectiverange 0
damageoverrange 0
damage 37
recoilvertical 0
recoilhorizontal 0
spread 0.25
stability 0
recoilpattern 0
spreadpattern 0
deadzoneleft 0
deadzoneright 0
weaponzoffset 0
weaponxrotation 0
camerazrotation 0
bulletvisible 0
caliber 9
muzzletype 0
muzzlescale 0.1
blockdamage 0
scopezoffset0 0
scopezoffset1 2
scopezoffset2 0
scopezoffset3 0
scopezoffset4 0
scopezoffset5 0
scopezoffset6 0
scopezoffset7 0
scopezoffset8 0
scopezoffset9 0
scopezoffset10 0
scopezoffset11 0
scopezoffset12 0
scopezoffset13 0
scopezoffset14 0
scopezoffset15 0
muzzleuse0 0
muzzleuse1 0
muzzleuse2 0
muzzleuse3 0
muzzleuse4 0
muzzleuse5 0
muzzleuse6 0
muzzleuse7 0
muzzleuse8 0
muzzleuse9 0
muzzleuse10 0
muzzleuse11 0
muzzleuse12 0
muzzleuse13 0
muzzleuse14 0
muzzleuse15 0
foregripuse0 0
foregripuse1 0
foregripuse2 0
foregripuse3 0
foregripuse4 0
foregripuse5 0
foregripuse6 0
foregripuse7 0
foregripuse8 0
foregripuse9 0
foregripuse10 0
foregripuse11 0
foregripuse12 0
foregripuse13 0
foregripuse14 0
foregripuse15 0
magazineuse0 0
magazineuse1 0
magazineuse2 0
magazineuse3 0
magazineuse4 0
magazineuse5 0
magazineuse6 0
magazineuse7 0
magazineuse8 0
magazineuse9 0
magazineuse10 0
magazineuse11 0
magazineuse12 0
magazineuse13 0
magazineuse14 0
magazineuse15 0
magazineuse16 0
magazineuse17 0
magazineuse18 0
magazineuse19 0
magazineuse20 0
magazineuse21 0
magazineuse22 0
magazineuse23 0
magazineuse24 0
magazineuse25 0
magazineuse26 0
magazineuse27 0
magazineuse28 0
magazineuse29 0
magazineuse30 0
magazineuse31 0
scopeuse0 0
scopeuse1 1
scopeuse2 0
scopeuse3 0
scopeuse4 0
scopeuse5 0
scopeuse6 0
scopeuse7 0
scopeuse8 0
scopeuse9 0
scopeuse10 0
scopeuse11 0
scopeuse12 0
scopeuse13 0
scopeuse14 0
scopeuse15 0
stockuse0 0
stockuse1 0
stockuse2 0
stockuse3 0
stockuse4 0
stockuse5 0
stockuse6 0
stockuse7 0
stockuse8 0
stockuse9 0
stockuse10 0
stockuse11 0
stockuse12 0
stockuse13 0
stockuse14 0
stockuse15 0
defaultmuzzle 0
defaultforegrip 0
defaultmagazine 0
defaultscope 0
defaultstock 0
statsfragx 0.5
statsfragy 0
statsfragz 0
)";

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class WeaponEditor : public testsupport::EngineFixture {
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
        m_oldRoot = Resources::Root();
        m_oldCwd = fs::current_path();
        fs::create_directories(m_dir.path() / "Res" / "wdata");
        std::ofstream(m_dir.path() / "Res" / "wdata" / "c_rifle.txt", std::ios::binary)
            << "firerate 0.1234\nfiremode 4\nbulletspeed 812.6\nmobility 3\ncaliber 9\nscopeuse1 1\n"
               "scopezoffset1 2.4\nstatsfragx 0.5\n";
        Resources::SetRoot(m_dir.path());
        fs::current_path(m_dir.path());  // where the editor writes

        auto rifle = std::make_shared<GameClass::WeaponInfo>(kRifle, 0, "RIFLE");
        rifle->pgo = testsupport::FakeWeaponModel();
        Items::iteminfo[kRifle] = rifle;
        auto hands = std::make_shared<GameClass::WeaponInfo>(kHands, 0, "HANDS");
        hands->subid = 8;
        Items::iteminfo[kHands] = hands;
        // A scope category larger than the weapon's 16 marks.
        Items::catoffset[4] = kScopes;
        Items::catpos[4] = 24;
        for (int k = 0; k < 24; ++k) {
            auto s =
                std::make_shared<GameClass::BaseItemInfo>(kScopes + k, 4, "SCOPE" + std::to_string(k + 1));
            s->pgo = GameObject::Create("scope_model");
            s->pgo->SetActive(false);
            Items::iteminfo[static_cast<size_t>(kScopes + k)] = s;
        }

        GameObject::Create("Weapon")->AddComponent<Shooter>();
        GameObject* dev = GameObject::Create("GUIDEV");
        weapon = dev->AddComponent<GUIDevWeapon>();
        editor = dev->AddComponent<GUIDevWeaponEditor>();
        Step();
    }
    void TearDown() override {
        fs::current_path(m_oldCwd);
        Resources::SetRoot(m_oldRoot);
        EngineFixture::TearDown();
    }

    // A press at the middle of a rectangle of the GUI pass (reference units, y down).
    void Tap(float x, float y, float w, float h) {
        const Vector2 at(x + w / 2, static_cast<float>(engine::Screen::height()) - (y + h / 2));
        Input::QueueMouseMove(at);
        Input::QueueMouseDown(at);
        Step();
        Input::QueueMouseUp(at);
        Step();
    }
    // The input box of parameter row r (the page scrolled to the top).
    void TapRow(int r) { Tap(348 + 140, 68 + 2 + 32.0f * static_cast<float>(r), 120, 28); }
    void TapList(int row) { Tap(28, 68 + 2 + 32.0f * static_cast<float>(row), 252, 28); }
    void TapTab(int i) { Tap(648 + 68.0f * static_cast<float>(i), 20, 60, 32); }
    // Box k of an attachment page, and its use mark.
    void TapBox(int k) {
        Tap(348 + 2 + 88.0f * static_cast<float>(k % 3), 68 + 2 + 88.0f * static_cast<float>(k / 3), 80, 40);
    }
    void TapMark(int k) {
        Tap(348 + 2 + 88.0f * static_cast<float>(k % 3) + 46, 68 + 2 + 88.0f * static_cast<float>(k / 3) + 46,
            32, 32);
    }
    void TapSave() { Tap(348, 540, 284, 40); }
    void Type(std::string_view text) {
        Input::QueueText(text);
        Step();
    }
    void Key(KeyCode k) {
        Input::QueueKeyDown(k);
        Step();
        Input::QueueKeyUp(k);
        Step();
    }
    void OpenWithRifle() {
        GUIDevWeaponEditor::SetActive(true);
        Step();
        TapList(0);
        ASSERT_TRUE(Shooter::weapon[0]) << "the rifle is built in slot 0";
    }

    testsupport::TempDir m_dir;
    fs::path m_oldRoot, m_oldCwd;
    GUIDevWeapon* weapon = nullptr;
    GUIDevWeaponEditor* editor = nullptr;
};

TEST_F(WeaponEditor, ClosedUntilOpenedAndOpeningReadsTheTextsNotTheCaches) {
    Step(2);
    EXPECT_FALSE(GUIDevWeapon::show);
    TapList(0);
    EXPECT_FALSE(Shooter::weapon[0]) << "nothing is drawn or pressed while closed";

    Main::UseNewWeaponData = Main::UseWDataCacheLoad = Main::UseMeshCacheLoad = true;
    Main::UseBonesCacheSave = Main::UseIconsSizesCacheLoad = true;
    GUIDevWeaponEditor::SetActive(true);
    EXPECT_TRUE(GUIDevWeapon::show);
    EXPECT_TRUE(Controll::active && Controll::developer);
    EXPECT_FALSE(Main::UseNewWeaponData || Main::UseWDataCacheLoad || Main::UseMeshCacheLoad ||
                 Main::UseBonesCacheSave || Main::UseIconsSizesCacheLoad);
    ASSERT_TRUE(GUIDevWeaponEditor::goMenuCamera);
    EXPECT_EQ(GUIDevWeaponEditor::goMenuCamera->name, "DevMenuCamera");

    Step();
    EXPECT_EQ(editor->pos, 1) << "the hands are not listed";
    TapList(0);
    ASSERT_TRUE(HUDInv::wpn[0] && HUDInv::wpn[0]->info);
    EXPECT_EQ(HUDInv::wpn[0]->info->codename, "RIFLE");
    EXPECT_EQ(editor->currattach, -1);
    // The rows take the built weapon's values by their patterns.
    EXPECT_EQ(editor->sParam[0], "0.123");
    EXPECT_EQ(editor->sParam[2], "813") << "a decimal shown as a whole number";
    EXPECT_EQ(editor->sParam[7], "3");
    EXPECT_EQ(editor->sParamScope[1], "2");

    GUIDevWeaponEditor::SetActive(false);
    EXPECT_FALSE(GUIDevWeapon::show);
    EXPECT_FALSE(Controll::active || Controll::developer);
}

TEST_F(WeaponEditor, SelectorsWrapAndAnIndexBeyondTheNamesStaysUntilPressed) {
    OpenWithRifle();
    GameClass::WeaponObject& e = weapon->edit;
    ASSERT_EQ(e.firemode, 4) << "\"3B+SINGLE\", the last name";
    TapRow(1);
    EXPECT_EQ(e.firemode, 0) << "followed by \"AUTO\"";
    TapRow(1);
    EXPECT_EQ(e.firemode, 1);
    // Caliber 9 has no name: it is shown as "?" and written back as it is.
    ASSERT_EQ(e.caliber, 9);
    TapSave();
    EXPECT_NE(ReadFile("Res/wdata/c_rifle.txt").find("caliber 9\n"), std::string::npos);
    editor->vscroll2 = Vector2(0, 400);  // rows 12.5 to 27 in view
    Tap(348 + 140, 68 + 2 + 32 * 23 - 400, 120, 28);
    EXPECT_EQ(e.caliber, 0) << "a press past the names starts again";
}

TEST_F(WeaponEditor, FieldsAcceptOnlyTheirCharacters) {
    OpenWithRifle();
    struct Case {
        int row;
        const char* typed;
        bool stands;
    } cases[] = {
        {0, "-", false}, {0, "a", false}, {0, ".", true}, {0, "7", true},  // FIRERATE, decimal
        {5, ".", false}, {5, "x", false}, {5, "-", true}, {5, "4", true},  // MAGAZINE, integer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("row ") + std::to_string(c.row) + " typed " + c.typed);
        TapRow(c.row);
        const std::string before = editor->sParam[static_cast<size_t>(c.row)];
        Type(c.typed);
        const std::string& after = editor->sParam[static_cast<size_t>(c.row)];
        if (c.stands) {
            EXPECT_NE(after.find(c.typed), std::string::npos) << after;
        } else {
            EXPECT_EQ(after, before);
        }
    }
    // Backspace and Delete always stand.
    for (KeyCode k : {KeyCode::Backspace, KeyCode::Delete}) {
        TapRow(5);
        Key(KeyCode::End);
        const std::string before = editor->sParam[5];
        Key(KeyCode::Home);
        Key(KeyCode::End);
        if (k == KeyCode::Delete) Key(KeyCode::Home);
        Key(k);
        EXPECT_EQ(editor->sParam[5].size() + 1, before.size()) << static_cast<int>(k);
    }
}

TEST_F(WeaponEditor, SaveWritesTheGoldenTextReadsItBackAndShowsTheHintTwoSeconds) {
    OpenWithRifle();
    editor->sParam[10] = "37";    // DAMAGE
    editor->sParam[7] = "2.5";    // MOBILITY: a whole number typed with the decimal filter
    editor->sParam[13] = "0.25";  // SPREAD
    TapSave();
    EXPECT_EQ(ReadFile("Res/wdata/c_rifle.txt"), kGoldenRifle);
    EXPECT_TRUE(Logged("WEAPON SAVED"));
    const auto& w = Shooter::weapon[0];
    EXPECT_EQ(w->damage, 37) << "read back into the built weapon";
    EXPECT_EQ(w->mobility, 0);
    EXPECT_FLOAT_EQ(w->statsfragX, 0.5f) << "carried through unchanged";

    EXPECT_TRUE(editor->bHintsave);
    StepSeconds(1.9f);
    EXPECT_TRUE(editor->bHintsave);
    StepSeconds(0.2f);
    EXPECT_FALSE(editor->bHintsave);

    // A folder that cannot be written to is no save.
    fs::remove_all("Res/wdata");
    TapSave();
    EXPECT_FALSE(editor->bHintsave);
}

TEST_F(WeaponEditor, AttachmentPagesMarksFittingAndTheLargeCategory) {
    OpenWithRifle();
    GameClass::WeaponObject& e = weapon->edit;
    TapTab(4);  // SCOPES
    EXPECT_EQ(editor->menu, 4);
    EXPECT_EQ(editor->currattach, 0) << "the empty slot is highlighted";

    ASSERT_EQ(e.scopeuse[1], 1);
    TapBox(1);
    EXPECT_EQ(editor->currattach, 1);
    ASSERT_TRUE(Shooter::weapon[0]->goScope) << "an allowed scope is fitted";
    EXPECT_FLOAT_EQ(Shooter::weapon[0]->goScope->transform()->localPosition().x, 2.4f);

    // The scope's Z-OFFSET field moves the fitted scope.
    Tap(648 + 8 + 140, 60 + 8 + 2, 120, 28);
    editor->sParamScope[1].clear();
    Type("5");
    EXPECT_FLOAT_EQ(Shooter::weapon[0]->goScope->transform()->localPosition().x, 5);

    TapMark(2);
    EXPECT_EQ(e.scopeuse[2], 1);
    TapMark(2);
    EXPECT_EQ(e.scopeuse[2], 0);
    // A box not allowed takes the fitted scope off and fits nothing; other kinds stay fitted.
    Shooter::weapon[0]->goMuzzleAtt = GameObject::Create("fitted_muzzle");
    TapBox(2);
    EXPECT_EQ(editor->currattach, 2);
    EXPECT_FALSE(Shooter::weapon[0]->goScope);
    EXPECT_TRUE(Shooter::weapon[0]->goMuzzleAtt);

    // 24 scopes, 16 marks: the page ends at local number 15, and the marks past it stay untouched.
    // Scrolled to its end (864 - 464), box 15 (row 5, column 0) starts 42 units down the view.
    editor->vscroll2 = Vector2(0, 400);
    Tap(348 + 2 + 46, 68 + 42 + 46, 32, 32);
    EXPECT_EQ(e.scopeuse[15], 1);
    Tap(348 + 2 + 88 + 4, 68 + 42 + 4, 40, 40);  // where box 16 would be
    EXPECT_EQ(editor->currattach, 2) << "nothing is there";
    editor->vscroll2 = Vector2(0, 0);

    // Choosing a weapon again clears the selection.
    TapTab(0);
    TapList(0);
    EXPECT_EQ(editor->currattach, -1);
}

// Full view: the preview fills the screen, the list and the parameter page go, the tabs stay.
TEST_F(WeaponEditor, FullViewHidesTheListAndTheParametersButNotTheTabs) {
    OpenWithRifle();
    const auto view = [&] { Tap(1280 - 60, 20, 40, 40); };
    view();
    EXPECT_TRUE(GUIDevWeaponEditor::fullview);
    EXPECT_EQ(GUIDevWeaponEditor::csCam->rect, engine::Rect(0, 0, 1, 1));
    const int firemode = weapon->edit.firemode;
    TapRow(1);
    EXPECT_EQ(weapon->edit.firemode, firemode) << "no parameter page to press";
    TapTab(1);
    EXPECT_EQ(editor->menu, 1) << "the tabs still draw";
    view();
    EXPECT_FALSE(GUIDevWeaponEditor::fullview);
    EXPECT_EQ(GUIDevWeaponEditor::csCam->rect, engine::Rect(0.515f, 0.183f, 0.485f, 0.485f));
}

class WeaponEditorPicture : public WeaponEditor {
protected:
    bool Pictures() const override { return true; }
    std::shared_ptr<engine::Texture2D> Capture(const std::string& file) {
        Step(2);
        auto shot = engine::Screenshot::CaptureScreen();
        if (shot) SavePng(*shot, file);
        return shot;
    }
};

// The parameter page with its three tints, and the scope page with a scope chosen.
TEST_F(WeaponEditorPicture, ParameterAndScopePages) {
    OpenWithRifle();
    auto params = Capture("dev_weapon_params.png");
    ASSERT_TRUE(params);
    const Color firerate = testsupport::GuiPixel(*params, 348 + 140 + 4, 68 + 2 + 4);
    EXPECT_GT(firerate.r, firerate.b + 0.08f) << "the damage tint";
    const Color recoil = testsupport::GuiPixel(*params, 348 + 140 + 4, 68 + 2 + 32 * 11 + 4);
    EXPECT_GT(recoil.b, recoil.r + 0.08f) << "the recoil tint";
    TapTab(4);
    TapBox(1);
    auto scopes = Capture("dev_weapon_scopes.png");
    ASSERT_TRUE(scopes);
    const Color selected = testsupport::GuiPixel(*scopes, 348 + 2 + 88 + 40, 68 + 2 + 78);
    EXPECT_GT(selected.r, 0.4f) << "the chosen box is highlighted";
}

}  // namespace
