// The local weapon's rays against real bodies and walls: glass broken on the way to a player, a hit
// box whose line back to the eye is blocked, knife reach and holes, tracers, offline breakables and
// offline routing of the hits and of voxel blocks.
#include <gtest/gtest.h>

#include "combat/GlassPane.h"
#include "combat/Misc.h"
#include "combat/Shooter.h"
#include "combat/Tracer.h"
#include "core/BaseItemInfo.h"
#include "engine/physics/BoxCollider.h"
#include "hud/HUD.h"
#include "hud/HUDIndicator.h"
#include "match/BotsControl.h"
#include "match/CFuncBreakable.h"
#include "match/PLHUtil.h"
#include "match/SV.h"
#include "match/VoxelControll.h"
#include "match/cebreakable.h"
#include "menus/GUIOptions.h"
#include "net/Client.h"
#include "tests/match/BodyFixture.h"
#include "tests/support/HudCanvas.h"
#include "tests/support/VoxelWorld.h"
#include "world/Map.h"
#include "world/VoxelMap.h"

using GameClass::WeaponObject;

namespace {

class HitScan : public bodytest::Bodies {
protected:
    void SetUp() override {
        Bodies::SetUp();
        sh = GameObject::Create("Weapon")->AddComponent<Shooter>();
        Controll::goCharacter = GameObject::Create("character");  // at the origin, looking along +z
        Player(0, 0);
        foe = Player(4, 1, Vector3(0, 0, 5));
        Step(1);
    }
    WeaponObject& Hold(int id, int cls) {
        auto w = std::make_shared<WeaponObject>();
        w->it = std::make_shared<GameClass::BaseItemInfo>(id, 0, "w");
        w->it->subid = cls;
        w->caliber = 1;
        w->_clip = 9;
        w->damage = 34;
        GameObject* muzzle = GameObject::Create("muzzle");
        muzzle->transform()->SetPosition(Vector3(0.3f, 1.4f, 0.5f));
        w->trBoneMuzzle = muzzle->transform();
        sh->currweapon = w;
        return *w;
    }
    static GameObject* Wall(const char* name, float z, Vector3 size = Vector3(6, 4, 0.2f)) {
        GameObject* wall = GameObject::Create(name);
        wall->AddComponent<engine::BoxCollider>()->size = size;
        wall->transform()->SetPosition(Vector3(0, 1.5f, z));
        return wall;
    }
    // One shot's rays along the view, as the fire loop casts them.
    void Shoot(float range) {
        Shooter::cs->hitdatalist.clear();
        sh->CalcBulletData(0, 0, range);
        sh->BulletHitScan2();
    }
    Shooter* sh = nullptr;
    GameClass::PlayerData* foe = nullptr;
};

TEST_F(HitScan, TheRayBreaksGlassAndHitsThePlayerBehindIt) {
    Hold(5, 3);
    GameObject* pane = Wall("pane", 2.5f, Vector3(4, 4, 0.05f));
    pane->AddComponent<GlassPane>();
    ASSERT_EQ(pane->tag, GlassPane::kTag);

    sh->CalcBulletData(0, 0, 100);
    EXPECT_EQ(sh->bullet_startpos, Vector3(0, 1.621f, 0)) << "the classic eye height";
    EXPECT_TRUE(sh->BulletHitScan2());
    EXPECT_FALSE(pane->activeSelf()) << "shattered";
    EXPECT_EQ(CountRoots("pane_piece"), GlassPane::kPieces);
    ASSERT_EQ(Shooter::cs->hitdatalist.size(), 1u);
    const auto& h = Shooter::cs->hitdatalist[0];
    EXPECT_EQ(h.id, 4);
    EXPECT_GT(h.p.z, 4.5f) << "on the player, not on the pane";
    EXPECT_EQ(sh->bullet_pos, h.p);
    EXPECT_EQ(sh->bullet_startpos, Vector3(0, 1.621f, 0)) << "the reported origin stays the eye";
    EXPECT_EQ(CountRoots("smoke"), 0) << "a player hit makes no smoke";
}

TEST_F(HitScan, AHitBoxWhoseLineBackIsBlockedIsASurfaceHit) {
    Hold(5, 3)._clip = 9;  // every third cartridge draws a streak
    GUIOptions::r_bullethole = 1;
    // Standing inside a wall's slab: the ray leaves it unseen and meets the body, but the line back
    // from the body to the eye runs into the wall.
    Wall("wall", 0.0f, Vector3(6, 4, 1.0f));
    Shoot(100);
    ASSERT_TRUE(PLHUtil::GetHitData(sh->hit.collider.get())) << "the ray ended on the body's box";
    EXPECT_TRUE(Shooter::cs->hitdatalist.empty());
    EXPECT_EQ(CountRoots("smoke"), 1);
    EXPECT_EQ(Misc::BulletHole.size(), 1u);
    EXPECT_EQ(Tracer::p.size(), 1u);
}

TEST_F(HitScan, KnifeReachSmokesWithoutHolesAndTracersEveryThirdCartridge) {
    GUIOptions::r_bullethole = 1;
    Object::DestroyImmediate(foe->po->go.get());
    struct Case {
        const char* name;
        int id, cls, clip;
        float wall, range;
        int smokes, holes, tracers;
    } cases[] = {
        {"knife at 2", 41, 6, 1, 2.0f, 2.25f, 1, 0, 0},
        {"knife at 3: out of reach", 41, 6, 1, 3.0f, 2.25f, 0, 0, 0},
        {"rifle, clip 9: a streak", 5, 3, 9, 10.0f, 100, 1, 1, 1},
        {"rifle, clip 8: none", 5, 3, 8, 10.0f, 100, 1, 1, 0},
        {"sniper rifle: a line on every shot", 50, 4, 8, 10.0f, 100, 1, 1, 1},
        {"scoped 55: streaks only", 55, 4, 8, 10.0f, 100, 1, 1, 0},
        {"extra: no tracer", 90, 9, 9, 10.0f, 100, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Misc::BulletHole.clear();
        Tracer::p.clear();
        Hold(c.id, c.cls)._clip = c.clip;
        GameObject* wall = Wall("wall", c.wall + 0.1f);
        const int before = CountRoots("smoke");
        Shoot(c.range);
        EXPECT_EQ(CountRoots("smoke") - before, c.smokes);
        EXPECT_EQ(static_cast<int>(Misc::BulletHole.size()), c.holes);
        EXPECT_EQ(static_cast<int>(Tracer::p.size()), c.tracers);
        if (c.tracers) {
            EXPECT_EQ(Tracer::p[0].tracertype, c.cls == 4 ? 1 : 0);
        }
        Object::DestroyImmediate(wall);
    }
}

TEST_F(HitScan, OfflineHitsAndBreakablesStayLocal) {
    GameObject* core = GameObject::Create("net");
    auto* client = core->AddComponent<Client>();
    client->SetOffline();
    GameObject::Create("sv")->AddComponent<SV>();
    Controll::trCamera = GameObject::Create("camera")->transform();

    // A breakable in front of the body: its offline health takes the weapon's damage, 10 without.
    GameObject* map = GameObject::Create("map");
    map->AddComponent<Map>();
    GameObject* crate = Wall("crate", 2.0f, Vector3(1, 1, 0.5f));
    crate->transform()->SetPosition(Vector3(0, 1.6f, 2.0f));
    auto* ent = crate->AddComponent<CFuncBreakable>();
    ent->health = 40;
    ent->mc = crate->GetComponent<engine::BoxCollider>();
    Map::cs->objects_break.push_back(ent);
    auto* ce = crate->AddComponent<cebreakable>();
    EXPECT_EQ(ce->health, 40);
    Hold(5, 3);
    sh->UpdateAttack_1();  // with no spread: straight at the crate
    EXPECT_EQ(ce->health, 6);
    EXPECT_TRUE(HUDCrosshair::bMarkObj);
    sh->currweapon.reset();
    sh->CalcBulletData(0, 0, 100);
    sh->BulletHitScan2();
    EXPECT_EQ(ce->health, 0) << "10 without a weapon, and not below 0";
    EXPECT_FALSE(crate->activeSelf());

    // Then the body behind it as an offline bot in slot 7: the hit reaches the bot through the
    // local server once the player is a bot target.
    GameObject* bots = GameObject::Create("BotSystem");
    auto* system = bots->AddComponent<BotAISystem>();
    auto* control = bots->AddComponent<BotsControl>();
    auto* zombie = foe->po->go->AddComponent<BotZombie>();
    zombie->PlayerObject = foe->po;
    auto* bot = GameObject::Create("bot")->AddComponent<BotAI>();
    bot->Init(7, system, BotAITypes::Default);
    bot->ResetParams();
    zombie->_botAI = bot;
    control->_botsView[7] = zombie;
    const float full = bot->Health;
    Hold(5, 3);
    sh->UpdateAttack_1();
    EXPECT_EQ(bot->Health, full) << "not yet a target";
    BotAISystem::AddBotTarget(GameObject::Create("player")->AddComponent<BotAITarget>());
    Hold(5, 3);
    sh->UpdateAttack_1();
    ASSERT_EQ(Shooter::cs->hitdatalist.size(), 1u);
    EXPECT_EQ(Shooter::cs->hitdatalist[0].id, 7) << "the bot's slot, not the player table's";
    EXPECT_EQ(bot->Health, full - 15);
    foe->po->go->SetActive(false);
    Hold(5, 3);
    sh->UpdateAttack_1();
    EXPECT_TRUE(Shooter::cs->hitdatalist.empty()) << "an inactive body is no bot";
    EXPECT_EQ(bot->Health, full - 15);
}

TEST_F(HitScan, AVoxelHitReportsTheBlockBehindThePoint) {
    testsupport::UseVoxelMode();
    testsupport::NewVoxelWorld(1, 1, 1);
    Controll::voxelplayer = true;
    VoxelMap::SetBlock(10, 2, 7, Color::white(), 1);
    HUD* hud = testsupport::MakeHud();
    ASSERT_NE(hud, nullptr);
    auto* sv = GameObject::Create("sv")->AddComponent<SV>();
    sv->random = [](int min, int) { return min; };
    Hold(5, 3);
    sh->hit.point = Vector3(10.5f, 3.2f, 7.9f);
    sh->hit.normal = Vector3(0, 1, 0);
    sh->CheckVoxelBlock();
    EXPECT_EQ(VoxelMap::GetBlock(10, 2, 7), 0) << "the cell below the point is removed";
    int earned = 0;
    for (const auto& m : hud->money) earned += m.active ? m.ival : 0;
    EXPECT_EQ(earned, 1);

    // The voxel eye is the controller's camera height above its position.
    VoxelControll::currPos = Vector3(3, 4, 5);
    VoxelControll::camheight = 0.7f;
    sh->CalcBulletData(0, 0, 10);
    EXPECT_EQ(sh->bullet_startpos, Vector3(3, 4.7f, 5));
    Controll::voxelplayer = false;
}

}  // namespace
