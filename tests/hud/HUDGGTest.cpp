// The gun-game ladder panel: the three icons near the end of a 20- and a 32-weapon ladder, levels
// past the ladder, the progress panel's delayed show and fade by flag and their cancelling, the frag
// flash, the two sounds, the weapon data sent ahead, and Clear.
#include <memory>
#include <string>

#include "core/Main.h"
#include "engine/audio/AudioSource.h"
#include "hud/HUDGG.h"
#include "match/Controll.h"
#include "tests/hud/BuyFixture.h"

using namespace buytest;

namespace {

using hudtest::Near;
using Ladder = std::array<int, HUDGG::kLadder>;

// Feeds a gun-game panel levels and flags and reads back what its widgets show as the clock
// advances. The fixture registers 32 catalogue items with ids 100 to 131, so a ladder index N and
// item 100 + N are interchangeable here. A test builds the panel with Make, calls SetLevel(level,
// flag), lets time pass with Run, then checks icons, text, scale and alpha through the small
// readers. The flags behave as 0 for a silent level, 1 for a frag and 2 for a level-up. Main,
// Controll and HUDGG::cs are static state, so a panel is destroyed before a second one is made.
class GunGameLadder : public BuyFixture {
protected:
    void SetUp() override {
        BuyFixture::SetUp();
        Main::goHUD = GameObject::Find("HUD", true);
        // Turned on here so that panels are normally made under an active canvas; the creation
        // test switches it off again to cover the other case.
        Main::goCanvas->SetActive(true);
        for (int i = 0; i < HUDGG::kLadder; ++i) {
            auto it = Item(100 + i, "W" + std::to_string(i), 1, 0);
            // Separate textures per item matter: Icon() identifies a weapon by comparing texture
            // pointers, and one shared texture would make any weapon read as "w0".
            it->icon = engine::Texture2D::Create(256, 64);
            it->icon_gs = engine::Texture2D::Create(256, 64);
            it->vIcon = Vector2(128, 32);
            it->vProp = 4;
        }
        star = engine::Texture2D::Load("icons/icon_star");
        ASSERT_TRUE(star);
    }
    // Ladder ids 100 + i; with `count` below 32 the ids past it name no catalogue item.
    HUDGG* Make(int count) {
        Ladder ids{};
        // The array is always 32 long. With count 20, entries 0 to 19 hold 100 to 119 and 20 to 31
        // hold 250, so an icon taken from past the count could not pass for a ladder weapon.
        for (int i = 0; i < HUDGG::kLadder; ++i) ids[static_cast<size_t>(i)] = i < count ? 100 + i : 250;
        // The component belongs to goHUD and the caller only borrows the pointer; it must not be
        // used after Clear or DestroyImmediate.
        HUDGG* gg = Main::goHUD->AddComponent<HUDGG>();
        gg->SetList(ids, count);
        return gg;
    }
    static engine::Image* Img(const Ref<GameObject>& go) { return go->GetComponent<engine::Image>(); }
    static engine::RectTransform* Rect(const Ref<GameObject>& go) {
        // Null if the object has a plain transform; the callers dereference the result unchecked,
        // so use this on UI widgets only.
        return dynamic_cast<engine::RectTransform*>(go->transform());
    }
    // "wN" (the grey icon of ladder weapon N), "star WxH", "hidden" or "?".
    std::string Icon(const Ref<GameObject>& go) const {
        // Activity is tested before the sprite, because a hidden icon may still hold the picture
        // of an earlier level.
        if (!go->activeSelf()) return "hidden";
        engine::Image* img = Img(go);
        // The star stands for the end of the ladder in two different places, so its size is part
        // of the answer: 80x80 as the next icon, 64x64 as the one after.
        if (img->sprite == star) {
            const Vector2 s = Rect(go)->sizeDelta;
            return "star " + std::to_string(static_cast<int>(s.x)) + "x" +
                   std::to_string(static_cast<int>(s.y));
        }
        for (int i = 0; i < HUDGG::kLadder; ++i)
            if (img->sprite == Items::iteminfo[static_cast<size_t>(100 + i)]->icon_gs)
                return "w" + std::to_string(i);
        return "?";
    }
    static std::string Num(HUDGG* gg) { return gg->goNum->GetComponent<engine::Text>()->text; }
    static Vector3 ProgressScale(HUDGG* gg) { return gg->goProgress->transform()->localScale(); }
    static float ProgressAlpha(HUDGG* gg) { return Img(gg->goProgress)->color.a; }

    std::shared_ptr<engine::Texture2D> star;
};

TEST_F(GunGameLadder, CreationMakesAHiddenPanelAndLeavesTheCanvasAsItWas) {
    // Switched off beforehand, so that the check below can tell whether building the panel left
    // the canvas active.
    Main::goCanvas->SetActive(false);
    HUDGG* gg = Make(20);
    EXPECT_EQ(HUDGG::cs, gg);
    ASSERT_TRUE(gg->go && gg->goCurr && gg->goNext && gg->goAfter && gg->goProgress && gg->goSlider &&
                gg->goNum && gg->goFrag);
    EXPECT_FALSE(Main::goCanvas->activeSelf());
    EXPECT_EQ(gg->go->transform()->parent(), Main::goCanvas->transform());
    EXPECT_EQ(gg->go->name, "gungame_" + std::to_string(gg->go->GetInstanceID()));
    EXPECT_FALSE(gg->go->activeSelf());
    EXPECT_FALSE(gg->goFrag->activeSelf());
    EXPECT_FALSE(gg->goProgress->activeSelf());
    EXPECT_TRUE(gg->gg_up && gg->gg_frag);

    gg->SetLevel(0, 0);
    EXPECT_TRUE(gg->go->activeSelf());
    // A separate reference is kept because gg itself may not be read once Clear has run; the
    // reference turns false when the panel is destroyed.
    Ref<GameObject> panel = gg->go;
    gg->Clear();
    // The step gives a destruction deferred to the end of the frame time to happen before the
    // checks.
    Step();
    EXPECT_FALSE(HUDGG::cs);
    EXPECT_FALSE(panel) << "the panel goes with the component";
}

// With 20 weapons, level 18 shows w18 and w19 and, since index 20 equals the count, a small star
// after them. At 19 the star moves up to the next place and nothing follows. At 20 no index is
// left and the three icons hide.
TEST_F(GunGameLadder, IconsNearTheEndOfTheLadder) {
    struct Case {
        int count, level;
        const char *curr, *next, *after, *num;
        bool raised;  // the progress panel sits at (0, -32)
    } cases[] = {
        {20, 18, "w18", "w19", "star 64x64", "18/20", false},
        {20, 19, "w19", "star 80x80", "hidden", "19/20", false},
        {20, 20, "hidden", "hidden", "hidden", "20/20", true},
        {32, 30, "w30", "w31", "star 64x64", "30/32", false},
        {32, 31, "w31", "star 80x80", "hidden", "31/32", false},
        {32, 32, "hidden", "hidden", "hidden", "32/32", true},
        // Past the ladder there is no weapon; the panel stays where the end put it.
        {32, 40, "hidden", "hidden", "hidden", "40/32", true},
    };
    HUDGG* gg = nullptr;
    int count = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " at " + std::to_string(c.level));
        // One panel serves all cases of the same count, so their order matters: level 40 is
        // checked on the panel that level 32 has just moved. The start value -1 matches no case
        // and forces the first build.
        if (c.count != count) {
            if (gg) Object::DestroyImmediate(gg);
            gg = Make(count = c.count);
        }
        gg->SetLevel(c.level, 0);
        EXPECT_EQ(gg->wpnlevel, c.level);
        EXPECT_EQ(Icon(gg->goCurr), c.curr);
        EXPECT_EQ(Icon(gg->goNext), c.next);
        EXPECT_EQ(Icon(gg->goAfter), c.after);
        EXPECT_EQ(Num(gg), c.num);
        // Compared as a yes or no, so the unraised cases only require that the panel is somewhere
        // else.
        EXPECT_EQ(Rect(gg->goProgress)->anchoredPosition == Vector2(0, -32), c.raised);
    }
}

TEST_F(GunGameLadder, IconsPopAndFadeToTheirPlacesAlphas) {
    HUDGG* gg = Make(20);
    gg->SetLevel(4, 0);
    // Read before any time passes, so this is the starting size of the pop; 0.4 s later it has
    // settled at 1.
    EXPECT_FLOAT_EQ(gg->goNext->transform()->localScale().x, 1.2f);
    Run(0.4f);
    EXPECT_FLOAT_EQ(gg->goNext->transform()->localScale().x, 1.0f);
    EXPECT_NEAR(Img(gg->goCurr)->color.a, 0.15f, 1e-3f);
    EXPECT_NEAR(Img(gg->goNext)->color.a, 0.75f, 1e-3f);
    EXPECT_NEAR(Img(gg->goAfter)->color.a, 0.25f, 1e-3f);
}

TEST_F(GunGameLadder, TheProgressShowsAfterADelayAndFadesByFlag) {
    struct Case {
        int flag;
        // Both times count from SetLevel. For flag 2 the samples fall at 0.95 s (still collapsed),
        // 1.55 s (open), 3.45 s (still opaque) and 4.05 s (faded); for flag 0 at 4.95, 5.55, 8.45
        // and 9.05 s.
        float show, fade;
    } cases[] = {{2, 1.0f, 3.5f}, {0, 5.0f, 8.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        HUDGG* gg = Make(20);
        gg->SetLevel(5, c.flag);
        EXPECT_TRUE(gg->goProgress->activeSelf());
        EXPECT_EQ(ProgressScale(gg), Vector3(0, 0.01f, 0)) << "collapsed";
        Run(c.show - 0.05f);
        EXPECT_EQ(ProgressScale(gg), Vector3(0, 0.01f, 0));
        Run(0.6f);
        EXPECT_EQ(ProgressScale(gg), Vector3(1, 1, 1));
        // The full bar is 380 wide, so level 5 of 20 gives 95.
        EXPECT_NEAR(Rect(gg->goSlider)->sizeDelta.x, 5.0f / 20 * 380, 0.01f);
        EXPECT_NEAR(Rect(gg->goSlider)->sizeDelta.y, 26, 0.01f);
        EXPECT_NEAR(ProgressAlpha(gg), 1.0f, 1e-3f);
        Run(c.fade - c.show - 0.6f);
        EXPECT_NEAR(ProgressAlpha(gg), 1.0f, 1e-3f);
        Run(0.6f);
        EXPECT_NEAR(ProgressAlpha(gg), 0.0f, 1e-3f);
        // The panel goes first, because its reference is read through the component; the other
        // order would read a destroyed object.
        Object::DestroyImmediate(gg->go.get());
        Object::DestroyImmediate(gg);
    }
}

TEST_F(GunGameLadder, ANewLevelCancelsThePendingProgressAndAFragOnlyHidesIt) {
    HUDGG* gg = Make(20);
    gg->SetLevel(5, 2);
    Run(0.5f);
    // Comes 0.5 s after the level-up, whose show was due at 1 s. The check after the next run is
    // at 1.5 s on that clock but only 1 s into the new 5 s delay, so an open panel would mean the
    // old show survived.
    gg->SetLevel(6, 0);
    Run(1.0f);
    EXPECT_EQ(ProgressScale(gg), Vector3(0, 0.01f, 0)) << "the level-up's show was cancelled";
    Run(3.0f);  // 4.5 s after the level-up, where its fade would have begun
    EXPECT_EQ(ProgressScale(gg), Vector3(0, 0.01f, 0));
    // Now 5.6 s after the second call, past its own show at 5 s; the bar is 6 / 20 * 380 = 114
    // wide.
    Run(1.6f);
    EXPECT_EQ(ProgressScale(gg), Vector3(1, 1, 1));
    EXPECT_NEAR(Rect(gg->goSlider)->sizeDelta.x, 6.0f / 20 * 380, 0.01f);
    EXPECT_NEAR(ProgressAlpha(gg), 1.0f, 1e-3f);

    // A frag hides the panel and leaves the pending fade running.
    gg->SetLevel(6, 1);
    EXPECT_FALSE(gg->goProgress->activeSelf());
    // Reaches 9.1 s after the flag 0 call, past its fade at 8.5 s, although the object has been
    // inactive since the frag.
    Run(3.5f);
    EXPECT_NEAR(ProgressAlpha(gg), 0.0f, 1e-3f);
}

TEST_F(GunGameLadder, EmptyLadderGivesNoProgressInsteadOfDividingByZero) {
    HUDGG* gg = Make(0);
    gg->SetLevel(0, 2);
    // Runs past the 1 s show of flag 2, so the width read below is the one computed from 0 of 0.
    Run(2.0f);
    EXPECT_EQ(Num(gg), "0/0");
    EXPECT_FLOAT_EQ(Rect(gg->goSlider)->sizeDelta.x, 0.0f);
    EXPECT_EQ(Icon(gg->goNext), "hidden");
    EXPECT_EQ(Rect(gg->goProgress)->anchoredPosition, Vector2(0, -32)) << "level 0 is the end of it";
}

TEST_F(GunGameLadder, AFragFlashesTheNextIconAndTheSoundsNeedAnActiveSource) {
    GameObject* cam = GameObject::Create("cam");
    Controll::asW = cam->AddComponent<engine::AudioSource>();
    HUDGG* gg = Make(20);
    gg->SetLevel(3, 0);
    Run(0.5f);
    EXPECT_FALSE(Controll::asW->isPlaying()) << "flag 0 is silent";

    gg->SetLevel(3, 1);
    // The flash colour is read at once; 0.4 s later the icon is back to white at its resting alpha
    // 0.75 and to scale 1.
    EXPECT_TRUE(Near(Img(gg->goNext)->color, Color(1, 200 / 255.0f, 0, 1)));
    EXPECT_FLOAT_EQ(gg->goNext->transform()->localScale().x, 1.3f);
    EXPECT_TRUE(gg->goFrag->activeSelf());
    EXPECT_FALSE(gg->goProgress->activeSelf());
    EXPECT_TRUE(Controll::asW->isPlaying());
    Run(0.4f);
    EXPECT_TRUE(Near(Img(gg->goNext)->color, Color(1, 1, 1, 0.75f)));
    EXPECT_FLOAT_EQ(gg->goNext->transform()->localScale().x, 1.0f);

    gg->SetLevel(4, 0);
    EXPECT_FALSE(gg->goFrag->activeSelf());
    // Stopped by hand so that isPlaying() answers for the next call and not for the frag sound
    // before it.
    Controll::asW->Stop();
    gg->SetLevel(5, 2);
    EXPECT_TRUE(Controll::asW->isPlaying());

    // Without an active source nothing plays and the panel still updates.
    Controll::asW->Stop();
    cam->SetActive(false);
    gg->SetLevel(6, 2);
    EXPECT_FALSE(Controll::asW->isPlaying());
    EXPECT_EQ(Icon(gg->goCurr), "w6");
    Controll::asW = {};
    gg->SetLevel(7, 1);
    EXPECT_TRUE(gg->goFrag->activeSelf());

    // Any other flag changes no icon but still shows the panel.
    gg->go->SetActive(false);
    gg->SetLevel(9, 7);
    EXPECT_EQ(Icon(gg->goCurr), "w6");
    EXPECT_TRUE(gg->go->activeSelf());
}

TEST_F(GunGameLadder, SendsTheDataOfTheFirstAndTheNextWeaponAheadWhileTheBuyMenuExists) {
    // Item 101 is prepared too, though no message for it is expected: making the panel should
    // announce the first weapon, not the one after it.
    for (int id : {100, 101, 104, 105}) Owned(id, 777, "_", true);
    ScriptedTcpPeer peer;
    Open(peer);

    // No buy menu: nothing goes out.
    HUDGG* gg = Make(20);
    gg->SetLevel(3, 0);
    EXPECT_TRUE(Received(peer, 80).empty());
    // The first weapon is sent when the list is set, so the panel must be made anew once the menu
    // exists.
    Object::DestroyImmediate(gg);

    ASSERT_TRUE(MakeMenu());
    auto config = [](int id) {
        return Frame(41).B(id).B(1).B(2).B(3).B(4).B(5).Z("a" + std::to_string(id)).b;
    };
    gg = Make(20);
    // Whole lists are compared, so a surplus message fails as surely as a missing one. That is
    // also how the silent frag is checked: anything it sent would appear ahead of the frame for
    // 105.
    EXPECT_EQ(Received(peer), std::vector<Bytes>{config(100)});
    gg->SetLevel(3, 0);
    EXPECT_EQ(Received(peer), std::vector<Bytes>{config(104)});
    gg->SetLevel(4, 1);  // a frag sends nothing
    gg->SetLevel(4, 2);
    EXPECT_EQ(Received(peer), std::vector<Bytes>{config(105)});
}

}  // namespace
