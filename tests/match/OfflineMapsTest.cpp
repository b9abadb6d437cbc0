// The two offline maps as scenes: the training ground's bot system, start trigger and the spawn
// triggers with the bot spawn points they name; the jump course's checkpoint triggers with their
// checkpoints and its player spawn point; both configurations read without a complaint; and no
// map's trigger volume stands in the way of a shot.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "combat/Shooter.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "match/BotsControl.h"
#include "match/MapTriggers.h"
#include "match/SV.h"
#include "tests/support/EngineFixture.h"

namespace {

class OfflineMaps : public testsupport::EngineFixture {
protected:
    template <typename T>
    static std::vector<T*> All() {
        std::vector<T*> out;
        for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
        return out;
    }
};

TEST_F(OfflineMaps, TrainingGroundHasItsBotGame) {
    ASSERT_TRUE(LoadScene("scenes/map_vornpoligon"));
    ASSERT_EQ(All<BotAISystem>().size(), 1u);
    EXPECT_EQ(All<BotsControl>().size(), 1u);
    EXPECT_EQ(All<CFuncTriggerGameStart>().size(), 1u);
    EXPECT_TRUE(GameObject::Find("LocalSpawn", true));
    std::map<std::string, int> spawns;
    for (auto* m : All<CInfoSpawnMonster>()) ++spawns[m->basename];
    auto triggers = All<CFuncTriggerSpawn>();
    ASSERT_GE(triggers.size(), 2u);
    for (auto* t : triggers) EXPECT_GT(spawns[t->triggername], 0) << t->triggername;
    EXPECT_FALSE(All<CFuncBreakable>().empty());

    SV* sv = GameObject::Create("Core")->AddComponent<SV>();
    sv->LoadConfig("vornpoligon");
    EXPECT_FALSE(Logged("not load config"));
    EXPECT_EQ(All<cebomb>().size(), 1u);
}

TEST_F(OfflineMaps, JumpCourseHasCheckpointsAndASpawnPoint) {
    ASSERT_TRUE(LoadScene("scenes/map_vorndefrag1"));
    std::set<std::string> names;
    for (auto* c : All<CInfoCheckpoint>()) names.insert(c->basename);
    auto saves = All<CFuncTriggerCheckpointSave>();
    ASSERT_FALSE(saves.empty());
    for (auto* s : saves) EXPECT_TRUE(names.count(s->targetname)) << s->targetname;
    EXPECT_EQ(All<CFuncTriggerGameComplete>().size(), 1u);
    EXPECT_FALSE(All<CFuncDamage>().empty());
    EXPECT_FALSE(GameObject::Find("LocalSpawn", true)) << "the local server spawns the player";
    GameObject* object = GameObject::Find("object", true);
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->GetComponentInChildren<CInfoSpawn>(true));

    SV* sv = GameObject::Create("Core")->AddComponent<SV>();
    sv->LoadConfig("vorndefrag1");
    EXPECT_FALSE(Logged("not load config"));
}

TEST_F(OfflineMaps, TriggerVolumesLetShotsThrough) {
    // A volume on a layer the shots' rays see would take every bullet fired across it, as the
    // start line of the training ground lies across the firing range.
    for (const char* map : {"scenes/map_vornpoligon", "scenes/map_vorndefrag1", "scenes/map_yard"}) {
        SCOPED_TRACE(map);
        ASSERT_TRUE(LoadScene(map));
        int volumes = 0;
        for (auto* c : All<engine::Collider>()) {
            if (!c->isTrigger) continue;
            ++volumes;
            EXPECT_EQ(Shooter::layerMask & (1 << static_cast<int>(c->gameObject()->layer)), 0)
                << c->gameObject()->name;
        }
        EXPECT_GT(volumes, 0);
    }
}

}  // namespace
