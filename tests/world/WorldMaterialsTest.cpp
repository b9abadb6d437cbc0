// Material quality, the theme's wall and floor swap, the single-colour world and the two camera
// effects, on small worlds built in the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BaseItemInfo.h"
#include "core/Game.h"
#include "core/Items.h"
#include "core/TEX.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineFixture.h"
#include "world/PostEffects.h"
#include "world/ShaderChanger.h"
#include "world/ShaderMod.h"

namespace {

// Builds small scenes and checks what the quality, theme, single-colour and camera-effect calls do
// to the materials and components in them. Each slot gets a material of its own, named after its
// texture, so a later check can tell a kept slot from a swapped one. The calls work on the object
// named solid_group_world, on the models in the item catalogue or on an object passed in, and the
// results are read back from the renderers. Settings and effects are held in statics, so the order
// of calls within a test is part of what it checks.
std::shared_ptr<engine::Material> Surface(const std::string& texture) {
    auto m = engine::Material::Create("Mobile/Diffuse");
    auto t = engine::Texture2D::Create(2, 2);
    t->name = texture;
    m->SetMainTexture(t);
    m->name = "surface_" + texture;
    return m;
}

class WorldMaterials : public testsupport::EngineFixture {
protected:
    // A world object whose slots show the named textures.
    engine::MeshRenderer* MakeWorld(const std::vector<std::string>& textures) {
        // Calls such as ShaderMod::SetTheme are given no pointer to this object, so the name is
        // what ties it to them and must not change.
        GameObject* go = GameObject::Create("solid_group_world");
        go->AddComponent<engine::MeshFilter>();
        auto* mr = go->AddComponent<engine::MeshRenderer>();
        for (auto& t : textures) mr->sharedMaterials.push_back(Surface(t));
        return mr;
    }
};

TEST_F(WorldMaterials, QualitySwitchDecidesWhetherMaterialsGoStandard) {
    auto* world = MakeWorld({"floor00", "wall00"});
    GameObject* model = GameObject::Create("itemmodel");
    model->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Surface("w_ak47"));
    Items::iteminfo[12] = std::make_shared<GameClass::BaseItemInfo>(12, 1, "ak47");
    Items::iteminfo[12]->pgo = model;
    // An entry without a model, which the pass over the catalogue has to skip.
    Items::iteminfo[13] = std::make_shared<GameClass::BaseItemInfo>(13, 1, "nomodel");
    GameObject* arm = GameObject::Create("arm");
    arm->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Surface("arm"));

    // Runs before the quality is raised: at the starting quality neither form of the call may
    // touch a shader.
    ShaderChanger::AutoChange();
    ShaderChanger::AutoChange(arm);
    for (auto& m : world->sharedMaterials) EXPECT_EQ(m->shader()->name, "Mobile/Diffuse");
    EXPECT_EQ(arm->GetComponent<engine::MeshRenderer>()->sharedMaterial()->shader()->name, "Mobile/Diffuse");

    Game::shaderquality = 2;
    ShaderChanger::AutoChange();
    ShaderChanger::AutoChange(arm);
    for (auto& m : world->sharedMaterials) {
        EXPECT_EQ(m->shader()->name, "Standard");
        EXPECT_FLOAT_EQ(m->GetFloat("_Metallic"), 0.0f);
        EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.0f);
    }
    // The material is fetched again after the switch, so the check holds whether the shader was
    // changed in place or the material was replaced. Catalogue models get a metallic value of
    // 0.25, while the world and the object passed in get 0.
    auto itemMat = model->GetComponent<engine::MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(itemMat->shader()->name, "Standard");
    EXPECT_FLOAT_EQ(itemMat->GetFloat("_Metallic"), 0.25f);
    auto armMat = arm->GetComponent<engine::MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(armMat->shader()->name, "Standard");
    EXPECT_FLOAT_EQ(armMat->GetFloat("_Metallic"), 0.0f);
}

TEST_F(WorldMaterials, QualityWithoutWorldOrDisplayChangesNothing) {
    Game::shaderquality = 1;
    // A catalogue model, which the switch takes along only when there is a world to switch.
    GameObject* model = GameObject::Create("itemmodel");
    model->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Surface("w_ak47"));
    Items::iteminfo[12] = std::make_shared<GameClass::BaseItemInfo>(12, 1, "ak47");
    Items::iteminfo[12]->pgo = model;
    // Keeping the material allows two checks: its shader shows a change made in place, and
    // comparing it with the renderer's current material at the end shows a replacement.
    const auto itemMat = model->GetComponent<engine::MeshRenderer>()->sharedMaterial();

    ShaderChanger::SetStandard();  // no world object
    EXPECT_EQ(itemMat->shader()->name, "Mobile/Diffuse");
    // Has the right name but no renderer. That counts as no world, so the catalogue model must
    // stay as it is too.
    GameObject* world = GameObject::Create("solid_group_world");
    ShaderChanger::SetStandard();  // no display on it
    EXPECT_EQ(itemMat->shader()->name, "Mobile/Diffuse");
    ShaderChanger::SetStandard(nullptr);
    ShaderChanger::SetStandard(world);
    // The switch must not add a renderer to an object that has none.
    EXPECT_EQ(world->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_EQ(model->GetComponent<engine::MeshRenderer>()->sharedMaterial(), itemMat);
    EXPECT_EQ(itemMat->shader()->name, "Mobile/Diffuse");
}

TEST_F(WorldMaterials, ThemeSwapsWallsAndFloorsByTheirTexture) {
    // An empty second string marks a texture whose slot is kept. The names are compared with case,
    // so "Floor00" is not swapped although "floor00" is.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"floor00", "materials/mat_FLOOR11"},
        {"floor09", "materials/mat_FLOOR11"},
        {"floor07", "materials/mat_FLOOR13"},
        {"floor02", "materials/mat_FLOOR12"},
        {"floor03", "materials/mat_FLOOR12"},
        {"wall00", "materials/mat_WALL13"},
        {"wall03", "materials/mat_WALL14"},
        {"floor05", ""},
        {"wall01", ""},
        {"Floor00", ""},
    };
    // Both themes use the same table, and each round starts from a new world with its original
    // materials.
    for (int theme : {1, 3}) {
        SCOPED_TRACE(theme);
        std::vector<std::string> textures;
        for (auto& [t, _] : table) textures.push_back(t);
        auto* world = MakeWorld(textures);
        ShaderMod::SetTheme(theme);
        // Slots are replaced in place: their number and order must stay, because each one is
        // compared with the table row of the same index.
        ASSERT_EQ(world->sharedMaterials.size(), table.size());
        for (size_t i = 0; i < table.size(); ++i) {
            SCOPED_TRACE(table[i].first);
            auto& m = world->sharedMaterials[i];
            ASSERT_TRUE(m);
            // A kept slot is recognised by its texture, a swapped one by the path its new material
            // was loaded from.
            if (table[i].second.empty())
                EXPECT_EQ(m->mainTexture()->name, table[i].first);
            else
                EXPECT_EQ(m->resourcePath(), table[i].second);
        }
        // Removed at once, so that the next round does not find two worlds of the same name. After
        // the last round it leaves none for the call below the loop.
        Object::DestroyImmediate(world->gameObject());
    }
    ShaderMod::SetTheme(1);  // no world: nothing
}

TEST_F(WorldMaterials, SingleColourWorldAndItsAnimation) {
    TEX::Init();
    auto* world = MakeWorld({"floor00", "wall00", "wall03"});
    GameObject* prop = GameObject::Create("prop");
    auto* propMr = prop->AddComponent<engine::MeshRenderer>();
    propMr->SetSharedMaterial(Surface("crate"));

    ShaderMod::Activate(255, 0, 0);
    ASSERT_EQ(world->sharedMaterials.size(), 3u);
    auto colour = world->sharedMaterials[0];
    EXPECT_EQ(colour->shader()->name, "Mobile/Diffuse");
    EXPECT_EQ(colour->mainTexture()->name, "world");
    EXPECT_EQ(colour->mainTextureScale().x, 8.0f);
    // The slots share one material object and not just equal copies of it.
    for (auto& m : world->sharedMaterials) EXPECT_EQ(m, colour);
    // An object outside the world is recoloured as well, but with the unlit shader.
    EXPECT_EQ(propMr->sharedMaterial()->shader()->name, "Unlit/Color");

    auto* world2 = MakeWorld({"a", "b", "c"});
    // The old world has to be gone before the animation starts, or the name would fit two objects
    // and the wrong one might be animated.
    Object::DestroyImmediate(world->gameObject());
    // Read before the animation starts, because its schedule counts from the current time.
    const float t0 = Time::time();
    ShaderMod::ActivateAnimationWorld(0, 0, 255);
    ASSERT_NE(ShaderMod::cs, nullptr);
    auto replace = ShaderMod::cs->anim_replace;
    auto flash = ShaderMod::cs->anim_flash;
    ASSERT_EQ(ShaderMod::cs->anim_time0.size(), 3u);
    // Slot i starts its flash 0.1 * i seconds after the start and ends it 0.02 seconds later, so
    // slot 2 flashes from 0.2 to 0.22.
    EXPECT_NEAR(ShaderMod::cs->anim_time0[2], t0 + 0.2f, 1e-4f);
    EXPECT_NEAR(ShaderMod::cs->anim_time1[2], t0 + 0.22f, 1e-4f);
    // Slot 1 flashes between 0.1 and 0.12 s, slot 0 has turned by then, slot 2 not yet.
    StepSeconds(0.11f, 0.005f);
    EXPECT_EQ(world2->sharedMaterials[0], replace);
    EXPECT_EQ(world2->sharedMaterials[1], flash);
    EXPECT_EQ(world2->sharedMaterials[2]->name, "surface_c");
    // This brings the total to about 0.31 s, past the end of the last flash at 0.22 s.
    StepSeconds(0.2f, 0.005f);
    for (auto& m : world2->sharedMaterials) EXPECT_EQ(m, replace);
}

TEST_F(WorldMaterials, ColourCorrectionIsAddedOnceAndSwitchedBySaturation) {
    GameObject* cam = GameObject::Create("playercam");
    cam->AddComponent<engine::Camera>();

    PostEffects::EnableCCC(1.0f);  // no effect yet: nothing
    EXPECT_FALSE(PostEffects::ccc);

    PostEffects::SetCCC(true, cam);
    // The second call must find the effect already there and not add another. A new effect starts
    // switched off, with a saturation of 1.
    PostEffects::SetCCC(true, cam);
    EXPECT_EQ(cam->GetComponents<engine::ColorCorrectionEffect>().size(), 1u);
    ASSERT_TRUE(PostEffects::ccc);
    EXPECT_FALSE(PostEffects::ccc->enabled());
    EXPECT_FLOAT_EQ(PostEffects::ccc->saturation, 1.0f);

    // A saturation of 1 leaves the effect on as well. Going back to 0.1 shows that the value is
    // taken over in both directions.
    for (float s : {0.1f, 1.0f, 0.1f}) {
        SCOPED_TRACE(s);
        PostEffects::EnableCCC(s);
        EXPECT_TRUE(PostEffects::ccc->enabled());
        EXPECT_FLOAT_EQ(PostEffects::ccc->saturation, s);
    }

    // The effect goes with its camera; the next camera gets a new one.
    Object::Destroy(cam);
    // Destroy takes effect only as the frame runs, so the reference to the effect is checked after
    // a step.
    Step();
    EXPECT_FALSE(PostEffects::ccc);
    // With the old effect gone this must do nothing, and it must not keep the next camera from
    // getting an effect of its own.
    PostEffects::EnableCCC(0.1f);
    GameObject* cam2 = GameObject::Create("playercam2");
    PostEffects::SetCCC(true, cam2);
    EXPECT_EQ(cam2->GetComponents<engine::ColorCorrectionEffect>().size(), 1u);

    // No camera is passed: the effect to remove is found through the one PostEffects remembers.
    PostEffects::SetCCC(false, nullptr);
    Step();
    EXPECT_FALSE(PostEffects::ccc);
    EXPECT_TRUE(cam2->GetComponents<engine::ColorCorrectionEffect>().empty());
}

TEST_F(WorldMaterials, BlurIsAddedOffAndClearRemovesBothEffects) {
    GameObject* cam = GameObject::Create("cam");
    PostEffects::EnableBlur(true);  // nothing without one
    PostEffects::SetBlur(true, cam);
    PostEffects::SetBlur(true, cam);
    EXPECT_EQ(cam->GetComponents<engine::BlurEffect>().size(), 1u);
    EXPECT_FALSE(PostEffects::blur->enabled());
    PostEffects::EnableBlur(true);
    EXPECT_TRUE(PostEffects::blur->enabled());
    // Puts both effects on the same object, so that Clear has two to remove.
    PostEffects::SetCCC(true, cam);

    PostEffects::Clear();
    // The removed components are gone only after a step, so the checks have to wait for it.
    Step();
    EXPECT_FALSE(PostEffects::blur);
    EXPECT_FALSE(PostEffects::ccc);
    EXPECT_TRUE(cam->GetComponents<engine::BlurEffect>().empty());
    EXPECT_TRUE(cam->GetComponents<engine::ColorCorrectionEffect>().empty());
}

}  // namespace
