// The weapons on the bodies: the three placements and the items that sit differently in the hand,
// building a slot (hidden until selected, the old model gone, flashes, bones, skin, layers), the
// attachments, selecting and clearing, a rebuilt body, and the local weapon let go.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/DeathCam.h"
#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/Layers.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/PlayerWeaponObject.h"
#include "core/TEX.h"
#include "core/WeaponObject.h"
#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "hud/HUD.h"
#include "hud/HUDInv.h"
#include "match/PLHUtil.h"
#include "tests/match/BodyFixture.h"
#include "tests/support/HudCanvas.h"
#include "weapons_data/PrefabGen.h"
#include "weapons_data/WSkin.h"

using GameClass::PlayerData;
using GameClass::PlayerWeaponObject;

namespace {

// Catalogue ids, used as indexes into Items::iteminfo. Item 69 has its own constant because its
// skin also covers the stock and magazine.
constexpr int kRifle = 1, kPistol = 2, kAk12 = 69;

// Fills the catalogue with made-up weapons, attachments and flashes whose sizes and names are
// known, so the tests can work out where each part must sit and which template it was copied from.
class HeldWeapons : public bodytest::Bodies {
protected:
    void SetUp() override {
        // The base setup runs first, and the catalogue entries are then written over whatever it
        // leaves.
        Bodies::SetUp();
        TEX::Init();
        Main::UseNewWeaponData = false;  // the parameter files straight from the resources
        Weapon(kRifle, "AK47", true);
        Weapon(kPistol, "GLOCK18", false);
        Weapon(kAk12, "AK12", true);
        // Attachments: category, first id of the category, sub-id, with or without a model.
        Items::catoffset = {0, 100, 130, 110, 120, 140, 0, 0};
        // An attachment's index is its id less the first id of its category, plus one. Scopes
        // start at 120, so 119 gives 0, 120 gives 1, 121 gives 2 and 135 gives 16. The tests use
        // the first as the empty index and the last as one past the offset table.
        Attach(100, 1, 2, true);   // suppressor
        Attach(101, 1, 1, true);   // flash hider
        Attach(102, 1, 0, false);  // no model
        Attach(130, 2, 0, true);   // foregrip that sits differently
        Attach(131, 2, 0, true);
        Attach(110, 3, 2, true);
        Attach(120, 4, 0, true);
        Attach(121, 4, 0, true);
        Attach(119, 4, 0, true);  // before its category's first id: index 0
        Attach(140, 5, 0, true);
        for (int k : {3, 4, 5, 6})
            for (int v : {0, 1}) {
                // Kind and variant are written into the name, so a copied flash tells where it
                // came from. The goMuzzle set serves a bare muzzle and goMuzzleF one with an
                // attachment.
                PrefabGen::goMuzzle[k][v] = Template("flash_" + std::to_string(k) + "_" + std::to_string(v));
                PrefabGen::goMuzzleF[k][v] =
                    Template("flashF_" + std::to_string(k) + "_" + std::to_string(v));
            }
        // Kind 6 has no second variant, so a suppressor has to use variant 0 for both of its
        // flashes.
        PrefabGen::goMuzzleF[6][1] = nullptr;
        WSkin::Load();  // skin 1 is w_ak47_confrontation
    }

    // An inactive, kept object standing in for a template.
    static GameObject* Template(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        // Kept through a scene load, because the catalogue goes on pointing at it.
        Object::DontDestroyOnLoad(go);
        return go;
    }
    static GameObject* Part(GameObject* parent, const char* name, Vector3 at = Vector3()) {
        GameObject* go = GameObject::Create(name);
        // With false the part takes on the parent's space as it is, and the position set next is a
        // local one.
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetLocalPosition(at);
        return go;
    }
    static engine::MeshRenderer* Renders(GameObject* go) {
        auto* mr = go->AddComponent<engine::MeshRenderer>();
        // Each renderer gets a material of its own, so a skin put on one part can't show up on
        // another.
        mr->SetSharedMaterial(engine::Material::Create("Mobile/Diffuse"));
        return mr;
    }
    // A model with a renderer and the mounts a rifle has (all of them) or a pistol has (the muzzle).
    static void Weapon(int id, const char* code, bool rifle) {
        // Registers a weapon under its id, replacing any entry already there. The last argument
        // decides whether the model has all five mounts or only the muzzle, and a weapon without a
        // mount can't take the attachment for it.
        auto it = std::make_shared<GameClass::WeaponInfo>(id, 0, code);
        it->texname = "w_test";
        GameObject* model = GameObject::Create(std::string("weaponmodel_") + code);
        Object::DontDestroyOnLoad(model);
        Renders(model);
        Part(model, "bone_muzzle", Vector3(30, 2, 0));
        if (rifle) {
            Part(model, "bone_foregrip", Vector3(20, -1, 0));
            Part(model, "bone_magazine", Vector3(12, -2, 0));
            Part(model, "bone_scope", Vector3(10, 3, 0));
            Part(model, "bone_stock", Vector3(-2, 1, 0));
            // These two are the built-in parts. They show up as goMagazine and goStock on the
            // finished weapon and are hidden when an attachment takes their place.
            Renders(Part(model, "weaponmodel_magazine", Vector3(12, -2, 0)));
            Renders(Part(model, "weaponmodel_stock", Vector3(-2, 1, 0)));
        }
        it->pgo = model;
        Items::iteminfo[static_cast<size_t>(id)] = it;
    }
    // A model whose mesh is 4 units long (an x extent of 2).
    static void Attach(int id, int cat, int subid, bool model) {
        // Registers an attachment under its id. Without a model the entry still exists but pgo
        // stays empty, which is a different case from an unknown id.
        auto it = std::make_shared<GameClass::AttachInfo>(id, cat, "att" + std::to_string(id));
        it->subid = subid;
        if (model) {
            GameObject* go = Template("attmodel_" + std::to_string(id));
            // Template made the object inactive; it is switched on again so that copies of it come
            // out visible.
            go->SetActive(true);
            auto mesh = engine::Mesh::Create();
            // The corners reach from x = -2 to 2, so the extent, half the length, is 2. The
            // suppressor check relies on it: its flashes sit at 2 × 2 = 4.
            mesh->SetVertices({Vector3(-2, 0, 0), Vector3(2, 1, 0), Vector3(0, -1, 1)});
            // The extent is read from the bounds, which have to be worked out after the vertices
            // are set.
            mesh->RecalculateBounds();
            go->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
            it->pgo = go;
        }
        Items::iteminfo[static_cast<size_t>(id)] = it;
    }

    static GameObject* Model(const std::shared_ptr<PlayerWeaponObject>& w) {
        // A missing slot record gives null here, and the helpers below build on that, so an empty
        // slot counts as not shown and without a parent.
        return w ? w->GoWeapon() : nullptr;
    }
    static Transform* ParentOf(const std::shared_ptr<PlayerWeaponObject>& w) {
        return Model(w) ? Model(w)->transform()->parent() : nullptr;
    }
    static bool Shown(const std::shared_ptr<PlayerWeaponObject>& w) {
        return Model(w) && Model(w)->activeSelf();
    }
    // A copy of the template of that name.
    static bool Copy(const Ref<GameObject>& go, const std::string& tmpl) {
        // Only the start of the name is compared, as a copy may carry something after the
        // template's name.
        return go && go->name.rfind(tmpl, 0) == 0;
    }
    // An object marked for destruction still exists until the frame ends, so either state counts
    // and the tests need no extra step.
    static bool Gone(const Ref<GameObject>& go) { return !go || go->IsDestroyPending(); }
    static bool Same(const Quaternion& a, const Vector3& euler) {
        // Rotations are compared by the angle between them because one rotation has several Euler
        // forms: -179.22 and 180.78 degrees are the same turn.
        return Quaternion::Angle(a, Quaternion::Euler(euler.x, euler.y, euler.z)) < 0.05f;
    }
    static bool Near(const Vector3& a, const Vector3& b) { return (a - b).magnitude() < 1e-4f; }
};

// The rifle is moved through hand, back and hip on one body, then items with their own grip are
// built one after another in a single slot.
TEST_F(HeldWeapons, PlacementsOnTheBodyAndTheItemsThatSitDifferently) {
    PlayerData* p = Player(1, 1, Vector3(3, 0, 3));
    struct Place {
        int pos;
        Ref<GameObject> bone;
        Vector3 at, rot;
    } places[] = {
        {0, p->po->goHand_R, {0.218f, 0.036f, -0.04f}, {270, 0, 0}},
        {1, p->po->goSpine1, {-0.63f, -0.13f, -0.28f}, {75.07f, 195.8f, 225.55f}},
        {2, p->po->goHip_R, {0.11f, 0.08f, 0.14f}, {-179.22f, 0.62f, -9.97f}},
    };
    // After the item and the 777 come the skin, the five attachment ids for muzzle, foregrip,
    // magazine, scope and stock, and the preview flag. The other tests use the same order.
    PLH::AddPlayerWeapon(p, 0, kRifle, 777, 0, 0, 0, 0, 0, 0, false);
    auto w = p->wpn[0];
    ASSERT_TRUE(Model(w));
    for (const Place& c : places) {
        SCOPED_TRACE(c.pos);
        // Hidden before each move, so it can be seen that back and hip switch the model on while
        // the hand leaves it alone.
        Model(w)->SetActive(false);
        w->SetPosition(c.pos, p);
        Transform* t = Model(w)->transform();
        EXPECT_EQ(t->parent(), c.bone->transform());
        EXPECT_TRUE(Near(t->localPosition(), c.at));
        EXPECT_TRUE(Same(t->localRotation(), c.rot));
        // The scale was set when the weapon was built in the hand, and SetPosition must not change
        // it for the other places.
        EXPECT_TRUE(Near(t->localScale(), Vector3(0.0235f, 0.0235f, 0.0235f))) << "the hand's scale stays";
        EXPECT_EQ(Model(w)->activeSelf(), c.pos != 0) << "only the hand leaves it as it was";
    }
    // A missing bone or an unknown position changes nothing.
    p->po->goSpine1 = nullptr;
    // The loop ended on the hip. With the spine bone gone position 1 has nowhere to go, and 3 is
    // no position, so the model must still hang on the hip.
    w->SetPosition(1, p);
    w->SetPosition(3, p);
    EXPECT_EQ(ParentOf(w), p->po->goHip_R->transform());

    struct Hand {
        int itemid;
        Vector3 at, rot;
        float scale;
    } hands[] = {
        {3, {0.218f, 0.036f, -0.04f}, {89, 0, -80}, 0.015f},
        {85, {0.218f, 0.036f, -0.04f}, {89, 0, -80}, 0.015f},
        {14, {0.12f, 0, 0.014f}, {89, 0, -80}, 0.015f},
        {72, {0.12f, 0, 0.014f}, {89, 0, -80}, 0.015f},
        {84, {0.12f, 0, 0.014f}, {89, 0, -80}, 0.015f},
        {86, {0.12f, 0, 0.014f}, {89, 0, -80}, 0.015f},
        {64, {0.12f, 0.056f, -0.04f}, {270, 0, 0}, 0.05f},
        {66, {0.12f, 0.056f, -0.04f}, {270, 0, 0}, 0.05f},
        {71, {0.218f, 0.036f, -0.04f}, {270, 0, 0}, 0.0235f},
        {87, {0.218f, 0.036f, -0.04f}, {270, 0, 0}, 0.0235f},
    };
    // Items 71 and 87 use the same numbers as the ordinary hand position above; the others differ
    // in place, turn or scale.
    for (const Hand& c : hands) {
        SCOPED_TRACE(c.itemid);
        Weapon(c.itemid, "W", false);
        // Slot 2 is used for every item, so each call also replaces the weapon of the round
        // before.
        PLH::AddPlayerWeapon(p, 2, c.itemid, 777, 0, 0, 0, 0, 0, 0, false);
        Transform* t = Model(p->wpn[2])->transform();
        EXPECT_EQ(t->parent(), p->po->goHand_R->transform());
        EXPECT_TRUE(Near(t->localPosition(), c.at));
        EXPECT_TRUE(Same(t->localRotation(), c.rot));
        EXPECT_TRUE(Near(t->localScale(), Vector3(c.scale, c.scale, c.scale)));
    }
}

// A pistol shows the bare build and the rebuild, two rifles show where a skin goes, and the last
// part feeds in items and slots that must be refused.
TEST_F(HeldWeapons, BuildingASlot) {
    PlayerData* p = Player(1, 1, Vector3(3, 0, 3));
    PLH::AddPlayerWeapon(p, 1, kPistol, 777, 0, 0, 0, 0, 0, 0, false);
    auto w = p->wpn[1];
    ASSERT_TRUE(Model(w));
    EXPECT_EQ(w->slot, 1);
    EXPECT_EQ(w->itemid, kPistol);
    EXPECT_EQ(Model(w)->name, "weapon_GLOCK18_" + std::to_string(Model(w)->GetInstanceID()));
    EXPECT_FALSE(Shown(w)) << "hidden until the next selection";
    // Adding a weapon doesn't put it in use; only SelectWeapon sets currwpn.
    EXPECT_FALSE(p->currwpn);
    EXPECT_EQ(ParentOf(w), p->po->goHand_R->transform());
    // Flashes of the pistol's kind 3, variants 0 and 1, at the muzzle; the parameter file's scale.
    ASSERT_TRUE(w->trBoneMuzzle);
    for (int v : {0, 1}) {
        // The templates are inactive and the copies must stay so, since a flash should not show
        // before a shot.
        ASSERT_TRUE(w->goMuzzle[v]) << v;
        EXPECT_TRUE(Copy(w->goMuzzle[v], "flash_3_" + std::to_string(v)));
        EXPECT_EQ(w->trMuzzle[v]->parent(), w->trBoneMuzzle.get());
        EXPECT_EQ(w->trMuzzle[v]->localPosition(), Vector3::zero());
        EXPECT_FALSE(w->goMuzzle[v]->activeSelf());
    }
    EXPECT_FLOAT_EQ(w->muzzlescale, 0.1f);
    // The pistol model has only the muzzle mount, so what was not found has to stay empty.
    EXPECT_FALSE(w->goMagazine || w->trBoneScope) << "the pistol has neither";

    // Re-adding destroys the old model first; a preview shows at once; the skin goes on.
    Ref<GameObject> old = Model(w);
    PLH::AddPlayerWeapon(p, 1, kPistol, 777, 0, 0, 0, 0, 0, 0, true);
    EXPECT_TRUE(Gone(old));
    // The old model is renamed as well as destroyed. It can still be read here because the
    // destruction waits for the end of the frame.
    EXPECT_EQ(old->name.substr(old->name.size() - 4), "_del");
    EXPECT_TRUE(Shown(p->wpn[1]));

    // Item 69 takes the skin on its stock and magazine too; a rifle only on the model.
    for (auto [item, parts] : {std::pair{kAk12, true}, {kRifle, false}}) {
        SCOPED_TRACE(item);
        PLH::AddPlayerWeapon(p, 0, item, 777, 1, 0, 0, 0, 0, 0, false);
        auto r = p->wpn[0];
        ASSERT_TRUE(r && r->goMagazine && r->goStock && r->trBoneStock && r->trBoneScope);
        EXPECT_EQ(r->skinid, 1);
        EXPECT_EQ(r->Renderer()->material()->mainTexture()->name, "w_ak47_confrontation");
        for (const auto& part : {r->goMagazine, r->goStock}) {
            auto tex = part->GetComponent<engine::MeshRenderer>()->material()->mainTexture();
            // A part without the skin may have no texture at all, so the pointer is tested before
            // the name. The result is then compared with parts, which covers both weapons in one
            // line.
            EXPECT_EQ(tex && tex->name == "w_ak47_confrontation", parts) << part->name;
        }
    }

    // Unknown items and items without a model add nothing, but the slot's old weapon still goes.
    old = Model(p->wpn[0]);
    Items::iteminfo[kAk12]->pgo = nullptr;
    // The first call already removes the rifle, though item 69 has no model to put in its place.
    // The two that follow find an empty slot and must leave it empty.
    for (int item : {kAk12, 250, -4}) PLH::AddPlayerWeapon(p, 0, item, 777, 0, 0, 0, 0, 0, 0, true);
    EXPECT_FALSE(p->wpn[0]);
    EXPECT_TRUE(Gone(old));
    // Slots run from 0 to 5, so these lie just outside on either side. There is nothing to compare
    // afterwards: the calls, like the one without a player, simply have to return.
    for (int slot : {-1, 6}) PLH::AddPlayerWeapon(p, slot, kRifle, 777, 0, 0, 0, 0, 0, 0, true);
    PLH::AddPlayerWeapon(nullptr, 0, kRifle, 777, 0, 0, 0, 0, 0, 0, true);
}

// The layer is picked while the slot is built, so each case sets the flags first and then adds the
// weapon again.
TEST_F(HeldWeapons, TheFirstPersonSpectatorLayers) {
    Main::DeathCamFirstPersonNew = true;
    PlayerData* p = Player(1, 1, Vector3(3, 0, 3));
    struct Case {
        bool firstPerson, spectating;
        // In first person the spectated player's weapon is hidden and anyone else's goes to the
        // default layer. Outside first person the model keeps the layer it came with, whether
        // spectated or not.
        int layer;
    } cases[] = {{true, true, Layers::Hidden}, {true, false, Layers::Default}, {false, true, Layers::Clip}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstPerson << c.spectating);
        DeathCam::m_FirstPerson = c.firstPerson;
        p->SpectatingMode = c.spectating;
        // The catalogue model gets a layer that neither first-person case uses, so the last case
        // can show that it was left as it was.
        Items::iteminfo[kRifle]->pgo->layer = Layers::Clip;
        PLH::AddPlayerWeapon(p, 0, kRifle, 777, 0, 0, 0, 0, 0, 0, false);
        EXPECT_EQ(Model(p->wpn[0])->layer, c.layer);
        // Only the model was given that layer, not the flash templates, so the flash is compared
        // just where the whole tree is changed.
        if (c.firstPerson) {
            EXPECT_EQ(p->wpn[0]->goMuzzle[0]->layer, c.layer) << "the whole tree";
        }
    }
}

// One rifle is built with all five attachments and then changed piece by piece, so each block
// starts from what the one before left on the weapon.
TEST_F(HeldWeapons, Attachments) {
    PlayerData* p = Player(1, 1, Vector3(3, 0, 3));
    PLH::AddPlayerWeapon(p, 0, kRifle, 777, 0, 100, 130, 110, 120, 140, false);
    auto w = p->wpn[0];
    ASSERT_TRUE(w);
    struct Fit {
        const char* what;
        Ref<GameObject> go;
        Ref<Transform> parent;
        Vector3 at, rot, scale;
        int ait;
    } fits[] = {
        {"muzzle", w->goMuzzleAtt, w->trBoneMuzzle, {0, 0, -0.5f}, {}, Vector3::one(), 100},
        {"foregrip", w->goForegrip, w->trBoneForegrip, {0, 0, 2.5f}, {0, 90, 0}, {1.01f, 1, 1.01f}, 130},
        {"magazine", w->goMagazineAtt, w->goMagazine->transform(), {0, 0, -0.5f}, {}, Vector3::one(), 110},
        {"scope", w->goScope, w->trBoneScope, {0, 0, 0}, {}, Vector3::one(), 120},
        {"stock", w->goStockAtt, w->trBoneStock, {0, 0, -0.5f}, {}, Vector3::one(), 140},
    };
    // The order of the table is the order of ait: muzzle 0, foregrip 1, magazine 2, scope 3, stock
    // 4, which is the category number less one.
    for (size_t k = 0; k < std::size(fits); ++k) {
        const Fit& c = fits[k];
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.go);
        EXPECT_EQ(c.go->transform()->parent(), c.parent.get());
        EXPECT_TRUE(Near(c.go->transform()->localPosition(), c.at));
        EXPECT_TRUE(Same(c.go->transform()->localRotation(), c.rot));
        EXPECT_TRUE(Near(c.go->transform()->localScale(), c.scale));
        ASSERT_TRUE(w->ait[k]);
        EXPECT_EQ(w->ait[k]->id, c.ait);
    }
    // Only the renderer goes off. The object has to stay, since the magazine attachment hangs on
    // it.
    EXPECT_FALSE(w->goMagazine->GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_FALSE(w->goStock->GetComponent<engine::MeshRenderer>()->enabled());
    // The suppressor's flashes: kind 6 variant 0 twice, out at twice the attachment's x extent.
    for (int v : {0, 1}) {
        ASSERT_TRUE(w->goMuzzle[v]);
        EXPECT_TRUE(Copy(w->goMuzzle[v], "flashF_6_0"));
        EXPECT_EQ(w->trMuzzle[v]->parent(), w->trBoneMuzzle.get());
        // The attachment's mesh has an x extent of 2, so the flashes move out from the bone to 2 ×
        // 2 = 4, where the suppressor ends.
        EXPECT_TRUE(Near(w->trMuzzle[v]->localPosition(), Vector3(4, 0, 0)));
    }
    // A flash hider brings kind 4 in both variants; the suppressor's flashes go.
    Ref<GameObject> oldFlash = w->goMuzzle[0], oldMuzzle = w->goMuzzleAtt;
    // No slot is named in the call; the item's category decides that this replaces the muzzle
    // attachment.
    PLH::CreateWeaponAttach(w.get(), 101, 777, nullptr);
    EXPECT_TRUE(Gone(oldFlash) && Gone(oldMuzzle));
    EXPECT_TRUE(Copy(w->goMuzzle[0], "flashF_4_0"));
    EXPECT_TRUE(Copy(w->goMuzzle[1], "flashF_4_1"));
    EXPECT_EQ(w->ait[0]->id, 101);

    // Index 0 and no model add nothing but still take the old one off (and keep the built-in
    // magazine off); an unknown id is logged and changes nothing.
    Ref<GameObject> scope = w->goScope;
    PLH::CreateWeaponAttach(w.get(), 119, 777, nullptr);
    // Id 119 belongs to the scopes, so it takes the fitted scope off even though its index of 0
    // means there is nothing to put on.
    EXPECT_TRUE(Gone(scope));
    EXPECT_FALSE(w->goScope || w->ait[3]);
    Ref<GameObject> muzzle = w->goMuzzleAtt;
    PLH::CreateWeaponAttach(w.get(), 102, 777, nullptr);
    EXPECT_TRUE(Gone(muzzle));
    EXPECT_FALSE(w->goMuzzleAtt || w->ait[0]) << "shots are no longer suppressed";
    Ref<GameObject> mag = w->goMagazineAtt;
    // Switched on by hand, because it was already off and the next call hiding it again could not
    // be seen otherwise.
    w->goMagazine->GetComponent<engine::MeshRenderer>()->SetEnabled(true);
    Items::iteminfo[110]->pgo = nullptr;
    PLH::CreateWeaponAttach(w.get(), 110, 777, nullptr);
    EXPECT_TRUE(Gone(mag));
    EXPECT_FALSE(w->goMagazine->GetComponent<engine::MeshRenderer>()->enabled());
    Ref<GameObject> stock = w->goStockAtt;
    // Logging has to be on before the call, as the message is read back from the list.
    Log::SetActive(true);
    PLH::CreateWeaponAttach(w.get(), 222, 777, nullptr);
    ASSERT_FALSE(Log::loglist.empty());
    EXPECT_NE(Log::loglist.back().msg.find("error load item 222"), std::string::npos);
    EXPECT_EQ(w->goStockAtt, stock);
    // Id 0 stands for no attachment and, unlike index 0 of a category, takes nothing off.
    PLH::CreateWeaponAttach(w.get(), 0, 777, nullptr);
    EXPECT_EQ(w->goStockAtt, stock);

    // Scope offsets come from the weapon data by the scope's index, bounded by the table.
    GameClass::WeaponObject data;
    // Scope 121 has index 121 - 120 + 1 = 2, so it reads this entry and moves 1.5 along x. Scope
    // 120 reads entry 1, which is left at 0.
    data.scopezoffset[2] = 1.5f;
    // The last entry is filled so that an index of 16 cut down to 15 would show up as 9 instead of
    // the expected 0.
    data.scopezoffset[15] = 9.0f;
    Attach(135, 4, 0, true);  // index 16: past the table
    struct Scope {
        int itemid;
        const GameClass::WeaponObject* data;
        float x;
    } scopes[] = {{121, &data, 1.5f}, {121, nullptr, 0.0f}, {120, &data, 0.0f}, {135, &data, 0.0f}};
    for (const Scope& c : scopes) {
        SCOPED_TRACE(c.itemid);
        PLH::CreateWeaponAttach(w.get(), c.itemid, 777, c.data);
        // Each call replaces the scope before it, so the offset read here belongs to the new one
        // and is not added to the last.
        ASSERT_TRUE(w->goScope);
        EXPECT_EQ(w->goScope->transform()->localPosition(), Vector3(c.x, 0, 0));
    }
    // A weapon without the mounts takes nothing.
    PLH::AddPlayerWeapon(p, 1, kPistol, 777, 0, 0, 131, 0, 120, 140, false);
    EXPECT_FALSE(p->wpn[1]->goForegrip || p->wpn[1]->goScope || p->wpn[1]->goStockAtt);
}

// Three weapons are selected in turn on one body, so each case also has to undo the placement of
// the one before.
TEST_F(HeldWeapons, SelectingPutsTheOthersOnTheBackAndHip) {
    PlayerData* p = Player(1, 1, Vector3(3, 0, 3));
    PLH::AddPlayerWeapon(p, 0, kRifle, 777, 0, 0, 0, 0, 0, 0, false);
    PLH::AddPlayerWeapon(p, 1, kPistol, 777, 0, 0, 0, 0, 0, 0, false);
    PLH::AddPlayerWeapon(p, 2, kAk12, 777, 0, 0, 0, 0, 0, 0, false);
    auto rifle = p->wpn[0], pistol = p->wpn[1], third = p->wpn[2];
    struct Case {
        int slot;
        // An empty back or hip means nothing is carried there. Slot 0 goes on the back and slot 1
        // on the hip when not in use, while slot 2 has no place of its own and is hidden.
        std::shared_ptr<PlayerWeaponObject> hand, back, hip;
    } cases[] = {{1, pistol, rifle, nullptr}, {0, rifle, nullptr, pistol}, {2, third, rifle, pistol}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        PLH::SelectWeapon(1, c.slot);
        EXPECT_EQ(p->currwpn, c.hand);
        // The animator is given the slot number, not the item id.
        EXPECT_EQ(p->po->anim->GetInteger("weapon_class"), c.slot);
        EXPECT_EQ(ParentOf(c.hand), p->po->goHand_R->transform());
        EXPECT_TRUE(Shown(c.hand));
        if (c.back) {
            EXPECT_EQ(ParentOf(c.back), p->po->goSpine1->transform());
        }
        if (c.hip) {
            EXPECT_EQ(ParentOf(c.hip), p->po->goHip_R->transform());
        }
        // All three are checked every time, so a weapon left showing from the last selection is
        // caught.
        for (const auto& w : {rifle, pistol, third})
            EXPECT_EQ(Shown(w), w == c.hand || w == c.back || w == c.hip) << w->itemid;
    }
    // Ignored: ids and slots out of range, an empty player or weapon slot.
    for (auto [id, slot] : {std::pair{10, 0}, {-1, 0}, {1, 6}, {1, -1}, {1, 3}, {4, 0}})
        PLH::SelectWeapon(id, slot);
    // The last selection that counted was slot 2. None of the calls above may change it, not even
    // the one for the empty slot 3.
    EXPECT_EQ(p->currwpn, third);
}

// The same weapons are given to the local player and to another, because clearing reaches further
// for the local one: into the HUD inventory and the weapon icon.
TEST_F(HeldWeapons, ClearingAndABodyRebuild) {
    // ClearWeapons for the local player changes the icon, so the HUD has to exist first.
    ASSERT_TRUE(testsupport::MakeHud());
    Step();
    PlayerData* me = Player(0, 0);
    PlayerData* p = Player(1, 1, Vector3(3, 0, 3));
    for (PlayerData* q : {me, p}) {
        PLH::AddPlayerWeapon(q, 0, kRifle, 777, 0, 0, 0, 0, 0, 0, false);
        PLH::AddPlayerWeapon(q, 1, kPistol, 777, 0, 0, 0, 0, 0, 0, false);
        PLH::SelectWeapon(q->id, 0);
    }
    // The HUD inventory is a separate record that the body's weapons don't fill, so it gets its
    // own entry.
    HUDInv::AddWeapon(0, kRifle, 777, 0, 0, 0, 0, 0, 0);

    // One slot: the model goes, the weapon in the hands stays recorded.
    Ref<GameObject> rifle = Model(p->wpn[0]);
    PLH::ClearWeapon(1, 0);
    EXPECT_FALSE(p->wpn[0]);
    EXPECT_TRUE(Gone(rifle));
    // Slot 0 was the selected one, so currwpn still points at the cleared weapon. Code that uses
    // it can't take its model for granted.
    EXPECT_TRUE(p->currwpn);
    PLH::ClearWeapon(1, 9);

    // A body rebuild takes the models with the old body; the slot records stay.
    Ref<GameObject> pistol = Model(p->wpn[1]);
    PLH::UpdateData(1, 1, 1, 0);
    // The step lets the old body really be destroyed, which is why the check on the model asks for
    // null and not just for a pending removal.
    Step();
    // After a rebuild a slot can hold a record whose model is gone, so GoWeapon has to be checked
    // before use.
    EXPECT_TRUE(p->wpn[1]);
    EXPECT_FALSE(pistol);

    // Everything, for another player: the local inventory is left alone.
    HUD::cs->weapon_icon->color = Color(1, 1, 1, 1);
    PLH::ClearWeapons(1);
    EXPECT_FALSE(p->wpn[1] || p->currwpn);
    EXPECT_TRUE(HUDInv::wpn[0]);
    EXPECT_EQ(HUD::cs->weapon_icon->color, Color(1, 1, 1, 1));
    // For the local player the inventory and the HUD icon go too.
    Ref<GameObject> mine = Model(me->wpn[1]);
    PLH::ClearWeapons(0);
    for (const auto& w : me->wpn) EXPECT_FALSE(w);
    EXPECT_FALSE(me->currwpn);
    EXPECT_TRUE(Gone(mine));
    EXPECT_FALSE(HUDInv::wpn[0]);
    EXPECT_EQ(HUD::cs->weapon_icon->color, Color(0, 0, 0, 0));

    // A dropped local weapon leaves the hands of the local body too.
    GameObject::Create("Shooter")->AddComponent<Shooter>();
    PLH::AddPlayerWeapon(me, 1, kPistol, 777, 0, 0, 0, 0, 0, 0, false);
    HUDInv::AddWeapon(1, kPistol, 777, 0, 0, 0, 0, 0, 0);
    // The weapon must be the shooter's current one, because ClearCurrWeapon takes no slot and
    // works on that.
    Shooter::cs->SelectWeapon(1, false, false);
    mine = Model(me->wpn[1]);
    Shooter::cs->ClearCurrWeapon();
    // One call has to empty three places: the slot on the body, the model in the hand and the HUD
    // inventory.
    EXPECT_FALSE(me->wpn[1]);
    EXPECT_TRUE(Gone(mine));
    EXPECT_FALSE(HUDInv::wpn[1]);
}

// Deleting a player has to take its weapon models along, renamed and destroyed in the same way as
// when a slot is built again.
TEST_F(HeldWeapons, DeletingAPlayerRemovesItsModels) {
    Main::DeathCamFirstPersonNew = true;
    PlayerData* p = Player(1, 1, Vector3(3, 0, 3));
    PLH::AddPlayerWeapon(p, 0, kRifle, 777, 0, 0, 0, 0, 0, 0, false);
    // The model is fetched before the delete, as neither the player nor its slots should be used
    // after it.
    Ref<GameObject> rifle = Model(p->wpn[0]);
    PLH::Delete(1);
    EXPECT_TRUE(Gone(rifle));
    EXPECT_EQ(rifle->name.substr(rifle->name.size() - 4), "_del");
}

}  // namespace
