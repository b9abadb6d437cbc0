// A generated rifle drawn headless, seen from its right side, with its magazine and stock mounted on
// their bones and a coloured cube on every mount point; four rifles of the catalogue side by side;
// one weapon in five skins. The pictures are written to weapon_rifle.png, weapon_rifles.png and
// weapon_skins.png in build/<preset>/pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/Items.h"
#include "core/Main.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Pixels.h"
#include "weapons_data/VWGen.h"
#include "weapons_data/WSkin.h"
#include "world/_MeshBuilder.h"

using namespace engine;

namespace {

class WeaponRender : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!StartPictureEngine(480, 240)) GTEST_SKIP() << "no OpenGL on this machine";
    }
};

std::shared_ptr<Texture2D> Pixelated(const std::string& path) {
    auto t = Texture2D::Load(path);
    if (t) t->SetFilterMode(FilterMode::Point);
    return t;
}

// A small cube of one colour at a bone, nudged towards the camera so it stands in front of the slab.
GameObject* Mark(GameObject* bone, const Color& colour, const Vector3& towardsCamera) {
    auto mat = Material::Create("Unlit/Color");
    mat->SetColor(colour);
    GameObject* cube = GameObject::Create("mark");
    cube->AddComponent<MeshFilter>()->SetMesh(Mesh::Load("Cube"));
    cube->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    cube->transform()->SetPosition(bone->transform()->position() + towardsCamera);
    cube->transform()->SetLocalScale(Vector3(0.06f, 0.06f, 0.06f));
    return cube;
}

// A part built on a bone of the rifle, the way the catalogue mounts magazines and stocks.
void Mount(GameObject* part, GameObject* bone, Transform* rifle) {
    part->transform()->SetParent(rifle, false);
    part->transform()->SetLocalPosition(bone->transform()->localPosition());
    part->transform()->SetLocalRotation(Quaternion::identity());
    part->transform()->SetLocalScale(Vector3(1, 1, 1));
}

}  // namespace

TEST_F(WeaponRender, RifleWithItsMountPointsMarked) {
    Main::UseMeshCacheLoad = false;
    GameObject* rifle = VWGen::Build(5, "ak47", Pixelated("res/w_ak47"), Pixelated("res/w_ak47_mask"), false);
    ASSERT_NE(rifle, nullptr);
    GameObject* magBone = VWGen::GetBoneMagazine();
    GameObject* stockBone = VWGen::GetBoneStock();
    struct Bone {
        GameObject* go;
        Color colour;
    };
    const Bone bones[] = {{magBone, Color(1, 0.9f, 0, 1)},
                          {stockBone, Color(0, 0.9f, 1, 1)},
                          {VWGen::GetBoneMuzzle(), Color(1, 0.2f, 0.2f, 1)},
                          {VWGen::GetBoneScope(), Color(0.2f, 1, 0.2f, 1)},
                          {VWGen::GetBoneForegrip(), Color(1, 0.3f, 1, 1)}};
    for (const Bone& b : bones) ASSERT_NE(b.go, nullptr);

    GameObject* magazine = VWGen::Build(5, "magazine", Pixelated("res/magazine_rifle"),
                                        Pixelated("res/magazine_rifle_mask"), false);
    GameObject* stock =
        VWGen::Build(5, "stock", Pixelated("res/stock_rifle"), Pixelated("res/stock_rifle_mask"), false);
    ASSERT_NE(magazine, nullptr);
    ASSERT_NE(stock, nullptr);
    Mount(magazine, magBone, rifle->transform());
    Mount(stock, stockBone, rifle->transform());
    Main::UseMeshCacheLoad = true;

    // The model's texture runs along world +z and its depth along -x: look at its back from +x.
    Transform* tr = rifle->transform();
    const Vector3 centre = tr->TransformPoint(Vector3(2.5f, -0.5f, 0));
    const Vector3 towardsCamera(0.2f, 0, 0);
    for (const Bone& b : bones) Mark(b.go, b.colour, towardsCamera);

    GameObject* camGo = GameObject::Create("cam");
    camGo->transform()->SetPosition(centre + Vector3(1.5f, 0, 0));
    camGo->transform()->LookAt(centre);
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.55f, 0.6f, 0.7f, 1);
    cam->fieldOfView = 40;

    Step(2);
    auto shot = Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "weapon_rifle.png");

    auto probe = [&](const Vector3& world) { return testsupport::PixelOf(*shot, *cam, world); };
    auto near = [](const Color& a, const Color& b) {
        return std::abs(a.r - b.r) < 0.1f && std::abs(a.g - b.g) < 0.1f && std::abs(a.b - b.b) < 0.1f;
    };
    for (const Bone& b : bones)
        EXPECT_TRUE(near(probe(b.go->transform()->position() + towardsCamera), b.colour))
            << b.go->name << " is marked";
    // Model coordinates are texels (counted from the bottom) from the trigger texel (9, 3). The
    // receiver shows its texel colour (light steel at (8, 5)), the handguard is wood, and the sky
    // shows above the barrel.
    Color receiver = probe(tr->TransformPoint(Vector3(8.5f - 9, 5.5f - 3, 0)));
    EXPECT_TRUE(near(receiver, Color(140 / 255.f, 144 / 255.f, 150 / 255.f, 1)))
        << receiver.r << " " << receiver.g;
    Color handguard = probe(tr->TransformPoint(Vector3(20.5f - 9, 5.5f - 3, 0)));
    EXPECT_GT(handguard.r, handguard.b + 0.2f) << "wood";
    Color sky = probe(tr->TransformPoint(Vector3(28.5f - 9, 7.5f - 3, 0)));
    EXPECT_TRUE(near(sky, cam->backgroundColor));
    // The magazine hangs below the receiver, the stock behind it.
    Color mag = probe(magazine->transform()->TransformPoint(Vector3(2.5f, -3.5f, 0)));
    EXPECT_LT(mag.r, 0.3f) << "black steel magazine";
    Color wood = probe(stock->transform()->TransformPoint(Vector3(-4.5f, 0.5f, 0)));
    EXPECT_GT(wood.r, wood.b + 0.2f) << "wooden stock";
}

namespace {

// Copies of catalogue models in a column in front of a camera that sees their right sides, each
// turned as the rifle above; returns the copies top first.
std::vector<GameObject*> Column(const std::vector<int>& ids, float spacing) {
    std::vector<GameObject*> out;
    for (size_t i = 0; i < ids.size(); ++i) {
        GameObject* go = Instantiate(Items::GetItem(ids[i])->pgo.get());
        go->transform()->SetPosition(Vector3(0, spacing * ((ids.size() - 1) / 2.0f - i), -0.3f));
        out.push_back(go);
    }
    return out;
}

Camera* SideCamera(float distance) {
    GameObject* camGo = GameObject::Create("cam");
    camGo->transform()->SetPosition(Vector3(distance, 0, 0));
    camGo->transform()->LookAt(Vector3(0, 0, 0));
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.55f, 0.6f, 0.7f, 1);
    cam->fieldOfView = 40;
    return cam;
}

// The colours along a model's receiver: texels two above its origin (the trigger), from behind it
// to in front of it.
std::vector<Color> Receiver(const Texture2D& shot, const Camera& cam, GameObject* model) {
    std::vector<Color> out;
    for (float x : {-3.5f, -1.5f, 0.5f, 2.5f})
        out.push_back(
            testsupport::PixelOf(shot, cam, model->transform()->TransformPoint(Vector3(x, 2.5f, 0))));
    return out;
}

float Distance(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// How far apart two receivers look: the largest difference at one place along them.
float Distance(const std::vector<Color>& a, const std::vector<Color>& b) {
    float d = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) d = std::max(d, Distance(a[i], b[i]));
    return d;
}

}  // namespace

// Four rifles of the catalogue as the catalogue builds them (weapon_rifles.png) and the sniper rifle
// in five skins, one of each rarity (weapon_skins.png): every model shows, and every skin is its own.
TEST_F(WeaponRender, FourRiflesSideBySideAndFiveSkinsOnOne) {
    Main::UseMeshCacheLoad = false;
    Items::Load();
    WSkin::Load();
    Camera* cam = SideCamera(3.2f);

    auto rifles = Column({1, 6, 29, 26}, 0.5f);  // AK47, M4A4, AUG, FAMAS
    Step(2);
    auto shot = Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "weapon_rifles.png");
    for (GameObject* r : rifles) {
        // Light steel is near the sky's grey-blue; nothing drawn would be the sky itself.
        for (const Color& c : Receiver(*shot, *cam, r))
            EXPECT_GT(Distance(c, cam->backgroundColor), 0.1f) << r->name;
        Object::DestroyImmediate(r);
    }

    const std::vector<int> skins = {45, 13, 34, 19, 40};  // rarities 0 to 4
    auto awps = Column({34, 34, 34, 34, 34}, 0.42f);
    for (size_t i = 0; i < awps.size(); ++i)
        WSkin::ApplySkinMenu(34, skins[i], 0, awps[i]->GetComponent<MeshRenderer>(), nullptr, nullptr);
    Step(2);
    shot = Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "weapon_skins.png");
    std::vector<std::vector<Color>> seen;
    for (GameObject* a : awps) seen.push_back(Receiver(*shot, *cam, a));
    for (size_t i = 0; i < seen.size(); ++i)
        for (size_t j = i + 1; j < seen.size(); ++j)
            EXPECT_GT(Distance(seen[i], seen[j]), 0.05f) << "skins " << skins[i] << " and " << skins[j];
}
