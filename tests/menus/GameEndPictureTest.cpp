// A whole end of match on the start scene against a scripted game server on 127.0.0.1: the server
// plays a short classic match and ends it, the client shows the banner and the scoreboard, loads the
// menu map with the podium, steps through the rewards and the score table, and Exit leaves the main
// menu with nothing of the match. Pictures of each screen go to the pictures folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>

#include "core/Game.h"
#include "core/Main.h"
#include "core/MoneyUI.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/MatchScreens.h"
#include "hud/UIGameEnd.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "menus/GUIHome.h"
#include "menus/GUIMain.h"
#include "net/Client.h"
#include "tests/net/GameClientTestUtil.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Pixels.h"
#include "tests/support/ScriptedTcpPeer.h"
#include "world/Map.h"

using gctest::Frame;
using testsupport::ScriptedTcpPeer;

namespace {

class GameEndMatch : public testsupport::EngineFixture {
protected:
    bool Until(const std::function<bool()>& done, int ms = 8000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Step(1, 0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    std::shared_ptr<engine::Texture2D> Picture(const std::string& file) {
        if (!pictures) return nullptr;
        auto shot = engine::Screenshot::CaptureScreen();
        EXPECT_TRUE(shot);
        if (shot) SavePng(*shot, file);
        return shot;
    }
    // A widget's rectangle on the picture (y down).
    static engine::Rect OnPicture(const engine::Texture2D& shot, GameObject* go) {
        const engine::Rect r = go->GetComponent<engine::RectTransform>()->WorldRect();
        return engine::Rect(r.x, static_cast<float>(shot.height()) - r.yMax(), r.width, r.height);
    }
    // The local row's backing stands out from another row's: a visibly different luminance (a
    // contrast of 1.1 at least), and each row's name reads on its backing (3:1 at least).
    static void ExpectRowsLegible(const engine::Texture2D& shot, GameObject* local, GameObject* other,
                                  GameObject* localName, GameObject* otherName, const char* what) {
        const double mine = testsupport::MedianLuminance(shot, OnPicture(shot, local));
        const double theirs = testsupport::MedianLuminance(shot, OnPicture(shot, other));
        EXPECT_GE(testsupport::Contrast(mine, theirs), 1.1)
            << what << ": local " << mine << ", other " << theirs;
        EXPECT_GE(std::abs(mine - theirs), 0.1 * std::max(mine, theirs)) << what;
        for (GameObject* name : {localName, otherName}) {
            const auto l = testsupport::MeasureText(shot, OnPicture(shot, name));
            EXPECT_GE(l.ratio(), 3.0) << what << ": " << name->name << " " << l.text << " on " << l.backing;
        }
        std::printf("%s: local row %.4f, other row %.4f (contrast %.2f)\n", what, mine, theirs,
                    testsupport::Contrast(mine, theirs));
    }
    static int CountNamed(const std::string& prefix) {
        int n = 0;
        for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            for (Transform* t : root->GetComponentsInChildren<Transform>(true))
                n += t->gameObject()->name.rfind(prefix, 0) == 0 ? 1 : 0;
        for (GameObject* root : engine::World::Get().persistentScene().GetRootGameObjects())
            for (Transform* t : root->GetComponentsInChildren<Transform>(true))
                n += t->gameObject()->name.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    ScriptedTcpPeer game;
    bool pictures = false;
};

}  // namespace

TEST_F(GameEndMatch, ScriptedMatchEndsOnThePodiumAndExitLeavesNothing) {
    pictures = StartPictureEngine(1280, 720);
    ASSERT_TRUE(LoadScene("start"));
    Step(1, 0.0f);
    StepSeconds(4.5f, 0.05f);  // past the splash
    ASSERT_NE(Client::cs, nullptr);
    Main::gid = 812;
    Main::exp = 2000;

    Client::cs->Set("127.0.0.1", game.Port());
    Client::cs->Connect();
    ASSERT_TRUE(game.Accept());
    Step(2, 0.0f);

    // Six players: four of the first team (the local one among them), two of the second.
    ASSERT_TRUE(game.Send(Frame(0).B(0).B(0).B(0).Z("yard").b));
    const struct {
        int id, team, skin, frags, deaths;
        const char* name;
    } players[] = {{0, 0, 0, 7, 2, "Ann"}, {1, 0, 2, 12, 3, "Bo"}, {2, 1, 1, 5, 6, "Cy"},
                   {3, 0, 4, 3, 4, "Di"},  {4, 1, 3, 9, 5, "Ed"},  {5, 0, 6, 2, 2, "Flo"}};
    for (const auto& p : players)
        ASSERT_TRUE(
            game.Send(Frame(2).B(p.id).Z(p.name).B(p.team).L(900 + p.id).B(p.id % 3).B(p.skin).B(0).b));
    ASSERT_TRUE(game.Send(Frame(6).B(0).V(0, 0.5f, -8).F(0).b));
    ASSERT_TRUE(
        Until([] { return Controll::active && engine::SceneManager::GetActiveScene().name == "map_yard"; }));
    for (const auto& p : players)
        ASSERT_TRUE(game.Send(Frame(22).B(p.id).B(p.frags).B(1).B(p.deaths).S(800 + 100 * p.id).b));
    ASSERT_TRUE(game.Send(Frame(12).B(3).B(1).b));
    Step(5, 0.0f);

    // The match ends, won by the first team.
    ASSERT_TRUE(game.Send(Frame(17).B(0).b));
    ASSERT_TRUE(Until([] { return GameEnd::started > 0; }));
    EXPECT_EQ(Game::winteam, 0);
    ASSERT_TRUE(GameEnd::ps);
    EXPECT_EQ((*GameEnd::ps)[0]->nick, "Bo") << "ranked by frags";
    StepSeconds(1.2f, 0.05f);
    Picture("gameend_banner.png");

    StepSeconds(5.6f, 0.05f);  // the scoreboard with the next-map bar from 6.5 s
    EXPECT_TRUE(HUDScore::show);
    EXPECT_TRUE(HUDScore::goBar);
    StepSeconds(1, 0.05f);
    if (auto board = Picture("gameend_scoreboard.png")) {
        const auto& mine = HUDScore::cs->ps[0];  // Ann, the local player
        const auto& other = HUDScore::cs->ps[3];
        ASSERT_TRUE(mine && other);
        ExpectRowsLegible(*board, mine->goPanel.get(), other->goPanel.get(), mine->nick->gameObject(),
                          other->nick->gameObject(), "scoreboard");
    }

    // 10 s later the menu map loads with the podium.
    StepSeconds(10, 0.05f);
    ASSERT_TRUE(Until([] { return GameEnd::cs != nullptr; }));
    GameEnd* end = GameEnd::cs;
    ASSERT_TRUE(end->uiEnd);
    EXPECT_FALSE(HUDScore::show);
    EXPECT_FALSE(PLH::player[0]) << "the match was cleared";
    EXPECT_EQ(CountNamed("gohar_"), 4) << "the four winners";
    EXPECT_EQ(end->uiEnd->WinStateText->text, "VICTORY");
    StepSeconds(2.2f, 0.05f);
    EXPECT_TRUE(engine::RenderSettings::fog);
    EXPECT_EQ(engine::RenderSettings::fogColor, GameEnd::teamcolor[0]);
    EXPECT_EQ(Main::camMenuCamera->backgroundColor, GameEnd::teamcolor[0]);
    if (auto podium = Picture("gameend_podium.png")) {
        // The sky behind the podium takes the winners' colour.
        const Color team = GameEnd::teamcolor[0];
        const auto sky =
            testsupport::FindPixels(*podium, engine::Rect(0, 90, 1280, 200), [&](const Color& c) {
                return std::abs(c.r - team.r) + std::abs(c.g - team.g) + std::abs(c.b - team.b) < 0.12f;
            });
        EXPECT_GT(sky.count, 1280 * 200 / 10) << "the winners' sky shows";
    }

    // The rewards the master announced during the match.
    GUIHome::cnlist = {GameClass::CachedNotification(0, 120), GameClass::CachedNotification(1, 450)};
    Click(end->uiEnd->bContinue->gameObject());
    StepSeconds(3, 0.05f);  // 2000 + 450 rolls over from level 5 into level 6 at 1.5 s
    EXPECT_EQ(end->uiEnd->CoinBText->text, "120");
    EXPECT_EQ(end->uiEnd->CoinPText->text, "240");
    EXPECT_EQ(end->uiEnd->ExpBText->text, "450") << "the whole reward, not its rest";
    EXPECT_EQ(end->lvl, 6);
    Picture("gameend_reward.png");

    Click(end->uiEnd->bContinue->gameObject());
    StepSeconds(0.5f, 0.05f);
    EXPECT_EQ(end->uiEnd->ScoreLine[0].name->text, "Bo");
    EXPECT_EQ(end->uiEnd->ScoreLine[5].name->text, "Ed");
    if (auto score = Picture("gameend_score.png")) {
        // The table leaves the result title above it clear; the local line stands out.
        const engine::Rect title = OnPicture(*score, end->uiEnd->WinStateText->gameObject());
        const engine::Rect table = OnPicture(*score, end->uiEnd->rtScore->gameObject());
        EXPECT_LE(title.yMax(), table.yMin()) << "the title is not under the table";
        const auto& lines = end->uiEnd->ScoreLine;
        int local = -1;
        for (int i = 0; i < 10; ++i)
            if (lines[static_cast<size_t>(i)].me) local = i;
        ASSERT_GE(local, 0);
        const int other = local == 0 ? 1 : 0;
        ExpectRowsLegible(*score, lines[static_cast<size_t>(local)].bg->gameObject(),
                          lines[static_cast<size_t>(other)].bg->gameObject(),
                          lines[static_cast<size_t>(local)].name->gameObject(),
                          lines[static_cast<size_t>(other)].name->gameObject(), "score table");
    }

    Click(end->uiEnd->bContinueExit->gameObject());
    StepSeconds(0.5f, 0.05f);
    EXPECT_TRUE(GUIMain::show);
    EXPECT_TRUE(GUIHome::show);
    EXPECT_FALSE(HUDScore::show);
    EXPECT_EQ(CountNamed("gohar_"), 0);
    EXPECT_EQ(CountNamed("info_"), 0);
    EXPECT_EQ(CountNamed("playerscore_"), 0);
    EXPECT_EQ(CountNamed("CanvasGameEnd"), 1) << "only the start scene's own, hidden";
    EXPECT_EQ(CountNamed("gameend_"), 0);
    EXPECT_EQ(CountNamed("weapon_"), CountNamed("char_preview_")) << "only the menu character's weapon";
    for (const auto& p : PLH::player) EXPECT_FALSE(p);
    EXPECT_FALSE(Client::cs->isConnected());
    Picture("gameend_menu.png");
    GUIHome::cnlist.clear();
}
