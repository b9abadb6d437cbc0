// The committed first-person animations, played on the view model of every catalogue weapon: each
// weapon has its animations, they put the weapon in the right hand, magazines ride in the left hand
// during reloads, the rifles' bolt lets the weapon float, and every sound an event names exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/Anim.h"
#include "core/BaseItemInfo.h"
#include "core/GUIDevWeapon.h"
#include "core/Items.h"
#include "core/Main.h"
#include "core/WeaponObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"
#include "weapons_data/FWeapon.h"
#include "weapons_data/VCGen.h"
#include "weapons_data/WAnim.h"

using GameClass::Anim;

namespace {

class WeaponAnimContent : public testsupport::EngineFixture {};

constexpr int kMelee = 6;

// The frames during which a parent track is attached.
// The middle of a frame, clear of rounding at its edges.
float At(int frame) {
    return (static_cast<float>(frame) + 0.5f) / 30.0f;
}

std::vector<int> AttachedFrames(const Anim& a, int track) {
    std::vector<int> frames;
    for (int f = 0; f <= a.maxframe; ++f)
        if (WAnim::GetFrameParent(a, track, f)) frames.push_back(f);
    return frames;
}

}  // namespace

TEST_F(WeaponAnimContent, EveryWeaponIsAnimated) {
    Main::UseNewWeaponData = false;
    Main::UseMeshCacheLoad = false;
    Items::Load();
    VCGen::CacheHandsTemplate();
    GameObject* cam = GameObject::Create("cam");
    int weapons = 0, magazineReloads = 0, boltPhases = 0;
    for (const auto& it : Items::iteminfo) {
        if (!it || it->cat != 0) continue;
        ++weapons;
        SCOPED_TRACE(it->codename);
        auto wo = FWeapon::Create(cam->transform(), it);
        ASSERT_TRUE(wo && wo->goWeapon);
        // The weapon's placement in the hand, as the weapon view reads it.
        GUIDevWeapon::LoadWeaponData(*wo, "p", it->codename, true);
        if (wo->goMagazine) {
            wo->vMagazinePos = wo->goMagazine->transform()->localPosition();
            wo->vMagazineRot = wo->goMagazine->transform()->localEulerAngles();
        }
        std::vector<std::string> names = {"wield", "reload", "attack", "inspect"};
        if (it->subid == kMelee) names.push_back("attack2");
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            std::shared_ptr<Anim> a;
            WAnim::Load("f", it->codename, name, a, *wo);
            ASSERT_TRUE(a);
            WAnim::LoadEvents("f", it->codename, name + "_events", a);
            EXPECT_GT(a->maxframe, 5);
            EXPECT_GT(a->soundframecount + a->ActionFrameCount, 0);
            for (const auto& s : a->soundframe) {
                if (!s) continue;
                EXPECT_TRUE(s->s) << "a sound event names a clip that is not there";
            }
            // A weapon without a magazine part has no magazine keys, or the pass would end there.
            if (!wo->goMagazine) {
                for (int track : {10, 11, 12}) EXPECT_EQ(a->line[static_cast<size_t>(track)]->framecount, 0);
            }
            ASSERT_GT(a->line[13]->framecount, 0);

            WAnim::PlayFrame(0.0f, wo.get(), a.get());
            EXPECT_EQ(wo->goWeapon->transform()->parent(), wo->goRArm[1]->transform());
            if (name != "reload") continue;

            const auto mag = AttachedFrames(*a, 12);
            if (wo->goMagazine) {
                ASSERT_FALSE(mag.empty()) << "the magazine never leaves the weapon";
                ++magazineReloads;
                const int mid = mag[mag.size() / 2];
                WAnim::PlayFrame(At(mid), wo.get(), a.get());
                EXPECT_EQ(wo->goMagazine->transform()->parent(), wo->goLArm[1]->transform());
                WAnim::PlayFrame(At(mag.back() + 1), wo.get(), a.get());
                EXPECT_EQ(wo->goMagazine->transform()->parent(), wo->goWeapon->transform());
                EXPECT_EQ(wo->goMagazine->transform()->localPosition(), wo->vMagazinePos);
            }
            const auto bolt = AttachedFrames(*a, 13);
            if (!bolt.empty()) {
                ++boltPhases;
                // Where the hand lets go, the weapon stays where the hand held it.
                WAnim::PlayFrame(At(bolt.front() - 1), wo.get(), a.get());
                const Vector3 held = wo->goWeapon->transform()->position();
                WAnim::PlayFrame(At(bolt.front()), wo.get(), a.get());
                EXPECT_EQ(wo->goWeapon->transform()->parent(), wo->tr.get());
                EXPECT_LT(Vector3::Distance(wo->goWeapon->transform()->position(), held), 0.03f);
                WAnim::PlayFrame(At(bolt.back() + 1), wo.get(), a.get());
                EXPECT_EQ(wo->goWeapon->transform()->parent(), wo->goRArm[1]->transform());
            }
        }
        Object::DestroyImmediate(wo->go.get());
    }
    EXPECT_EQ(weapons, 99);
    EXPECT_GT(magazineReloads, 30);
    EXPECT_GT(boltPhases, 20);
}

// A committed animation read and written again is the same text: the writer keeps every key.
TEST_F(WeaponAnimContent, ACommittedAnimationSavesBackUnchanged) {
    Main::UseNewWeaponData = false;
    GameClass::WeaponObject wo;
    std::shared_ptr<Anim> a;
    WAnim::Load("f", "ak47", "reload", a, wo);
    ASSERT_TRUE(a);
    testsupport::TempDir dir;
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    WAnim::Save("f", "ak47", "reload", a->line);
    std::filesystem::current_path(cwd);
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string saved = read(dir.path() / "Res/adata/f/f_ak47_reload.txt");
    EXPECT_FALSE(saved.empty());
    // Without objects the bone names are empty; the rest of every line is the same.
    std::string committed =
        read(std::filesystem::path(CLIENT_RESOURCES_DIR) / "Res/adata/f/f_ak47_reload.txt");
    std::string stripped;
    for (size_t at = 0; at < committed.size();) {
        const size_t end = committed.find('\n', at);
        const std::string line = committed.substr(at, end - at + 1);
        stripped += line.substr(line.find(' '));
        at = end + 1;
    }
    EXPECT_EQ(saved, stripped);
}
