// An offline match on the training ground, as the menu starts it: the player walks through the gap
// in the firing line, which starts the zombie game and calls the first wave in; for a minute of game
// time the bots find the player, run at them and strike, and the player's health falls with the
// strikes. Killed there and entered again from the play menu, the player starts with full health on
// the HUD. A second run draws the bots coming at the player.
#include <gtest/gtest.h>

#include "core/Main.h"
#include "core/PlayerData.h"
#include "engine/render/Screenshot.h"
#include "hud/HUD.h"
#include "match/BotsControl.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "menus/GUIMain.h"
#include "menus/GUIPlay.h"
#include "tests/support/EngineFixture.h"
#include "world/Map.h"

namespace {

class ZombieMatch : public testsupport::EngineFixture {
protected:
    // The menu, then the training ground with the player walked through the firing line.
    void StartMatch() {
        ASSERT_TRUE(LoadScene("start"));
        Step();
        StepSeconds(4.5f);
        GUIMain::DevLoadMap("vornpoligon");
        for (int i = 0;
             i < 600 && !(Map::mapname == "vornpoligon" && Controll::goCharacter && BotAISystem::Instance);
             ++i)
            Step();
        ASSERT_TRUE(Controll::goCharacter);
        ASSERT_TRUE(BotAISystem::Instance);
        BotAISystem::Instance->OnBotHasFoundTarget.AddListener([this](BotAI*) { ++found; });
        StepSeconds(0.5f);  // on the floor
        character = Controll::goCharacter.get();
        EXPECT_NEAR(character->transform()->position().z, -14, 0.5f);

        PressKey(engine::KeyCode::W);
        for (int i = 0; i < 600 && character->transform()->position().z < -1.5f; ++i) Step();
        ReleaseKey(engine::KeyCode::W);
        Step();
        ASSERT_GT(character->transform()->position().z, -1.5f) << "walked through the gap";
        target = character->GetComponent<BotAITarget>();
        ASSERT_TRUE(target) << "the game start trigger made the player a bot target";
        ASSERT_EQ(BotAISystem::DevMainPlayerBotTarget(), target);
        system = BotAISystem::Instance;
        system->OnBotAttack.AddListener([this](BotAI*) { ++attacks; });
    }
    int Bots() const {
        int n = 0;
        for (int i = 0; i < BotAISystem::MaxCount; ++i) n += system->GetBot(i) != nullptr;
        return n;
    }
    int Bodies() const {
        int n = 0;
        for (int i = 0; i < BotAISystem::MaxCount; ++i) n += BotsControl::Instance->GetBotView(i) != nullptr;
        return n;
    }

    GameObject* character = nullptr;
    BotAITarget* target = nullptr;
    BotAISystem* system = nullptr;
    int attacks = 0;
    int found = 0;
};

TEST_F(ZombieMatch, BotsFindChaseAndStrikeThePlayerForAMinute) {
    StartMatch();
    ASSERT_EQ(Bots(), 3) << "the first wave";
    EXPECT_EQ(Bodies(), 3);
    GameClass::PlayerData* me = PLH::Get(Controll::localid);
    ASSERT_TRUE(me);
    EXPECT_EQ(me->health, 100);
    const Vector3 home = character->transform()->position();
    float nearest = 1e9f;
    for (int i = 0; i < 3; ++i) {
        const float d = (system->GetBot(i)->Position() - home).magnitude();
        nearest = std::min(nearest, d);
    }
    EXPECT_GT(nearest, 12.0f) << "they start across the arena";

    float closest = 1e9f;
    for (int s = 0; s < 60; ++s) {
        StepSeconds(1.0f);
        for (int i = 0; i < BotAISystem::MaxCount; ++i)
            if (BotAI* b = system->GetBot(i))
                closest = std::min(closest, (b->Position() - character->transform()->position()).magnitude());
    }
    EXPECT_GT(found, 0) << "the bots noticed the player";
    EXPECT_LT(closest, 3.5f) << "and ran up to them";
    EXPECT_GT(attacks, 0);
    EXPECT_LT(target->Health, 100);
    EXPECT_EQ(me->health, target->Health) << "the target's health is the player's";
    RecordProperty("strikes", attacks);
    RecordProperty("found", found);
    RecordProperty("health", me->health);
    RecordProperty("closest_cm", static_cast<int>(closest * 100));
}

TEST_F(ZombieMatch, EnteredAgainAfterADeathTheHudShowsFullHealth) {
    StartMatch();
    ASSERT_TRUE(HUD::cs && HUD::cs->health_text && HUD::cs->armor_text);
    EXPECT_EQ(HUD::cs->health_text->text, "100");
    target->TakeDamage(1000.0f);  // the wave's last strike
    ASSERT_EQ(PLH::Get(Controll::localid)->health, 0);
    ASSERT_EQ(HUD::cs->health_text->text, "0") << "the player died";
    StepSeconds(1.0f);

    GUIMain::ExitToMenu();
    StepSeconds(1.0f);
    ASSERT_FALSE(PLH::Get(0));
    ASSERT_TRUE(GUIPlay::cs);
    GUIPlay::cs->SelectPoligon();  // the play menu's training ground
    for (int i = 0; i < 600 && !(Map::mapname == "vornpoligon" && PLH::Get(0) && Controll::goCharacter); ++i)
        Step();
    ASSERT_TRUE(PLH::Get(0)) << "back on the training ground";
    StepSeconds(0.5f);
    EXPECT_EQ(PLH::Get(0)->health, 100);
    EXPECT_EQ(HUD::cs->health_text->text, "100");
    EXPECT_EQ(HUD::cs->armor_text->text, "0") << "a new slot has no armour";
    EXPECT_TRUE(Main::goCanvas && Main::goCanvas->activeInHierarchy()) << "and the HUD is up";
}

class ZombieMatchPicture : public ZombieMatch {
protected:
    void SetUp() override {
        ZombieMatch::SetUp();
        if (!StartPictureEngine(640, 360)) GTEST_SKIP() << "no OpenGL on this machine";
    }
};

TEST_F(ZombieMatchPicture, TheBotsComingAtThePlayerAreSeen) {
    StartMatch();
    ASSERT_EQ(Bots(), 3);
    StepSeconds(3.0f, 1.0f / 30);
    Step(2);
    auto shot = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "zombie_match.png");
}

}  // namespace
