// Fitting item icons into images: the border of small icons and knives, the opaque part of the
// icon as the sprite's texture part, the fit by the icon's proportion, the pad factor, the colour
// or grey icon, and nothing done without an image, a rect or an entry. Building an item as the
// weapon of slot 0: one weapon object at a time, held at once, and the error of an item that
// builds nothing.
#include <gtest/gtest.h>

#include <memory>

#include "combat/Shooter.h"
#include "core/BaseItem.h"
#include "core/BaseItemInfo.h"
#include "core/GUIDevWeapon.h"
#include "core/GUIM.h"
#include "core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/HUDInv.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FakeWeaponModel.h"

namespace {

class GUIDevWeaponTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GUIM::AspectRatio = 16.0f / 9.0f;
        GameObject* go = GameObject::Create("icon");
        rt = go->AddComponent<engine::RectTransform>();
        img = go->AddComponent<engine::Image>();
    }
    void TearDown() override {
        GUIM::AspectRatio = -1;
        EngineFixture::TearDown();
    }
    // A weapon whose 256 x 128 icon is opaque in its upper-left w x h.
    static std::shared_ptr<GameClass::WeaponInfo> Weapon(int id, int subid, float w, float h) {
        auto it = std::make_shared<GameClass::WeaponInfo>(id, 0, "w" + std::to_string(id));
        it->subid = subid;
        it->icon = engine::Texture2D::Create(256, 128, engine::TextureFormat::RGBA32, false);
        it->icon_gs = engine::Texture2D::Create(256, 128, engine::TextureFormat::RGBA32, false);
        it->vIcon = Vector2(w, h);
        it->vProp = 2;  // 256 / 128
        return it;
    }

    engine::RectTransform* rt = nullptr;
    engine::Image* img = nullptr;
};

TEST_F(GUIDevWeaponTest, FitsTheOpaquePartWithTheBorderOfSmallIconsAndKnives) {
    struct Case {
        const char* name;
        int id, subid;
        float iconW, iconH, w, h, cb;
        bool pad;
        Vector2 size;
    } cases[] = {
        // No border: 80 / 2 is not above 40, so the width fills the box.
        {"rifle in its box", 5, 3, 200, 100, 80, 40, -1, false, {80, 40}},
        // Too wide for a low box: the height limits, times the proportion.
        {"rifle in a low box", 5, 3, 200, 100, 80, 30, -1, false, {60, 30}},
        // A narrow box, 24, halved since 20 < 24: (40 - 12) / 2 > 20 - 12, so width 8 * 2.
        {"knife, narrow low box", 7, 6, 200, 100, 40, 20, -1, false, {16, 8}},
        // 48 for a box at least 48 wide, halved since 40 < 48.
        {"knife, wide low box", 7, 6, 200, 100, 60, 40, -1, false, {32, 16}},
        {"knife, wide tall box", 7, 6, 200, 100, 100, 100, -1, false, {52, 26}},
        {"knife, border 0 means 48", 7, 6, 200, 100, 100, 100, 0, false, {52, 26}},
        {"knife, the caller's border", 7, 6, 200, 100, 100, 100, 10, false, {90, 45}},
        {"small icon", 5, 3, 38, 19, 100, 100, 10, false, {90, 45}},
        {"icon just too wide for a border", 5, 3, 39, 19, 100, 100, 10, false, {100, 48.717949f}},
        {"item 21", 21, 3, 200, 100, 100, 100, 10, false, {90, 45}},
        {"pad", 5, 3, 200, 100, 80, 40, -1, true, {48, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GUIM::AspectRatio = c.pad ? 4.0f / 3.0f : 16.0f / 9.0f;
        auto it = Weapon(c.id, c.subid, c.iconW, c.iconH);
        img->color = Color(1, 0, 0, 0.5f);
        GUIDevWeapon::UpdateItemIcon(img, rt, it.get(), c.w, c.h, true, c.cb);
        EXPECT_NEAR(rt->sizeDelta.x, c.size.x, 1e-3f);
        EXPECT_NEAR(rt->sizeDelta.y, c.size.y, 1e-3f);
        EXPECT_EQ(img->sprite, it->icon);
        EXPECT_EQ(img->color, Color::white());
        // The opaque upper-left part, in normalised coordinates from the lower left.
        EXPECT_FLOAT_EQ(img->spriteRect.x, 0);
        EXPECT_FLOAT_EQ(img->spriteRect.y, 1 - c.iconH / 128);
        EXPECT_FLOAT_EQ(img->spriteRect.width, c.iconW / 256);
        EXPECT_FLOAT_EQ(img->spriteRect.height, c.iconH / 128);
    }
}

TEST_F(GUIDevWeaponTest, GreyIconWithoutColourAndNothingWithoutImageRectOrEntry) {
    auto it = Weapon(5, 3, 200, 100);
    GUIDevWeapon::UpdateItemIcon(img, rt, it.get(), 80, 40, false, -1);
    EXPECT_EQ(img->sprite, it->icon_gs);

    // An entry without icons shows nothing and keeps the whole texture rect.
    it->icon_gs.reset();
    img->spriteRect = engine::Rect(0.5f, 0.5f, 0.5f, 0.5f);
    GUIDevWeapon::UpdateItemIcon(img, rt, it.get(), 80, 40, false, -1);
    EXPECT_FALSE(img->sprite);
    EXPECT_EQ(img->spriteRect, engine::Rect(0, 0, 1, 1));

    // An unmeasured icon gets no size instead of dividing by zero.
    it->vProp = 0;
    it->vIcon = Vector2(0, 0);
    GUIDevWeapon::UpdateItemIcon(img, rt, it.get(), 80, 40, true, -1);
    EXPECT_EQ(rt->sizeDelta, Vector2(0, 0));

    const auto keep = engine::Texture2D::Create(4, 4, engine::TextureFormat::RGBA32, false);
    img->sprite = keep;
    img->color = Color(1, 0, 0, 1);
    rt->sizeDelta = Vector2(7, 7);
    it = Weapon(5, 3, 200, 100);
    GUIDevWeapon::UpdateItemIcon(nullptr, rt, it.get(), 80, 40, true, -1);
    GUIDevWeapon::UpdateItemIcon(img, nullptr, it.get(), 80, 40, true, -1);
    GUIDevWeapon::UpdateItemIcon(img, rt, nullptr, 80, 40, true, -1);
    EXPECT_EQ(img->sprite, keep);
    EXPECT_EQ(img->color, Color(1, 0, 0, 1));
    EXPECT_EQ(rt->sizeDelta, Vector2(7, 7));
}

}  // namespace

// Building an item as the first-person weapon of slot 0, for the weapon editor and the 3D preview.
namespace {

class SlotZeroWeapon : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Log::SetActive(true);
        shooter = GameObject::Create("Weapon")->AddComponent<Shooter>();
        editor = GameObject::Create("GUIDEV")->AddComponent<GUIDevWeapon>();
        Step();
    }
    static std::shared_ptr<GameClass::BaseItemInfo> Item(int id) {
        auto it = std::make_shared<GameClass::BaseItemInfo>(id, 0, "w" + std::to_string(id));
        it->pgo = testsupport::FakeWeaponModel();
        return it;
    }
    static int Count(const std::string& prefix) {
        int n = 0;
        for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            for (Transform* t : root->GetComponentsInChildren<Transform>(true))
                if (t->gameObject()->name.rfind(prefix, 0) == 0 && !t->gameObject()->IsDestroyPending()) ++n;
        return n;
    }
    static bool LoggedError() {
        for (const auto& line : Log::loglist)
            if (line.msg.find("<color=red>ERROR</color>") != std::string::npos) return true;
        return false;
    }
    Shooter* shooter = nullptr;
    GUIDevWeapon* editor = nullptr;
};

}  // namespace

TEST_F(SlotZeroWeapon, EachBuildReplacesTheOneWeaponOfSlot0AndHoldsItAtOnce) {
    EXPECT_EQ(GUIDevWeapon::cs, editor);
    editor->edit.firerate = 99;
    Ref<GameObject> earlier;
    bool built = false;
    for (int id : {5, 5, 40}) {
        const auto it = Item(id);
        editor->CreateDevWeapon(it);
        ASSERT_TRUE(HUDInv::wpn[0]) << id;
        EXPECT_EQ(HUDInv::wpn[0]->info, it);
        EXPECT_EQ(HUDInv::wpn[0]->uid, 0);
        EXPECT_EQ(HUDInv::wpn[0]->zone, 0);
        const auto& w = Shooter::weapon[0];
        ASSERT_TRUE(w && w->go) << id;
        EXPECT_EQ(w->it, it);
        EXPECT_EQ(shooter->currweapon, w) << "held";
        EXPECT_TRUE(w->go->activeSelf()) << "shown at once, without the wield";
        EXPECT_FALSE(shooter->curranim) << "no wield animation running";
        EXPECT_FLOAT_EQ(editor->edit.firerate, w->firerate) << "the editor took the built weapon's values";
        Step();
        EXPECT_EQ(Count("weapon_"), 1) << id << ": one weapon object of slot 0 at any time";
        if (built) {
            EXPECT_FALSE(earlier) << "the earlier weapon object is gone";
        }
        earlier = w->go;
        built = true;
    }
    EXPECT_FALSE(LoggedError());
}

TEST_F(SlotZeroWeapon, NothingBuiltLogsTheErrorAndKeepsTheEditorFields) {
    struct Case {
        const char* what;
        std::shared_ptr<GameClass::BaseItemInfo> it;
        bool noView;
    };
    for (const Case& c : {Case{"no item", nullptr, false}, Case{"no weapon view", Item(8), true}}) {
        Log::SetActive(false);
        Log::SetActive(true);
        if (c.noView && shooter) {
            Object::DestroyImmediate(shooter->gameObject());
            shooter = nullptr;
        }
        editor->CreateDevWeapon(Item(5));  // an earlier weapon that the failed build replaces
        editor->edit.firerate = 42;
        editor->CreateDevWeapon(c.it);
        EXPECT_TRUE(LoggedError()) << c.what;
        EXPECT_FALSE(Shooter::weapon[0]) << c.what;
        ASSERT_TRUE(HUDInv::wpn[0]) << c.what << ": slot 0 keeps the new record";
        EXPECT_EQ(HUDInv::wpn[0]->info, c.it) << c.what;
        EXPECT_FLOAT_EQ(editor->edit.firerate, 42) << c.what;
        Step();
        EXPECT_EQ(Count("weapon_"), 0) << c.what;
    }
}
