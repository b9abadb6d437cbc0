// The offline local server: the map configuration, the match start in slot 0 (classic and voxel
// kinds), shots on bots, block hits with a scripted generator, the reload completion and the
// respawn order.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "combat/Shooter.h"
#include "core/BaseItem.h"
#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/PlayerData.h"
#include "core/WeaponObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "hud/HUD.h"
#include "hud/HUDInv.h"
#include "match/BotsControl.h"
#include "match/Controll.h"
#include "match/MapTriggers.h"
#include "match/PLH.h"
#include "match/SV.h"
#include "match/VoxelControll.h"
#include "net/Client.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HudCanvas.h"
#include "tests/support/TempDir.h"
#include "tests/support/VoxelWorld.h"
#include "world/CMapEnt.h"
#include "world/Map.h"
#include "world/VoxelMap.h"

namespace {

// Runs SV in an otherwise empty scene with scripted random numbers. Tests queue the draws they
// care about, call the server's handlers directly and read the results from the game's static
// state.
class Offline : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadSceneJson(R"({"objects": []})");
        sv = GameObject::Create("Core")->AddComponent<SV>();
        // The upper limit is ignored and queued values are returned unchecked, so a test must
        // queue values that fit the range asked for.
        sv->random = [this](int min, int) { return Next(min); };
    }

    // The scripted generator: the queued draws in order, then the lowest value.
    int Next(int min) {
        // A draw nobody queued does not fail the test. It gives the minimum, which keeps the
        // result repeatable.
        if (draws.empty()) return min;
        int v = draws.front();
        draws.pop_front();
        return v;
    }

    // Writes maps/<map>/<map>_cfg.txt into the temporary folder and makes that folder the resource
    // root. Call it once per test: a second call would remember the temporary folder as the real
    // root.
    void Configure(const std::string& map, const std::string& text) {
        namespace fs = std::filesystem;
        fs::create_directories(res.path() / "maps" / map);
        // Binary, so that the mixed line ends reach the parser exactly as written.
        std::ofstream(res.path() / "maps" / map / (map + "_cfg.txt"), std::ios::binary) << text;
        realRoot = engine::Resources::Root();
        engine::Resources::SetRoot(res.path());
    }
    void TearDown() override {
        // The root is global, so later tests need it back to find their own resources. An empty
        // realRoot means Configure was not called.
        if (!realRoot.empty()) engine::Resources::SetRoot(realRoot);
        EngineFixture::TearDown();
    }

    // Searches below each root object and includes inactive ones, so a bomb cannot be missed
    // because it is switched off.
    static std::vector<cebomb*> Bombs() {
        std::vector<cebomb*> out;
        for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            for (cebomb* b : root->GetComponentsInChildren<cebomb>(true)) out.push_back(b);
        return out;
    }

    SV* sv = nullptr;
    std::deque<int> draws;
    testsupport::TempDir res;
    std::filesystem::path realRoot;
};

TEST_F(Offline, ConfigurationPlacesBombsFromUsableLinesOnly) {
    // The lines end in CRLF, a lone CR or LF, and each must count as a line end. The one usable
    // bomb is the second line: its three numbers are enough and the extra word is ignored.
    Configure("m",
              "info_bomb 1 2\r\n"
              "info_bomb 1 2 3 x\r"
              "info_bomb a 2 3\n"
              "info_spawn 4 5 6\n"
              "info_checkpoint 7 8 9\n"
              "something 1 2 3\n"
              "info_bomb  1 2 3\n"
              "\n");
    sv->LoadConfig("m");
    auto bombs = Bombs();
    ASSERT_EQ(bombs.size(), 1u) << "two numbers, a word for a number and a double space are skipped";
    Transform* t = bombs[0]->transform();
    EXPECT_NEAR(t->position().x, 1, 1e-5);
    // The height from the file is raised by 0.03: 2 becomes 2.03.
    EXPECT_NEAR(t->position().y, 2.03f, 1e-5);
    EXPECT_NEAR(t->position().z, 3, 1e-5);
    EXPECT_NEAR(t->eulerAngles().x, 270, 1e-3);
    auto* box = bombs[0]->gameObject()->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(static_cast<Vector3>(box->size), Vector3(32, 32, 16));
    // Half of the 16 in z, so the box runs from 0 to 16 along local z and starts at the bomb
    // instead of being centred on it.
    EXPECT_EQ(static_cast<Vector3>(box->center), Vector3(0, 0, 8));
}

TEST_F(Offline, MissingOrUnsafeConfigurationIsLoggedAndSkipped) {
    // A usable configuration does exist under this root, so the empty list at the end shows that
    // neither request fell back to it.
    Configure("m", "info_bomb 1 2 3\n");
    sv->LoadConfig("none");
    EXPECT_TRUE(Logged("not load config: maps/none/none_cfg"));
    sv->LoadConfig("../m");
    EXPECT_TRUE(Logged("not load config: maps/../m/../m_cfg"));
    EXPECT_TRUE(Bombs().empty());
}

// Adds what a match start relies on: the item table, a client set to offline and a Map to read the
// breakables from.
class OfflineStart : public Offline {
protected:
    void SetUp() override {
        Offline::SetUp();
        Items::Load();
        auto* client = GameObject::Create("Client")->AddComponent<Client>();
        client->SetOffline();
        map = GameObject::Create("Map")->AddComponent<Map>();
    }
    Map* map = nullptr;
};

TEST_F(OfflineStart, ClassicStartMarksBreakablesAndArmsSlotZeroForTheDrawnTeam) {
    struct Case {
        int team, weapon;
    };
    // The first draw picks the team and the team picks the weapon: 0 gets 14 and 1 gets 31.
    for (Case c : {Case{0, 14}, Case{1, 31}}) {
        SCOPED_TRACE(c.team);
        // Both rounds share one scene and the same static state. Without clearing, the first
        // round's weapons and player would still be there in the second.
        HUDInv::ClearWeapons();
        PLH::Clear();
        GameObject* crate = GameObject::Create("crate");
        auto* b = crate->AddComponent<CFuncBreakable>();
        b->health = 30;
        map->objects_break = {Ref<CFuncBreakable>(b)};
        Map::mapname = "none";
        // Set to an invalid id, so that the 0 found later must come from the match start.
        Controll::localid = -1;
        draws = {c.team};
        sv->OnMapLoaded();

        // The start adds this component to the crate and carries over the breakable's health of
        // 30.
        auto* ce = crate->GetComponent<cebreakable>();
        ASSERT_NE(ce, nullptr);
        EXPECT_EQ(ce->health, 30);
        EXPECT_EQ(Controll::localid, 0);
        auto* pl = PLH::Get(0);
        ASSERT_NE(pl, nullptr);
        EXPECT_EQ(pl->team, c.team);
        EXPECT_EQ(pl->health, 100);
        bool armed = false;
        // Slots can be empty, so the pointer and its info are checked before the id is read.
        for (const auto& w : HUDInv::wpn) armed |= w && w->info && w->info->id == c.weapon;
        EXPECT_TRUE(armed);
        EXPECT_TRUE(Logged("not load config: maps/none/none_cfg")) << "the match starts anyway";
    }
}

TEST_F(OfflineStart, VoxelStartHandsOutTwoWeaponsAndSpawnsAtTheFirstPlayerEntity) {
    testsupport::UseVoxelMode();
    testsupport::NewVoxelWorld(1, 1, 1);
    Controll::voxelplayer = true;
    // An entity of kind 2 comes first as a decoy. The spawn has to pass over (2, 3, 4) and take
    // the first of kind 1, at (5, 6, 7).
    VoxelMap::SetEnt(2, 3, 4, 0, 2);
    VoxelMap::SetEnt(5, 6, 7, 0, 1);
    VoxelMap::SetEnt(8, 9, 10, 0, 1);
    Map::mapname = "none";
    draws = {0, 2};  // team 0, then the third of the second weapons (37)
    sv->OnMapLoaded();

    std::vector<int> held;
    for (const auto& w : HUDInv::wpn)
        if (w && w->info) held.push_back(w->info->id);
    EXPECT_NE(std::find(held.begin(), held.end(), 2), held.end());
    EXPECT_NE(std::find(held.begin(), held.end(), 37), held.end());
    EXPECT_EQ(VoxelControll::Pos, Vector3(5, 6, 7));
    CMapEnt* next = VoxelMap::GetEnt(1);
    ASSERT_NE(next, nullptr) << "only the first one is used and removed";
    EXPECT_EQ(next->GetPos(), Vector3(8, 9, 10));
    // The flag is static and would change how later tests behave, the step length for one.
    Controll::voxelplayer = false;
}

TEST_F(Offline, ShotsHurtBotsOnlyOnceThePlayerIsATarget) {
    GameObject* system = GameObject::Create("BotSystem");
    auto* ai = system->AddComponent<BotAISystem>();
    auto* control = system->AddComponent<BotsControl>();
    std::array<BotAI*, 2> bots{};
    for (int i = 0; i < 2; ++i) {
        auto* zombie = GameObject::Create("zombie")->AddComponent<BotZombie>();
        bots[i] = GameObject::Create("bot")->AddComponent<BotAI>();
        // The bots get the ids 2 and 3. The same number is the index in _botsView, through which a
        // hit finds its bot.
        bots[i]->Init(i + 2, ai, BotAITypes::Default);
        bots[i]->ResetParams();
        bots[i]->Health = 100;
        zombie->_botAI = bots[i];
        control->_botsView[static_cast<size_t>(i + 2)] = zombie;
    }
    // The first number is the victim's id: 2 appears twice and 3 once. The second number differs
    // between the hits but does not change the damage. The ids 9, -1 and 500 belong to no bot and
    // have to be ignored.
    std::vector<GameClass::HitData> hits = {{2, 3}, {3, 1}, {2, 0}, {9, 0}, {-1, 0}, {500, 0}};

    sv->OnRecvAttack(hits, Vector3(0, 0, 1));
    EXPECT_EQ(bots[0]->Health, 100) << "before the game start trigger";

    // Registering the first target is what lets the shots count; the same hits were ignored just
    // before.
    BotAISystem::AddBotTarget(GameObject::Create("player")->AddComponent<BotAITarget>());
    sv->OnRecvAttack(hits, Vector3(0, 0, 1));
    EXPECT_EQ(bots[0]->Health, 70) << "15 for each of its two hits";
    EXPECT_EQ(bots[1]->Health, 85);
}

TEST_F(Offline, ABlockHitRemovesTheBlockOneTimeInThree) {
    testsupport::UseVoxelMode();
    testsupport::NewVoxelWorld(1, 1, 1);
    ASSERT_TRUE(VoxelMap::SetBlock(3, 3, 3, Color::white(), 5));
    HUD* hud = testsupport::MakeHud();
    ASSERT_NE(hud, nullptr);
    // Adds up the money notices showing on the HUD, which is how the test sees whether a hit was
    // rewarded.
    auto earned = [hud] {
        int sum = 0;
        for (const auto& m : hud->money) sum += m.active ? m.ival : 0;
        return sum;
    };

    // Only a draw of 0 removes the block, so these two hits leave it in place.
    draws = {1, 2};
    sv->OnRecvAttackBlock(3, 3, 3);
    sv->OnRecvAttackBlock(3, 3, 3);
    EXPECT_EQ(VoxelMap::GetBlock(3, 3, 3), 5) << "draws 1 and 2 leave the block";

    // All zeros, the draw that would remove a block, so it is not luck that leaves the empty cell
    // and the outside one unchanged.
    draws = {0, 0, 0};
    sv->OnRecvAttackBlock(4, 4, 4);
    sv->OnRecvAttackBlock(-1, 3, 3);
    EXPECT_EQ(VoxelMap::GetBlock(4, 4, 4), 0) << "an empty cell and a cell outside change nothing";
    EXPECT_EQ(earned(), 0);
    sv->OnRecvAttackBlock(3, 3, 3);
    EXPECT_EQ(VoxelMap::GetBlock(3, 3, 3), 0);
    EXPECT_EQ(earned(), 1);
}

TEST(OfflineReload, TheMagazineFillsFromTheBackpack) {
    struct Case {
        int clip, backpack, size, clipAfter, backpackAfter;
    };
    // The fill moves the smaller of the free room and the backpack. With 5 of 30 loaded and 90 in
    // reserve, 25 move and leave 30 and 65; with 3 in reserve all 3 move and leave 8 and 0.
    for (Case c : {Case{5, 3, 30, 8, 0}, Case{5, 90, 30, 30, 65}, Case{0, 25, 30, 25, 0},
                   Case{30, 0, 30, 30, 0}, Case{0, 0, 30, 0, 0}}) {
        // Started at -1 so that a result left unwritten shows up, even where nothing moves.
        int clip = -1, backpack = -1;
        SV::ReloadFill(c.clip, c.backpack, c.size, clip, backpack);
        EXPECT_EQ(clip, c.clipAfter) << c.clip << "/" << c.backpack;
        EXPECT_EQ(backpack, c.backpackAfter) << c.clip << "/" << c.backpack;
    }
}

// Steps through the conditions in turn: a weapon must be held, tReload must have passed, and only
// then does the ammunition move and the flag clear.
TEST_F(Offline, ReloadCompletesAtItsTimeOnTheHeldWeapon) {
    auto* shooter = GameObject::Create("Shooter")->AddComponent<Shooter>();
    auto w = std::make_shared<GameClass::WeaponObject>();
    w->magazine = 30;
    w->magazine_ext = 45;
    w->SetAmmo(5, 90);

    Controll::inReload = true;
    sv->tReload = 0;
    Step();
    EXPECT_TRUE(Controll::inReload) << "no weapon in the hands: the flag waits";

    // The held weapon exists twice, as the inventory's item and as the weapon object, and the
    // shooter must point at both.
    HUDInv::wpn[0] = std::make_shared<GameClass::Weapon>(0);
    Shooter::weapon[0] = w;
    shooter->currweapon = w;
    shooter->currhudweapon = HUDInv::wpn[0];
    // Sets the reload's end far enough ahead that a single frame does not reach it.
    sv->OnRecvReload(5);
    Step();
    EXPECT_TRUE(Controll::inReload) << "before tReload";
    EXPECT_EQ(w->_clip, 5);

    // Moves the end into the past instead of stepping through the whole wait.
    sv->tReload = 0;
    Step();
    EXPECT_FALSE(Controll::inReload);
    EXPECT_EQ(w->_clip, 30);
    EXPECT_EQ(w->_backpack, 65);
    // The shooter keeps its own count for each slot, which has to follow the weapon's.
    EXPECT_EQ(shooter->clip[0], 30);

    // An extended magazine (sub-kind 2) holds magazine_ext.
    w->ait[2] = std::make_shared<GameClass::BaseItemInfo>(0, 3, "mag");
    w->ait[2]->subid = 2;
    // 45 free places take 45 of the 65 and leave 20. tReload still lies in the past, so the next
    // frame completes the reload.
    w->SetAmmo(0, 65);
    Controll::inReload = true;
    Step();
    EXPECT_EQ(w->_clip, 45);
    EXPECT_EQ(w->_backpack, 20);
    Step();
    Controll::inReload = false;
}

TEST_F(Offline, RespawnTakesCheckpointThenLocalSpawnThenTheFirstSpawnPoint) {
    // A marker position that none of the spawn places uses, so any change to it is seen.
    Controll::spawnpos = Vector3(9, 9, 9);
    sv->LocalSpawn();
    EXPECT_EQ(Controll::spawnpos, Vector3(9, 9, 9)) << "nothing to spawn at: the player stays";

    GameObject* object = GameObject::Create("object");
    GameObject* deeper = GameObject::Create("group");
    // The spawn points sit two levels below "object", so looking at its direct children would not
    // find them.
    deeper->transform()->SetParent(object->transform(), false);
    for (float x : {1.0f, 2.0f}) {
        GameObject* p = GameObject::Create("spawn");
        p->transform()->SetParent(deeper->transform(), false);
        p->transform()->SetLocalPosition(Vector3(x, 0, 0));
        p->AddComponent<CInfoSpawn>();
    }
    // Two points exist, and the first in the hierarchy, at x = 1, is taken.
    sv->LocalSpawn();
    EXPECT_EQ(Controll::spawnpos, Vector3(1, 0, 0));

    // From here on the earlier spawn places stay in the scene, so each new one has to win over
    // them. This one also supplies the view direction: its y angle of 90 becomes spawnrot.
    GameObject* local = GameObject::Create("LocalSpawn");
    local->transform()->SetLocalPosition(Vector3(3, 0, 0));
    local->transform()->SetLocalEulerAngles(Vector3(0, 90, 0));
    sv->LocalSpawn();
    EXPECT_EQ(Controll::spawnpos, Vector3(3, 0, 0));
    EXPECT_NEAR(Controll::spawnrot, 90, 1e-3);

    GameObject* checkpoint = GameObject::Create("cp");
    checkpoint->transform()->SetLocalPosition(Vector3(4, 1, 0));
    sv->SaveCheckpoint(checkpoint);
    // The respawn is reached through damage this time and not by calling LocalSpawn, and the saved
    // checkpoint goes before both other places.
    sv->SetDamage(100);
    EXPECT_EQ(Controll::spawnpos, Vector3(4, 1, 0)) << "a damage volume sends the player to the checkpoint";
}

}  // namespace
