// Pictures of the avatars in the classic map, drawn headless from the local player's view: two team
// mates with their name tags, then one of them killed, its ragdoll come to rest on the floor. Both go
// to build/<preset>/pictures for a person to look at.
#include <gtest/gtest.h>

#include "core/Main.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "match/Controll.h"
#include "match/ExampleCharacterController.h"
#include "match/PLH.h"
#include "match/PLHUtil.h"
#include "tests/world/MapFixture.h"

namespace {

class BodyRender : public maptest::MapLoader {
protected:
    void SetUp() override {
        MapLoader::SetUp();
        if (!StartPictureEngine(640, 360)) GTEST_SKIP() << "no OpenGL on this machine";
        MakeRoots();
        GameObject* damage = GameObject::Create("CanvasDamage");
        damage->AddComponent<engine::RectTransform>();
        damage->AddComponent<engine::Canvas>();
        damage->AddComponent<engine::CanvasScaler>();
        Object::DontDestroyOnLoad(damage);
        Main::goCanvasDamage = damage;
        GameObject* core = GameObject::Find("Core", true);
        core->AddComponent<PLH>();
    }

    // Pixels whose colour is near the name tags' text colour.
    static int TagPixels(const engine::Texture2D& shot) {
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const Color c = shot.GetPixel(x, y);
                if (c.r > 0.6f && c.r < 0.9f && c.g > 0.85f && c.b > 0.9f) ++n;
            }
        return n;
    }
};

TEST_F(BodyRender, TwoTeamMatesWithNameTagsThenARagdollOnTheFloor) {
    ASSERT_TRUE(Map::Load("yard"));
    StepUntilLoaded();
    ASSERT_TRUE(Controll::csCam);
    Controll::localid = 0;
    PLH::Add(0, "Me", 0, 1, 0, 0, 0);
    PLH::Spawn(0, Controll::spawnpos.x, Controll::spawnpos.y, Controll::spawnpos.z, Controll::spawnrot);

    const Quaternion facing = Quaternion::Euler(0, Controll::spawnrot, 0);
    const Vector3 ahead = facing * Vector3::forward(), right = facing * Vector3::right();
    const Vector3 a = Controll::spawnpos + ahead * 5.0f - right * 1.2f;
    const Vector3 b = Controll::spawnpos + ahead * 6.5f + right * 1.4f;
    PLH::Add(1, "Ranger", 0, 2, 0, 2, 0);
    PLH::Add(2, "Vex", 0, 3, 0, 6, 0);
    PLH::Spawn(1, a.x, a.y, a.z, Controll::spawnrot + 160.0f);
    PLH::Spawn(2, b.x, b.y, b.z, Controll::spawnrot + 220.0f);
    // The controller puts the camera at the eye point; from then on the test aims it by hand.
    Step(1);
    ASSERT_TRUE(Controll::csPlayer);
    Controll::csPlayer->SetEnabled(false);
    Controll::csCam->transform()->SetLocalEulerAngles(Vector3(8.0f, Controll::spawnrot, 0));
    Controll::csCam->fieldOfView = 60.0f;
    Step(30);
    ASSERT_TRUE(PLH::Get(1)->po->goUI && PLH::Get(2)->po->goUI);
    EXPECT_TRUE(PLH::Get(1)->po->goUI->activeSelf());
    EXPECT_TRUE(PLH::Get(2)->po->goUI->activeSelf());
    auto shot = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "bodies_name_tags.png");
    EXPECT_GT(TagPixels(*shot), 40) << "the tags' names are drawn";

    // The local player kills the first mate: its ragdoll is thrown along the view and settles.
    Controll::csCam->transform()->SetLocalEulerAngles(Vector3(20.0f, Controll::spawnrot, 0));
    PLH::Kill(0, 1, 0, 0);
    GameObject* rd = nullptr;
    for (GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (go->name.rfind("drd_", 0) == 0) rd = go;
    ASSERT_TRUE(rd);
    // Ragdolls live five seconds.
    StepSeconds(4.6f, 1.0f / 60);
    ASSERT_TRUE(Ref<GameObject>(rd));
    const auto bones = PLHUtil::FindBones(rd);
    for (int i = 1; i < PLHUtil::kBones; ++i) {
        if (!bones[static_cast<size_t>(i)]) continue;
        const Vector3 p = bones[static_cast<size_t>(i)]->transform()->position();
        EXPECT_LT(p.y - Controll::spawnpos.y, 0.6f) << "lying, bone " << i;
        EXPECT_GT(p.y - Controll::spawnpos.y, -0.05f) << "on the floor, not in it, bone " << i;
        if (auto* rb = bones[static_cast<size_t>(i)]->GetComponent<engine::Rigidbody>()) {
            EXPECT_LT(rb->velocity().magnitude(), 0.1f) << "at rest, bone " << i;
        }
    }
    // A closer look from above and behind the local player's view.
    const Vector3 spine = bones[1]->transform()->position();
    Transform* cam = Controll::csCam->transform();
    cam->SetPosition(spine - ahead * 2.2f + right * 0.8f + Vector3(0, 1.6f, 0));
    cam->LookAt(spine);
    Step(1);
    auto rest = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(rest);
    SavePng(*rest, "ragdoll_at_rest.png");
}

}  // namespace
