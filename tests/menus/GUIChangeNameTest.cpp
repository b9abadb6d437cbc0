// The name dialog on the start scene: opening from the profile, the character filter and the
// confirm button's rule, the placeholder icon, the master's answers and the way back, and a name
// change against a scripted master.
#include <gtest/gtest.h>

#include "core/Lang.h"
#include "engine/render/Screenshot.h"
#include "menus/GUIChangeName.h"
#include "menus/GUIMain.h"
#include "menus/UIHomeWidgets.h"
#include "tests/menus/MenuMaster.h"

using engine::Input;
using engine::KeyCode;
using testsupport::ScriptedTcpPeer;

namespace {

class ChangeName : public menutest::MenuMaster {
protected:
    // Opens the dialog with a tap on the profile's name, once the start-up splash over the menu has
    // gone, and gives the field the focus (as the on-screen keyboard would).
    GUIChangeName* Open() {
        TapName();
        GUIChangeName* d = GUIChangeName::cs;
        if (d && d->input) d->input->ActivateInputField();
        return d;
    }
    void TapName() {
        if (GameObject::Find("CanvasMenu/Loading", true)) StepSeconds(4.5f, 0.1f);
        Click(GUIHome::cs->Playername->PlayerNameButton->gameObject());
    }
    void Type(std::string_view text) {
        Input::QueueText(text);
        Step();
    }
    void Backspace() {
        PressKey(KeyCode::Backspace);
        Step();
        ReleaseKey(KeyCode::Backspace);
    }
};

}  // namespace

TEST_F(ChangeName, OpensOnlyWhenSignedInAndStartsEmpty) {
    Start(0);
    TapName();
    EXPECT_FALSE(GUIChangeName::show);
    EXPECT_TRUE(GUIHome::show);

    Main::gid = 812;
    GUIChangeName* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(GUIChangeName::show);
    EXPECT_FALSE(GUIHome::show);
    EXPECT_TRUE(Shown(GUIChangeName::goChangeName));
    EXPECT_TRUE(Shown(Main::goEventSystem));
    EXPECT_EQ(d->tNameHeader->text, Lang::GetString("PROFILE_NAME"));
    EXPECT_FALSE(Shown(d->goConfirm));
    EXPECT_FALSE(Shown(d->goContinue));
    EXPECT_TRUE(Shown(d->goIcon));
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(GUIChangeName::goChangeName->transform()->localScale().x, 1.0f);

    // A typed name and an answer are gone when the dialog opens again.
    Type("abc");
    d->UpdateResult(3, "taken");
    GUIMain::cs->HideAll();
    EXPECT_FALSE(Shown(GUIChangeName::goChangeName));
    GUIHome::SetActive(true);  // back on the profile, as its tab brings it
    Open();
    EXPECT_EQ(d->input->text, "");
    EXPECT_EQ(d->tInput->text, "");
    EXPECT_EQ(d->tCode->text, "");
    EXPECT_FALSE(Shown(d->goConfirm));
}

TEST_F(ChangeName, TypingKeepsTheRuleAndConfirmShowsFromThreeCharacters) {
    Start();
    GUIChangeName* d = Open();
    ASSERT_NE(d, nullptr);
    Type("a b");
    EXPECT_EQ(d->input->text, "ab") << "the space is rejected";
    EXPECT_EQ(d->tInput->color, Color::red());
    EXPECT_FALSE(Shown(d->goConfirm));
    Type("-é!");
    EXPECT_EQ(d->input->text, "ab");
    Type("_");
    EXPECT_EQ(d->input->text, "ab_");
    EXPECT_EQ(d->tInput->color, Color::white());
    EXPECT_TRUE(Shown(d->goConfirm));
    EXPECT_FALSE(Shown(d->goContinue));
    Backspace();
    EXPECT_EQ(d->input->text, "ab");
    EXPECT_EQ(d->tInput->color, Color::red());
    EXPECT_TRUE(Shown(d->goConfirm)) << "a shorter name keeps the button";

    struct Case {
        const char* text;
        bool ok;
    };
    for (auto c :
         {Case{"Bo_9", true}, Case{"", false}, Case{"a b", false}, Case{"ж", false}, Case{"x-y", false}})
        EXPECT_EQ(GUIChangeName::IsAlphaNumericWithUnderscore(c.text), c.ok) << c.text;
}

TEST_F(ChangeName, PlaceholderIconHidesOnClickAndReturnsWhenLeftEmpty) {
    Start();
    GUIChangeName* d = Open();
    ASSERT_NE(d, nullptr);
    d->input->DeactivateInputField();
    StepSeconds(0.1f);  // the dialog's opening ends
    Click(d->input->gameObject());
    EXPECT_FALSE(Shown(d->goIcon));
    EXPECT_TRUE(d->input->isFocused()) << "the click also starts editing";
    EXPECT_TRUE(Logged("OnEnter"));
    PressKey(KeyCode::Return);
    Step();
    EXPECT_TRUE(Shown(d->goIcon)) << "nothing typed";

    Click(d->input->gameObject());
    Type("abc");
    PressKey(KeyCode::Return);
    Step();
    EXPECT_FALSE(Shown(d->goIcon));
}

// The master's answers arrive through the master client; Continue only after an accepted name.
TEST_F(ChangeName, SendsTheMaskedNameAndShowsTheMastersAnswers) {
    const bool pictures = StartPictureEngine(1280, 720);
    ScriptedTcpPeer master;
    StartWithMaster(master);
    GUIChangeName* d = Open();
    ASSERT_NE(d, nullptr);
    Type("Bo_shit");
    Click(d->goConfirm.get());
    EXPECT_EQ(d->input->text, "Bo_****");
    EXPECT_FALSE(Shown(d->goConfirm));
    auto sent = Expect(master, 2);
    ASSERT_TRUE(sent);
    EXPECT_EQ(*sent, Frame(2, "Bo_****"));

    struct Answer {
        int code;
        std::string text;
        bool next;
    };
    for (const auto& a : {Answer{3, Lang::GetString("SYSTEM_MSG_ALREADY"), false},
                          Answer{7, "code: 7", false}, Answer{0, Lang::GetString("SYSTEM_MSG_OK"), true}}) {
        Send(master, 2, [&] { NET::WRITE_BYTE(a.code); });
        ASSERT_TRUE(Until([&] { return d->tCode->text == a.text; })) << a.code << ": " << d->tCode->text;
        EXPECT_EQ(Shown(d->goContinue), a.next) << a.code;
        if (pictures && a.code == 0) {
            StepSeconds(0.2f);
            auto shot = engine::Screenshot::CaptureScreen();
            ASSERT_TRUE(shot);
            SavePng(*shot, "menu_changename.png");
        }
    }

    // The dialog changes neither the name kept nor the one shown.
    Click(d->goContinue.get());
    EXPECT_FALSE(GUIChangeName::show);
    EXPECT_TRUE(GUIHome::show) << "back on the profile tab";
    EXPECT_EQ(Main::playername, "Ann");
    EXPECT_NE(GUIHome::cs->Playername->tPlayerName->text, "Bo_****");
}
