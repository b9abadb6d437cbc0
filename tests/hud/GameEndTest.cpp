// The end of a match: the ranking copied from the scoreboard, the banner's texts and colours, the
// podium (five winners, default weapons, one pose set, the off-podium spot), and the screen buttons
// from the podium to the exit.
#include "core/GUIM.h"
#include "engine/anim/Animator.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menus/GUIHome.h"
#include "menus/GUIMain.h"
#include "tests/hud/GameEndFixture.h"

using namespace hudtest;

namespace {

// Needs no setup of its own. A test adds players, sets the winner and calls Rank(), which leaves
// the rows in GameEnd::ps; from there StartGameEnd() leads to the banner and MakeEnd() to the
// podium and its screen. A test that loops over cases clears the player slots itself.
class EndOfMatch : public GameEndFixture {};

// Looks only at direct children of the match canvas. rfind with position 0 matches at the start of
// the name alone, which makes it a prefix test. Returns null when no banner exists.
GameObject* FindBanner() {
    for (Transform* t : Main::goCanvas->transform()->children())
        if (t->gameObject()->name.rfind("gameend_", 0) == 0) return t->gameObject();
    return nullptr;
}

// Null means that either the path or the component is missing. The path is relative to root, and
// most callers use the result at once, so it must exist in the banner or panel.
template <typename T>
T* Part(GameObject* root, const char* path) {
    Transform* t = root->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

TEST_F(EndOfMatch, SetDataFollowsTheRankingAndCopiesThePrimaryWeapon) {
    // Added before the better player, so the rows can come out right only by ranking and not by
    // order of arrival or slot number.
    Add(1, 1, 2);
    auto* best = Add(6, 0, 9, 4);
    best->avatar = 3;
    // Item 40 comes back as wid, 12 as skinid, and 1 to 5 as the muzzle, foregrip, magazine, scope
    // and stock ids, in that order.
    PLH::AddPlayerWeapon(best, 0, 40, 777, 12, 1, 2, 3, 4, 5, 0);
    Rank();
    ASSERT_TRUE(GameEnd::ps);
    const auto& rows = *GameEnd::ps;
    ASSERT_TRUE(rows[0] && rows[1]);
    EXPECT_FALSE(rows[2]);
    EXPECT_EQ(rows[0]->nick, "P6");
    EXPECT_EQ(rows[0]->skin, 4);
    EXPECT_EQ(rows[0]->idAvatar, 3);
    EXPECT_EQ(rows[0]->wid, 40);
    EXPECT_EQ(std::vector<int>({rows[0]->skinid, rows[0]->muzzleid, rows[0]->foregripid, rows[0]->magazineid,
                                rows[0]->scopeid, rows[0]->stockid}),
              std::vector<int>({12, 1, 2, 3, 4, 5}));
    EXPECT_EQ(rows[1]->nick, "P1");
    // The value -1 matters later: CreatePreviewPlayer() swaps it for a default weapon, whereas 0
    // would leave the hands empty.
    EXPECT_EQ(rows[1]->wid, -1) << "no primary weapon";
}

TEST_F(EndOfMatch, BannerShowsTheResultInItsColoursAndBringsTheBodiesToRest) {
    struct Case {
        int winteam;
        const char* text;
        Color colour;
        bool back0, back1;
    };
    const Case cases[] = {
        {0, "GAMEEND_VICTORY", Color(1, 200 / 255.0f, 0, 1), true, false},
        {1, "GAMEEND_DEFEAT", Color(1, 75 / 255.0f, 0, 1), false, true},
        {2, "GAMEEND_DRAW", Color::white(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winteam);
        // A fresh HUD for each case, so no banner or score of the previous one can be found. The
        // canvas must be active, or StartGameEnd() makes no banner.
        testsupport::RemakeHud();
        Main::goCanvas->SetActive(true);
        // Both bodies are given a movement so that the zeros checked further down prove they were
        // stopped.
        Add(0, 0, 3, 0, true)->move = {1, 1};
        Add(1, 1, 1)->move = {-1, 1};
        Game::winteam = c.winteam;
        HUDScore::SetScore(7, 4);
        Rank();
        GameEnd::StartGameEnd();
        GameObject* banner = FindBanner();
        ASSERT_NE(banner, nullptr);
        // Read in the same frame as the start, before the unfolding has moved: the banner begins
        // with no width and almost no height.
        EXPECT_EQ(banner->transform()->localScale(), Vector3(0, 0.01f, 0));
        Run(1.1f);
        EXPECT_NEAR(banner->transform()->localScale().x, 1, 1e-3f);
        auto* text = Part<engine::Text>(banner, "Text");
        EXPECT_EQ(text->text, c.text);
        EXPECT_TRUE(Near(text->color, c.colour));
        EXPECT_EQ(banner->transform()->Find("back0")->gameObject()->activeSelf(), c.back0);
        EXPECT_EQ(banner->transform()->Find("back1")->gameObject()->activeSelf(), c.back1);
        // A draw has no loser, so there is no icon to expect in grey.
        if (c.winteam != 2) {
            const char* loser = c.winteam == 0 ? "Icon1" : "Icon0";
            EXPECT_TRUE(Near(Part<engine::Graphic>(banner, loser)->color, Color(0.5f, 0.5f, 0.5f, 1)));
        }
        EXPECT_EQ(Part<engine::Text>(banner, "Text0")->text, "7");
        EXPECT_EQ(Part<engine::Text>(banner, "Text1")->text, "4");
        for (int id : {0, 1})
            EXPECT_EQ(PLH::player[static_cast<size_t>(id)]->move, (std::array<int, 2>{0, 0}));

        // It collapses after 5 s and is gone after 6 s.
        Run(4.2f);
        // 1.1 + 4.2 = 5.3 s after the start, so the collapse that begins at 5 s has finished, but
        // the object still exists until 6 s.
        EXPECT_NEAR(banner->transform()->localScale().y, 0, 1e-3f);
        // This reference does not keep the banner alive. It turns empty when the object is
        // destroyed, which a plain pointer could not show.
        Ref<GameObject> keep(banner);
        Run(1);
        EXPECT_FALSE(keep);
        PLH::player.fill(nullptr);
    }
}

TEST_F(EndOfMatch, WithoutTheHudCanvasNoBannerButTheBodiesStop) {
    Main::goCanvas->SetActive(false);
    Add(0, 0, 0, 0, true)->move = {1, 0};
    Game::winteam = 0;
    Rank();
    GameEnd::StartGameEnd();
    EXPECT_EQ(FindBanner(), nullptr);
    // Stopping the players must not depend on the banner, which is skipped here.
    EXPECT_EQ(PLH::player[0]->move, (std::array<int, 2>{0, 0}));
}

TEST_F(EndOfMatch, PodiumTakesFiveWinnersInOnePoseSetWithDefaultWeapons) {
    Game::winteam = 0;
    // Kills fall from 10 to 5, so row k holds player k. The skins differ as well.
    for (int i = 0; i < 6; ++i) Add(i, 0, 10 - i, i);  // six winners, ranked by slot
    Add(6, 1, 0, 1, true);                             // the local loser
    Rank();
    GameEnd* end = MakeEnd();
    ASSERT_TRUE(end->uiEnd);
    const auto& rows = *GameEnd::ps;
    // The test does not assume which set was picked. It reads the choice from the screen and holds
    // all five winners to it, so a pose from another set fails.
    const GameEnd::Pose& set = end->ppose[static_cast<size_t>(end->poseset)];
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const auto& row = rows[static_cast<size_t>(k)];
        ASSERT_TRUE(row->goChar);
        EXPECT_EQ(row->goChar->name.rfind("gohar_" + std::to_string(k) + "_", 0), 0u);
        EXPECT_EQ(row->goChar->transform()->localPosition(), GameEnd::pos2[static_cast<size_t>(k)]);
        // The model stands 90 degrees on from the angle in the set. fmod brings the sum back under
        // 360 to match the Euler angle: a set angle of 300 would give 390, so 30.
        const float yaw = std::fmod(set.y[static_cast<size_t>(k)] + 90, 360.0f);
        EXPECT_NEAR(row->goChar->transform()->localEulerAngles().y, yaw, 0.05f);
        auto* anim = row->goChar->GetComponent<engine::Animator>();
        ASSERT_NE(anim, nullptr);
        // The set counts poses from 0 and the animator's states from 1, so index 0 plays pose_1.
        EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name,
                  "pose_" + std::to_string(set.p[static_cast<size_t>(k)] + 1));
        ASSERT_TRUE(row->pd && row->pd->wpn[0]);
        EXPECT_EQ(row->pd->wpn[0]->itemid, 33) << "the first team's default weapon";
        ASSERT_TRUE(row->goInfo);
        EXPECT_EQ(row->goInfo->GetComponent<engine::RectTransform>()->anchoredPosition.x,
                  GameEnd::canvaspos[static_cast<size_t>(k)]);
        EXPECT_EQ(Part<engine::Text>(row->goInfo.get(), "Nick/Text")->text, row->nick);
    }
    EXPECT_FALSE(rows[5]->goChar) << "the sixth winner has no spot";
    EXPECT_FALSE(rows[5]->goInfo);

    // Last in the ranking with no kills. The local player is shown even off the podium, on the
    // sixth spot and in a fixed pose.
    const auto& local = rows[6];
    ASSERT_TRUE(local->goChar);
    EXPECT_EQ(local->goChar->transform()->localPosition(), GameEnd::pos2[5]);
    EXPECT_EQ(local->goChar->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).name, "pose_3");
    // The default follows the winning team, not the player's own: this player is on team 1 but
    // gets 33 because team 0 won.
    EXPECT_EQ(local->pd->wpn[0]->itemid, 33) << "the winners' default";
    EXPECT_EQ(end->PlayerTeam, 1);
    EXPECT_EQ(end->uiEnd->WinStateText->text, "GAMEEND_DEFEAT");
    EXPECT_TRUE(engine::RenderSettings::fog);
    // The fog and the camera background both take the winners' colour, although the local player
    // is on the other team.
    EXPECT_EQ(engine::RenderSettings::fogColor, GameEnd::teamcolor[0]);
    EXPECT_EQ(Main::camMenuCamera->backgroundColor, GameEnd::teamcolor[0]);
    EXPECT_FALSE(GUIMain::show);
    // The camera reaches its final place by then, so the exact position can be compared.
    Run(2.1f);
    EXPECT_EQ(camera->transform()->position(), GameEnd::cam_win_pos);
}

TEST_F(EndOfMatch, DrawLeavesThePodiumEmptyAndTheSeasonalMapLowersTheLocalSpot) {
    // Both maps run the same match. The second one moves the local spot by -2.44 on all three
    // axes, not on the height alone.
    for (const char* map : {"map_vornmenu", "map_vornmenuhw22"}) {
        SCOPED_TRACE(map);
        Map::mapname = map;
        Game::winteam = 2;
        Add(0, 0, 5, 2);
        Add(1, 1, 3, 3, true);
        Rank();
        GameEnd* end = MakeEnd();
        const auto& rows = *GameEnd::ps;
        // This player has the most kills, but nobody won, so only the local player gets a model.
        EXPECT_FALSE(rows[0]->goChar);
        ASSERT_TRUE(rows[1]->goChar);
        const bool seasonal = std::string(map) == "map_vornmenuhw22";
        const Vector3 spot = GameEnd::pos2[5] - (seasonal ? Vector3(2.44f, 2.44f, 2.44f) : Vector3::zero());
        EXPECT_EQ(rows[1]->goChar->transform()->localPosition(), spot);
        EXPECT_EQ(rows[1]->pd->wpn[0]->itemid, 1) << "after a draw the second team's default";
        EXPECT_EQ(end->uiEnd->WinStateText->text, "GAMEEND_DRAW");
        EXPECT_EQ(end->PlayerTeam, 1);

        // The loser camera after the first continue is lowered the same way.
        Click(end->uiEnd->bContinue->gameObject());
        const Vector3 cam =
            GameEnd::cam_los_pos - (seasonal ? Vector3(2.44f, 2.44f, 2.44f) : Vector3::zero());
        EXPECT_EQ(camera->transform()->position(), cam);
        EXPECT_FALSE(rows[0]->goInfo);
        // The next map needs a new scene and empty player slots.
        Object::DestroyImmediate(world.get());
        PLH::player.fill(nullptr);
    }
}

TEST_F(EndOfMatch, PreviewWithoutPoseHasNoWeapon) {
    auto t = Template::Load("player/prefab/player_w_sas_prefab");
    ASSERT_TRUE(t);
    GameClass::PlayerDataContainer holder;
    // The -1 is the pose and the 40 the weapon. Without a pose the weapon is left out even though
    // a valid one is asked for.
    GameObject* go = GameEnd::CreatePreviewPlayer(3, 0, t.get(), Vector3(1, 2, 3), 10, -1, 40, &holder);
    ASSERT_NE(go, nullptr);
    Step();
    EXPECT_EQ(go->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).name, "None");
    ASSERT_TRUE(holder.p);
    EXPECT_FALSE(holder.p->wpn[0]);
    EXPECT_EQ(holder.p->po->go.get(), go);

    struct Case {
        int winteam, wid, expect;
    };
    // Only -1 stands for "use the default", which is 33 or 1 by winning team. 40 is kept as it is,
    // while 0 and -2 give no weapon, written as 0 in the last column.
    for (auto c : {Case{0, -1, 33}, Case{1, -1, 1}, Case{0, 40, 40}, Case{0, 0, 0}, Case{0, -2, 0}}) {
        Game::winteam = c.winteam;
        GameClass::PlayerDataContainer h;
        GameEnd::CreatePreviewPlayer(0, 0, t.get(), Vector3::zero(), 0, 2, c.wid, &h);
        EXPECT_EQ(h.p->wpn[0] ? h.p->wpn[0]->itemid : 0, c.expect) << c.wid;
    }
}

TEST_F(EndOfMatch, ButtonsStepFromRewardToScoreAndBackThenExit) {
    Game::winteam = 0;
    Add(0, 0, 4, 0, true);
    Add(1, 1, 2, 1);
    Rank();
    GameEnd* end = MakeEnd();
    UIGameEnd& ui = *end->uiEnd;
    // The positions are read anew on every call, since each click moves the panels. Reward rests
    // at x 0 when shown and 560 when away, score at y 0 and 720.
    auto rewardX = [&] { return ui.rtReward->anchoredPosition.x; };
    auto scoreY = [&] { return ui.rtScore->anchoredPosition.y; };
    EXPECT_EQ(ui.tContinue->text, "GAME_CONTINUE");
    EXPECT_EQ(ui.tBack->text, "GAME_BACK");

    // Both the positive gid and the waiting reward are needed; without either, the first continue
    // would go straight to the score table.
    Main::gid = 9;
    GUIHome::cnlist = {GameClass::CachedNotification(0, 5)};
    Click(ui.bContinue->gameObject());  // to the rewards
    EXPECT_EQ(rewardX(), 0);
    EXPECT_EQ(scoreY(), 720);
    EXPECT_TRUE(ui.goInfoScale->activeSelf());
    EXPECT_TRUE(ui.goBack->activeSelf());
    EXPECT_FALSE((*GameEnd::ps)[1]->goChar) << "only the local player stays";
    // The podium model is reused and moved in front of the camera's new view, and its name panel
    // moves along with it.
    EXPECT_EQ((*GameEnd::ps)[0]->goChar->transform()->localPosition(), Vector3(0, 0, 3));
    EXPECT_EQ((*GameEnd::ps)[0]->goInfo->GetComponent<engine::RectTransform>()->anchoredPosition.x, -230);

    Click(ui.bContinue->gameObject());  // to the score table
    EXPECT_EQ(rewardX(), 560);
    EXPECT_EQ(scoreY(), 0);
    EXPECT_FALSE(ui.goInfoScale->activeSelf());
    EXPECT_FALSE(ui.goContinue->activeSelf());
    EXPECT_TRUE(ui.goContinueExit->activeSelf());
    // The lines are filled on the way to the table, without a separate CalcScore() call from the
    // test.
    EXPECT_EQ(ui.ScoreLine[0].name->text, "P0");

    Click(ui.bBack->gameObject());
    EXPECT_EQ(scoreY(), 720);
    EXPECT_TRUE(ui.goContinue->activeSelf());
    EXPECT_FALSE(ui.goContinueExit->activeSelf());
    Click(ui.bContinue->gameObject());
    EXPECT_EQ(scoreY(), 0) << "a continue shows the score table again";

    // Taken before the exit, so that afterwards the test can ask whether the objects still exist
    // without going through the end screen.
    Ref<GameObject> model = (*GameEnd::ps)[0]->goChar;
    Ref<GameObject> canvas = end->goCanvasGameEnd;
    Click(ui.bContinueExit->gameObject());
    Step();
    EXPECT_FALSE(model);
    EXPECT_FALSE(canvas);
    EXPECT_FALSE(HUDScore::show);
    // The list is static and this fixture does not clear it, so it is emptied here for the tests
    // that follow.
    GUIHome::cnlist.clear();
}

}  // namespace
