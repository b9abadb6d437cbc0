// Dropped items, grenades and power-ups as the drop code builds them (one announced by a scripted
// game server on 127.0.0.1 with its attachments and skin), their pick-up reports to that server,
// and the fall damage of voxel debris.
#include <gtest/gtest.h>

#include <memory>

#include "combat/Grenade.h"
#include "combat/ItemTools.h"
#include "combat/VDestr.h"
#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "match/CEntities.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "match/VoxelControll.h"
#include "net/Client.h"
#include "tests/net/GameClientTestUtil.h"
#include "weapons_data/WSkin.h"

namespace {

// Each test runs with a connected client and a scripted server, so whether a pick-up was reported
// is judged by the frames that reach the peer.
class Drops : public gctest::GameClientFixture {
protected:
    void SetUp() override {
        GameClientFixture::SetUp();
        ConnectTo(peer);
        // Taking the join frame off the peer here keeps it out of the frames that Sent and the
        // debris test collect later.
        ASSERT_TRUE(peer.ReceiveFrame());  // the join
        // A floor of level collision with its top at y = 0.
        GameObject* floor = GameObject::Create("floor");
        floor->layer = 9;
        // The box is 1 high, so its centre at -0.5 puts the top at 0, the height at which the
        // resting item is checked.
        floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<engine::BoxCollider>()->size = Vector3(40, 1, 40);
        Items::iteminfo[5] = Item(5, 0);
        Items::iteminfo[40] = Item(40, 6);
        // Entries sit at the index equal to their id, because It looks them up by id.
        for (int id : {64, 88, 89, 92}) Items::iteminfo[static_cast<size_t>(id)] = Item(id, 0);
        // The power-up test searches the log for this object name, so renaming it breaks that
        // check.
        GameObject* player = GameObject::Create("localplayer");
        player->layer = 13;
        local = player->AddComponent<engine::CapsuleCollider>();
    }
    // Builds a catalogue entry whose model is inactive, so the template itself stays out of the
    // scene while drops are made from it.
    static std::shared_ptr<GameClass::BaseItemInfo> Item(int id, int subid) {
        auto it = std::make_shared<GameClass::BaseItemInfo>(id, 0, "item");
        it->subid = subid;
        GameObject* model = GameObject::Create("model");
        model->SetActive(false);
        it->pgo = model;
        return it;
    }
    // The pointer does not own the entry: Items::iteminfo holds the shared pointer, and replacing
    // that slot can leave an earlier result dangling.
    static GameClass::BaseItemInfo* It(int id) { return Items::GetItem(id); }
    // How many attachment models hang on a bone.
    static int Fitted(Transform* bone) {
        int n = 0;
        // Matching on the start of the name still counts a copy whose name got a suffix.
        for (int i = 0; i < bone->childCount(); ++i)
            if (bone->GetChild(i)->gameObject()->name.starts_with("attmodel")) ++n;
        return n;
    }
    // The ids of frames the server received.
    std::vector<int> Sent() { return ReceiveIds(peer, 60); }
    // Steps for at most 400 x 0.02 = 8 s until the grenade goes inactive. A failed assertion here
    // leaves only this helper, and the calling test carries on.
    void Rest(Grenade* g) {
        for (int i = 0; i < 400 && g->active; ++i) Step(1, 0.02f);
        ASSERT_FALSE(g->active);
    }

    testsupport::ScriptedTcpPeer peer;
    engine::CapsuleCollider* local = nullptr;
};

TEST_F(Drops, AnItemInFlightIsNotPickedUpAndEveryEntryAtRestSendsAgain) {
    GameObject* go =
        ItemTools::Drop(It(5), 7, 5, std::nullopt, Vector2(20, 0), Vector3(0, 1.6f, 0), Vector3(), 60);
    ASSERT_TRUE(go);
    auto* item = go->GetComponent<CEntItem>();
    ASSERT_TRUE(item && item->g);
    EXPECT_EQ(go->layer, 12);
    // Entries by this collider are reported, while the stranger's entry further down is not.
    CEntItem::lc = local;
    Step(1, 0.02f);
    item->OnTriggerEnter(local);
    EXPECT_TRUE(Sent().empty()) << "still flying";
    Rest(item->g.get());
    EXPECT_NEAR(go->transform()->position().y, 0.0f, 0.05f) << "it lies on the floor";
    // Unlike debris, an item does not remember that it has reported: two entries at rest must give
    // two frames. The stranger's entry adds none, so the list is exactly 37 twice.
    item->OnTriggerEnter(local);
    item->OnTriggerEnter(local);
    auto stranger = GameObject::Create("stranger")->AddComponent<engine::BoxCollider>();
    item->OnTriggerEnter(stranger);
    EXPECT_EQ(Sent(), (std::vector<int>{37, 37}));
}

TEST_F(Drops, AnOfflineDropOfAFallingPlayerStartsWithoutDownwardSpeed) {
    Controll::voxelplayer = true;
    VoxelControll::goControll = GameObject::Create("voxelcontroll");
    // The falling part of this velocity must vanish from the drop while the sideways part stays:
    // (1, -5, 0) contributes (1, 0, 0).
    VoxelControll::vel = Vector3(1, -5, 0);
    GameObject* go = ItemTools::DropLocalPlayer(It(5), 30, -1, -1);
    ASSERT_TRUE(go);
    EXPECT_FALSE(go->GetComponent<CEntItem>()) << "uid -1 cannot be picked up";
    Grenade* g = go->GetComponent<Grenade>();
    // The throw speed is 6 along ItemTools::direction, multiplied by the voxel scale, and the
    // player's sideways velocity is added unscaled.
    const Vector3 expect = ItemTools::direction * (6.0f * VoxelControll::scl) + Vector3(1, 0, 0);
    EXPECT_LT((g->m_CurrentVelocity - expect).magnitude(), 1e-4f);
    EXPECT_NEAR(go->transform()->localScale().x, 0.0235f * VoxelControll::scl, 1e-6f);

    // Announced drops keep the server's velocity.
    go = ItemTools::Drop(It(5), 3, 5, std::nullopt, Vector2(), Vector3(), Vector3(0, -5, 0), 60);
    // No frame is stepped between the drop and this check, so the downward speed comes from the
    // passed -5 and not from gravity.
    EXPECT_LT(go->GetComponent<Grenade>()->m_CurrentVelocity.y, -4.9f);
}

TEST_F(Drops, GrenadeKindsForceSpinAndRotation) {
    struct Case {
        int itemid;
        int type;
        float force, bounce;
        bool spin;
        int mask;
    };
    // Mask 512 is 1 << 9, the layer of the fixture's floor. Mask 4608 is 512 + 4096, which adds
    // layer 12, the one dropped items are put on.
    const Case cases[] = {
        {64, 0, 30, 0.5f, true, 512},
        {88, 3, 150, 0, false, 4608},
        {89, 3, 60, 0, true, 4608},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemid);
        GameObject* go = ItemTools::DropGrenade(It(c.itemid), 9, c.itemid, Vector2(10, 90), Vector3(0, 2, 0),
                                                Vector3(), -1);
        ASSERT_TRUE(go);
        Grenade* g = go->GetComponent<Grenade>();
        EXPECT_EQ(g->m_Type, c.type);
        EXPECT_FLOAT_EQ(g->m_Force, c.force);
        EXPECT_FLOAT_EQ(g->m_Bounce, c.bounce);
        EXPECT_EQ(g->localrotation, c.spin);
        EXPECT_EQ(g->m_Mask, c.mask);
        EXPECT_EQ(g->ExplodeEffect, 0);
        EXPECT_EQ(g->BounceEffect, 1);
        // The grenade drop adds no pick-up component, so walking into a grenade reports nothing
        // through CEntItem.
        EXPECT_FALSE(go->GetComponent<CEntItem>());
        EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.05f);
        const Vector3 e = go->transform()->localEulerAngles();
        // Only the kind without spin is held to the throw rotation: Vector2(10, 90) becomes the
        // angles (10, 90, 0).
        if (c.itemid == 88) {
            EXPECT_LT((e - Vector3(10, 90, 0)).magnitude(), 0.01f) << "the throw rotation";
        }
    }
}

TEST_F(Drops, AnImpactGrenadeGoesOffAtItsFirstContact) {
    GameObject* go = ItemTools::DropGrenade(It(88), 9, 88, Vector2(80, 0), Vector3(0, 1, 0), Vector3(), -1);
    Grenade* g = go->GetComponent<Grenade>();
    // The time has to start above 2, so that the zero checked below is a change made while
    // stepping.
    ASSERT_GT(g->tExplodeTime, 2.0f);
    // The grenade starts 1 above the floor and has at most 20 x 0.02 = 0.4 s to touch it.
    for (int i = 0; i < 20 && g->tExplodeTime != 0; ++i) Step(1, 0.02f);
    EXPECT_EQ(g->tExplodeTime, 0.0f) << "the floor cut the fuse";
    EXPECT_FALSE(g->active) << "no bounce";
}

TEST_F(Drops, ItemScales) {
    struct Case {
        int itemid;
        float scale;
    };
    // Items 5, 64 and 92 all have subid 0 yet expect different scales, so the scale cannot follow
    // from the subid alone.
    for (const Case& c : {Case{5, 0.0235f}, Case{40, 0.015f}, Case{64, 0.05f}, Case{92, 0.047f}}) {
        GameObject* go = ItemTools::Drop(It(c.itemid), 1, c.itemid, std::nullopt, {}, {}, {}, 60);
        EXPECT_FLOAT_EQ(go->transform()->localScale().y, c.scale) << c.itemid;
    }
    // The fallback model keeps its own scale.
    auto bare = std::make_shared<GameClass::BaseItemInfo>(7, 0, "bare");
    // This entry has no model and is not in the catalogue. The drop must still return an object,
    // at scale 1 instead of 0.0235.
    GameObject* go = ItemTools::Drop(bare.get(), 1, 7, std::nullopt, {}, {}, {}, 60);
    ASSERT_TRUE(go);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
    // A null entry gives no object.
    EXPECT_FALSE(ItemTools::DummyItem(nullptr, std::nullopt));
}

TEST_F(Drops, APowerupWithANegativeUidHasNoRingOrTrigger) {
    GameObject* none = ItemTools::DropPowerup(It(5), -1, 5, std::nullopt, {}, Vector3(0, 1, 0), {}, 60);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->GetComponent<CEntItem>());
    // The template model has no children of its own, so the child count shows directly whether a
    // ring was added.
    EXPECT_EQ(none->transform()->childCount(), 0);
    GameObject* ringed = ItemTools::DropPowerup(It(5), 4, 5, std::nullopt, {}, Vector3(0, 1, 0), {}, 60);
    ASSERT_TRUE(ringed->GetComponent<CEntItem>());
    ASSERT_EQ(ringed->transform()->childCount(), 1);
    Transform* ring = ringed->transform()->GetChild(0);
    EXPECT_EQ(ring->gameObject()->layer, 12);
    // This scale is relative to the power-up the ring hangs on, not a size in world units.
    EXPECT_FLOAT_EQ(ring->localScale().x, 50.0f);
}

TEST_F(Drops, APowerupReportsAtOnceAndLogsTheCollider) {
    Log::active = true;
    GameObject* go = GameObject::Create("powerup");
    // The component is added by hand without a Grenade, so there is no flight to wait for and the
    // first entry reports.
    auto* p = go->AddComponent<CEntPowerup>();
    p->uid = 12;
    Controll::voxelplayer = true;
    // The local player is named through VoxelControll::collider with voxelplayer set, not through
    // CEntItem::lc as in the item test.
    VoxelControll::collider = local;
    p->OnTriggerEnter(local);
    EXPECT_EQ(Sent(), (std::vector<int>{37}));
    ASSERT_FALSE(Log::loglist.empty());
    // Only the newest log entry is examined, so a message logged after the pick-up would break
    // this check.
    EXPECT_NE(Log::loglist.back().msg.find("collider: localplayer uid 12"), std::string::npos);
}

TEST_F(Drops, DebrisFallDamage) {
    struct Case {
        float fall;
        int blocks, damage;
    };
    // The figures agree with 3 damage per block and unit of fall: 2.5 x 2 x 3 = 15. A fall of 0.5
    // counts as 1, giving 1 x 4 x 3 = 12, and 30 x 10 x 3 = 900 is held at 200. A negative fall or
    // no blocks gives 0.
    for (const Case& c :
         {Case{0.5f, 4, 12}, Case{2.5f, 2, 15}, Case{30, 10, 200}, Case{-1, 10, 0}, Case{1, 0, 0}})
        EXPECT_EQ(VDestr::FallDamage(c.fall, c.blocks), c.damage) << c.fall << " x " << c.blocks;
}

TEST_F(Drops, DebrisReportsOnceAndOnlyForTheLocalPlayer) {
    Controll::voxelplayer = true;
    VoxelControll::collider = local;
    GameObject* go = GameObject::Create("debris");
    // The height is set before the component is added, then lowered from 10 to 9.5. That fall of
    // 0.5 with 4 blocks makes the 12 damage expected in the frame.
    go->transform()->SetLocalPosition(Vector3(0, 10, 0));
    auto* d = go->AddComponent<VDestr>();
    d->blockcount = 4;
    go->transform()->SetLocalPosition(Vector3(0, 9.5f, 0));
    auto* bot = GameObject::Create("bot")->AddComponent<engine::BoxCollider>();
    // A stranger's entry must not use the debris up, or the local player's hit right after it
    // would go unreported.
    d->OnTriggerEnter(bot);
    EXPECT_FALSE(d->used);
    d->OnTriggerEnter(local);
    d->OnTriggerEnter(local);
    // All waiting frames are drained before counting, so a second report would show up as a second
    // entry.
    std::vector<std::vector<uint8_t>> frames;
    while (auto f = peer.ReceiveFrame(60)) frames.push_back(*f);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][1], 160);
    EXPECT_EQ(frames[0].back(), 12);
    EXPECT_TRUE(d->used);
}

TEST_F(Drops, AnnouncedAttachmentsHangOnTheDroppedModelsBones) {
    // A rifle with a muzzle and a scope mount, and one attachment of each kind with a model.
    GameObject* rifle = GameObject::Create("rifle");
    rifle->SetActive(false);
    for (const char* bone : {"bone_muzzle", "bone_scope"}) {
        GameObject* b = GameObject::Create(bone);
        b->transform()->SetParent(rifle->transform(), false);
    }
    Items::iteminfo[6] = Item(6, 3);
    Items::iteminfo[6]->pgo = rifle;
    // The index is the category: 1 starts at 100 and 4 at 120, which places the ids 101 and 121
    // used below.
    Items::catoffset = {0, 100, 130, 110, 120, 140, 0, 0};
    for (auto [id, cat] : {std::pair{101, 1}, {121, 4}}) {
        auto att = std::make_shared<GameClass::AttachInfo>(id, cat, "att");
        att->pgo = GameObject::Create("attmodel");
        att->pgo->SetActive(false);
        Items::iteminfo[static_cast<size_t>(id)] = att;
    }
    // The muzzle goes in at index 0 and the scope at index 3; the elements not listed are zero,
    // meaning no attachment.
    ItemTools::Data data = std::array<int, 12>{101, 0, 0, 121, 0, 0};

    GameObject* go = ItemTools::Drop(It(6), 3, 6, data, {}, Vector3(0, 1, 0), {}, 60);
    ASSERT_TRUE(go);
    for (const char* bone : {"bone_muzzle", "bone_scope"}) {
        Transform* b = go->transform()->Find(bone);
        ASSERT_TRUE(b) << bone;
        // Exactly one per bone also rules out both attachments landing on the same mount.
        EXPECT_EQ(Fitted(b), 1) << bone;
    }
    // A display model of an item missing from the catalogue takes neither attachments nor skin.
    ItemTools::temp = go;
    ItemTools::AddData(data, 250, true);
    // The scope from the drop is still there, so a second fitting would raise the count to 2.
    EXPECT_EQ(Fitted(go->transform()->Find("bone_scope")), 1);
}

}  // namespace

namespace {

TEST_F(Drops, AnAnnouncedPowerupOfAWeaponShowsItsAttachmentsAndSkin) {
    // The catalogue's rifle with its mounts, its attachments and the skin table (the fixture's own
    // stand-ins keep their ids).
    Items::Load();
    WSkin::Load();
    const int rifle = Items::GetItemID("AK47");
    constexpr int kSilencer = 100, kRedDot = 121, kSkin = 1;
    // The fitted helper below dereferences these entries without a check, so a missing one has to
    // end the test here.
    ASSERT_TRUE(Items::GetItem(rifle) && Items::GetItem(kSilencer) && Items::GetItem(kRedDot));
    gctest::Frame f(42);
    // The 30 is the uid by which the search below recognises the new entity.
    f.B(rifle).L(30).F(0).F(0).V(0, 1, 0).V(0, 0, 0).S(1).B(4);
    // Twelve values in the order of ItemTools::Data: index 0 holds the silencer, 3 the sight and 5
    // the skin.
    for (int v : {kSilencer, 0, 0, kRedDot, 0, kSkin, 0, 0, 0, 0, 0, 0}) f.S(v);
    ASSERT_TRUE(peer.Send(f.b));
    GameObject* go = nullptr;
    // The frame travels over a socket, so the number of steps until it is handled is not fixed.
    // Asking for the object as well as the uid keeps waiting until it is built.
    StepUntil([&go] {
        for (const auto& e : PLH::entdynamic)
            if (e.uid == 30 && e.go) go = e.go.get();
        return go != nullptr;
    });
    ASSERT_TRUE(go) << "the power-up was not built";
    EXPECT_TRUE(go->GetComponent<CEntItem>()) << "it can be picked up";

    auto fitted = [go](const char* bone, int item) {
        Transform* b = go->transform()->Find(bone);
        // A missing bone counts as not fitted, so the expectation fails instead of the test
        // crashing.
        if (!b) return false;
        for (int i = 0; i < b->childCount(); ++i)
            if (b->GetChild(i)->gameObject()->name.starts_with(Items::GetItem(item)->pgo->name)) return true;
        return false;
    };
    EXPECT_TRUE(fitted("bone_muzzle", kSilencer));
    EXPECT_TRUE(fitted("bone_scope", kRedDot));
    auto* mr = go->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(mr && mr->material() && mr->material()->mainTexture());
    // The texture name shows that skin 1 from the frame reached the model's material.
    EXPECT_EQ(mr->material()->mainTexture()->name, "w_ak47_confrontation");
}

}  // namespace
