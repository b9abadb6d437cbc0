// The item catalogue: line and word rules with their log lines, the guards against broken lines,
// categories and their counters, the weapon steps (part textures and their fallbacks, the ids with a
// part or look of their own, the templates of weapons without a picture), scopes, the icon helpers
// and the icon-size cache, and the built-in catalogue itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/GUIUtil.h"
#include "core/Items.h"
#include "core/Log.h"
#include "core/Main.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "inventory/GUIInv.h"
#include "match/Controll.h"
#include "tests/support/EngineFixture.h"
#include "weapons_data/WSkin.h"

using GameClass::AttachInfo;
using GameClass::BaseItemInfo;
using GameClass::WeaponInfo;

namespace {

namespace fs = std::filesystem;

// Feeds short catalogue texts to Items::Load and checks the entries, models, textures and log
// lines that result. The loaded catalogue sits in static members of Items, so the test that loads
// many texts in a row clears it between them. Most tests use the built-in resources; those that
// need missing, added or damaged files first switch to a private copy, and TearDown points the
// engine back. Two logs are read: the engine's, through CatalogueLog, and the on-screen one,
// through OnScreen. The last test loads the real catalogue and checks that other tables agree with
// it.
class ItemsTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Models are built from their pictures here, not read from cached meshes; the
        // damaged-cache test turns this back on for itself.
        Main::UseMeshCacheLoad = false;
        Log::SetActive(true);
    }
    void TearDown() override {
        // m_fixture is set only by UseFixtureResources, so other tests skip this. The root goes
        // back first and the caches are emptied after it, so no texture or template from the
        // temporary copy reaches a later test.
        if (m_fixture) {
            engine::Resources::SetRoot(CLIENT_RESOURCES_DIR);
            engine::Texture2D::ClearCache();
            engine::Template::ClearCache();
        }
        EngineFixture::TearDown();
    }

    // The built-in resources copied to a folder of the test's own, with `extra` pictures copied
    // in under new names (to: from) and the files in `drop` removed.
    void UseFixtureResources(std::vector<std::pair<std::string, std::string>> extra,
                             std::vector<std::string> drop = {}) {
        m_fixture = std::make_unique<testsupport::TempDir>();
        root = m_fixture->path() / "resources";
        fs::copy(CLIENT_RESOURCES_DIR, root, fs::copy_options::recursive);
        for (auto& [to, from] : extra)
            fs::copy_file(root / "Res" / from, root / "Res" / to, fs::copy_options::overwrite_existing);
        // Removal comes after the added pictures, so a name in both lists ends up missing. Paths
        // in drop start at the root, while those in extra start at Res.
        for (auto& d : drop) fs::remove(root / d);
        options.resources = root;
        StartEngine();
        // Anything loaded earlier under the same names would hide the changed files, so both
        // caches are emptied.
        engine::Texture2D::ClearCache();
        engine::Template::ClearCache();
    }

    // The catalogue's own log lines, in order.
    std::vector<std::string> CatalogueLog() const {
        static const char* kinds[] = {"bad parse",         "item is dublicated", "item id",
                                      "item line without", "weapon class",       "weapon texture name",
                                      "error build",       "ERROR LOAD"};
        std::vector<std::string> out;
        // rfind with position 0 matches at the start of the message only, which leaves out lines
        // from other parts of the engine. No entry of kinds begins another, so a line is taken
        // once at most.
        for (auto& l : log)
            for (const char* k : kinds)
                if (l.message.rfind(k, 0) == 0) out.push_back(l.message);
        return out;
    }
    std::vector<int> Ids() const {
        std::vector<int> out;
        for (auto& it : Items::iteminfo)
            if (it) out.push_back(it->id);
        return out;
    }
    bool OnScreen(const std::string& part) const {
        for (auto& l : Log::loglist)
            if (l.msg.find(part) != std::string::npos) return true;
        return false;
    }
    // Null both for an empty id and for an entry of another kind, since dynamic_cast passes null
    // through.
    static WeaponInfo* Weapon(int id) { return dynamic_cast<WeaponInfo*>(Items::GetItem(id)); }

    std::unique_ptr<testsupport::TempDir> m_fixture;
    fs::path root;  // of the fixture resources
};

// An attachment line that always builds (the silencer picture has a mask).
std::string Att(int id, const std::string& cat = "1") {
    // Att(100) gives "item 100 1 S100 muzzle_silencer 0": id, category, name, picture and sub-id.
    return fmt::format("item {} {} S{} muzzle_silencer 0", id, cat, id);
}

TEST_F(ItemsTest, LinesWordsAndTheirLogLines) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> logs;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"CR LF",
         Att(100) + "\r\n" + "item x 1 B muzzle_silencer 0\r\n" + Att(100) + "\r\n" + Att(101),
         {"bad parse on line 2", "item is dublicated on line 4"},
         {100, 101}},
        {"LF",
         Att(100) + "\nitem 101 y B muzzle_silencer 0\n" + Att(100),
         {"bad parse on line 1", "item is dublicated on line 2"},
         {100}},
        {"CR", Att(100) + "\r\r" + Att(100), {"item is dublicated on line 2"}, {100}},
        {"not item lines are silent",
         "items 100 1 A muzzle_silencer 0\n item 101 1 A muzzle_silencer 0\nitem 102 1 A\n\nITEM 103 1 A b 0",
         {},
         {}},
        {"empty words are kept",
         "item  102 1 A muzzle_silencer 0\nitem 103  1 A muzzle_silencer 0",
         {"bad parse on line 0", "bad parse on line 1"},
         {}},
        {"numbers take a sign and nothing else",
         "item +104 +1 A muzzle_silencer 0\nitem 105a 1 A muzzle_silencer 0\nitem 106 1.0 A muzzle_silencer "
         "0",
         {"bad parse on line 1", "bad parse on line 2"},
         {104}},
        {"other categories add and log nothing",
         "item 7 6 X w_x 0 0\nitem 8 -1 X w_x 0 0\nitem 9 99 X w_x",
         {},
         {}},
        {"an id out of range",
         "item 256 1 A muzzle_silencer 0\nitem -1 1 A muzzle_silencer 0",
         {"item id 256 out of range on line 0", "item id -1 out of range on line 1"},
         {}},
        {"missing sub-id or cost",
         "item 101 1 A muzzle_silencer\nitem 9 0 G w_glock18 0",
         {"item line without sub-id on line 0", "item line without cost on line 1"},
         {}},
        {"a weapon class out of range",
         "item 10 0 G w_glock18 10 1\nitem 11 0 G w_glock18 -1 1",
         {"weapon class 10 out of range on line 0", "weapon class -1 out of range on line 1"},
         {}},
        {"a weapon texture name without _",
         "item 12 0 G glock 0 1",
         {"weapon texture name glock without _ on line 0"},
         {}},
        {"an attachment without a picture keeps its entry",
         "item 102 2 N nothing_here 0",
         {"error build N on line 0"},
         {102}},
    };
    for (const Case& c : cases) {
        // Both the log and, below, the catalogue are emptied per case, so lines and ids from one
        // text cannot show up in the next.
        log.clear();
        Items::Load(c.text);
        EXPECT_EQ(CatalogueLog(), c.logs) << c.name;
        EXPECT_EQ(Ids(), c.ids) << c.name;
        Items::Clear();
    }
}

TEST_F(ItemsTest, CategoryCountersAndOffsets) {
    Items::Load("item 1 0 A w_glock18 0 1\nitem 2 0 B w_glock18 0 1\nitem 3 0 C w_glock18 0 1\n" + Att(0) +
                "\n" + Att(4) + "\n" + Att(6) + "\nitem 20 2 N nothing_here 0\n" + Att(21, "2"));
    // catoffset holds the first id of a category and catpos the number of its entries.
    EXPECT_EQ(Items::catoffset[0], 1);
    EXPECT_EQ(Items::catpos[0], 3);
    // Models stand 1.5 apart along z by their place in the category: ids 1, 2 and 3 give 0, 1.5
    // and 3.
    for (int id : {1, 2, 3})
        EXPECT_FLOAT_EQ(Items::GetItem(id)->pgo->transform()->localPosition().z, 1.5f * (id - 1));
    // Id 0 leaves the offset 0, so the next entry of its category sets it.
    EXPECT_EQ(Items::catoffset[1], 4);
    EXPECT_EQ(Items::catpos[1], 3);
    EXPECT_EQ(Items::LocalItemIdToGlobalItemId(1, 2), 6);
    // An attachment without a model is an entry like any other, only without the model.
    EXPECT_EQ(Items::catoffset[2], 20);
    EXPECT_EQ(Items::catpos[2], 2);
    ASSERT_TRUE(Items::GetItem(20));
    EXPECT_FALSE(Items::GetItem(20)->pgo);
    // Entry 20 has no model but still takes the first place, so 21 stands at 1.5 and not at 0.
    EXPECT_FLOAT_EQ(Items::GetItem(21)->pgo->transform()->localPosition().z, 1.5f);
    EXPECT_FLOAT_EQ(Items::GetItem(21)->pgo->transform()->localPosition().y, -2002);

    auto* at = dynamic_cast<AttachInfo*>(Items::GetItem(6));
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->pgo->name, "muzzle_silencer");
    EXPECT_FLOAT_EQ(at->pgo->transform()->localScale().x, 0.07f);
    EXPECT_NE(at->icon, Items::RedTexture());

    // Valid ids run from 0 to 255; the first number on either side returns null.
    EXPECT_EQ(Items::GetItem(-1), nullptr);
    EXPECT_EQ(Items::GetItem(256), nullptr);
    EXPECT_EQ(Items::GetItem("B"), Items::GetItem(2));
    EXPECT_EQ(Items::GetItemID("B"), 2);
    // An unknown name gives 0, so the result alone does not tell it from an entry with id 0.
    EXPECT_EQ(Items::GetItemID("nobody"), 0);
}

TEST_F(ItemsTest, AWeaponLine) {
    Items::Load("item 5 0 ak47 w_ak47 3 2700");
    WeaponInfo* w = Weapon(5);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->subid, 3);
    EXPECT_EQ(Items::wpncat[w->subid], "rifle");
    EXPECT_EQ(w->cost, 2700);
    EXPECT_EQ(w->shortname, "ak47");
    EXPECT_EQ(w->texname, "w_ak47");
    ASSERT_TRUE(w->pgo);
    EXPECT_EQ(w->pgo->name, "weaponmodel_ak47");
    EXPECT_FLOAT_EQ(w->pgo->transform()->localScale().x, 0.03f);
    EXPECT_FLOAT_EQ(w->pgo->transform()->localPosition().y, -2000);
    EXPECT_EQ(w->prot, Vector3(270, 270, 0));
    // These bones hang directly under the model, so their local positions can be compared with
    // those of the parts below.
    for (GameObject* bone :
         {w->goBoneMagazine.get(), w->goBoneStock.get(), w->goBoneMuzzle.get(), w->goBoneScope.get()}) {
        ASSERT_NE(bone, nullptr);
        EXPECT_EQ(bone->transform()->parent(), w->pgo->transform());
    }
    EXPECT_FALSE(w->goBoneForegrip);
    ASSERT_TRUE(w->goMagazine && w->goStock);
    EXPECT_EQ(w->goMagazine->name, "weaponmodel_magazine");
    EXPECT_EQ(w->goStock->name, "weaponmodel_stock");
    EXPECT_EQ(w->goMagazine->transform()->parent(), w->pgo->transform());
    // The magazine takes its bone's position but is a sibling of the bone, not its child.
    EXPECT_EQ(w->goMagazine->transform()->localPosition(), w->goBoneMagazine->transform()->localPosition());
    EXPECT_EQ(w->goStock->transform()->localRotation(), Quaternion::identity());
    EXPECT_EQ(w->goStock->transform()->localScale(), Vector3(1, 1, 1));

    // The icon and its measures; the textures were filled black after the model was built.
    ASSERT_TRUE(w->icon && w->icon_gs);
    EXPECT_NE(w->icon, Items::RedTexture());
    EXPECT_EQ(w->vIcon, GUIUtil::CalcSize(w->icon));
    // The division is done before the cast, so vProp keeps just the whole part of the ratio: 256 x
    // 100 would give 2.
    EXPECT_FLOAT_EQ(w->vProp, static_cast<float>(w->icon->width() / w->icon->height()));
    EXPECT_EQ(w->tex->GetPixel(0, 0), Color(0, 0, 0, 1));
    EXPECT_EQ(w->magazine_tex->GetPixel(0, 0).a, 1);
    EXPECT_FALSE(OnScreen("error load"));
    EXPECT_TRUE(Log::active);
}

TEST_F(ItemsTest, PartTexturesAndTheirFallbacks) {
    // Pictures of distinct sizes under the names a weapon may look for.
    UseFixtureResources({{"magazine_rifle_ak47.png", "w_glock18.png"},
                         {"magazine_smg_short.png", "w_knifect.png"},
                         {"stock_smg_ak47.png", "w_nova.png"}},
                        {"Res/stock_smg.png", "Res/stock_smg_mask.png"});
    Items::Load(
        "item 5 0 A w_ak47 3 1\nitem 19 0 B w_ak47 2 1\nitem 27 0 C w_ak47 2 1\n"
        "item 32 0 D w_awp 3 1\nitem 33 0 E w_awp 3 1\nitem 20 0 F w_nova 2 1");
    using Size = std::pair<int, int>;
    // Textures are told apart by size, which works because the copied pictures differ in theirs;
    // {0, 0} stands for no texture.
    auto got = [](const Items::TexturePtr& t) { return t ? Size{t->width(), t->height()} : Size{0, 0}; };
    auto size = [&](const std::string& name) {
        return name.empty() ? Size{0, 0} : got(Items::LoadTexture(name));
    };
    struct Case {
        int id;
        std::string magazine, stock;  // picture whose size the part has; "" none
    };
    // A weapon's own picture wins, then the one for its class. Ids 19, 27 and 20 are class 2 and
    // take the short magazine. 32 and 33 share picture and class but differ in stock, so that
    // choice goes by id.
    const Case cases[] = {
        {5, "w_glock18", "stock_rifle"},  // own magazine first
        {19, "w_knifect", "w_nova"},      // short magazine; own stock
        {27, "w_knifect", "w_nova"},           {32, "magazine_rifle", "stock_rifle_ak"},  // the AK stock
        {33, "magazine_rifle", "stock_rifle"}, {20, "w_knifect", ""},  // no smg stock of its own or plain
    };
    for (const Case& c : cases) {
        WeaponInfo* w = Weapon(c.id);
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_EQ(got(w->magazine_tex), size(c.magazine)) << c.id;
        EXPECT_EQ(got(w->stock_tex), size(c.stock)) << c.id;
        // A stock object needs both a picture and a bone to hang it on; one of the two is not
        // enough.
        EXPECT_EQ(static_cast<bool>(w->goStock), !c.stock.empty() && w->goBoneStock) << c.id;
    }
    EXPECT_TRUE(OnScreen("error load stock_tex nova"));
    EXPECT_TRUE(OnScreen("error load stock_mask nova"));
    EXPECT_FALSE(OnScreen("error load magazine_tex"));
}

TEST_F(ItemsTest, MagazineAndStockAdjustmentsById) {
    // All five share picture, class and cost, so a difference in placing or size can come only
    // from the id.
    Items::Load(
        "item 5 0 A w_ak47 3 1\nitem 6 0 B w_ak47 3 1\nitem 60 0 C w_ak47 3 1\nitem 69 0 D w_ak47 3 1\n"
        "item 63 0 E w_ak47 3 1");
    // Weapon 5 serves as the plain reference, and 63 in the table checks an id that must equal it.
    const Vector3 base = Weapon(5)->goMagazine->transform()->localPosition();
    const Vector3 stockBase = Weapon(5)->goStock->transform()->localPosition();
    struct Case {
        int id;
        Vector3 magOffset, magScale, stockOffset, stockScale;
    };
    // Where the z scale shrinks to 0.99 the part also moves by 0.005, while 60 doubles the
    // magazine's z scale without moving it.
    const Case cases[] = {
        {6, {0, 0, 0.005f}, {1, 1, 0.99f}, {0, 0, 0}, {1, 1, 1}},
        {60, {0, 0, 0}, {1, 1, 2}, {0, 0, 0}, {1, 1, 1}},
        {69, {0, 0, 0}, {1, 1, 1}, {0, 0, 0.005f}, {1, 1, 0.99f}},
        {63, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        WeaponInfo* w = Weapon(c.id);
        ASSERT_TRUE(w && w->goMagazine && w->goStock) << c.id;
        EXPECT_EQ(w->goMagazine->transform()->localPosition(), base + c.magOffset) << c.id;
        EXPECT_EQ(w->goMagazine->transform()->localScale(), c.magScale) << c.id;
        EXPECT_EQ(w->goStock->transform()->localPosition(), stockBase + c.stockOffset) << c.id;
        EXPECT_EQ(w->goStock->transform()->localScale(), c.stockScale) << c.id;
    }
}

TEST_F(ItemsTest, TheRevolverMagazineAndTheSecondLook) {
    Items::Load("item 15 0 R8 w_ak47 3 1\nitem 34 0 AWP w_awp 4 4750");
    WeaponInfo* r8 = Weapon(15);
    ASSERT_TRUE(r8 && r8->goMagazine && r8->goBoneMagazine);
    EXPECT_EQ(r8->goMagazine->name, "weaponmodel_magazine");
    EXPECT_EQ(r8->goMagazine->transform()->parent(), r8->pgo->transform());
    // For id 15 the bone is placed as well, so bone and magazine stay together at 1, 4, 0.5.
    EXPECT_EQ(r8->goBoneMagazine->transform()->localPosition(), Vector3(1, 4, 0.5f));
    EXPECT_EQ(r8->goMagazine->transform()->localPosition(), Vector3(1, 4, 0.5f));
    EXPECT_EQ(r8->goMagazine->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(r8->goMagazine->transform()->localRotation(), Quaternion::Euler(0, 180, 0));
    int magazines = 0;
    for (Transform* ch : r8->pgo->transform()->children())
        if (ch->gameObject()->name == "weaponmodel_magazine") ++magazines;
    EXPECT_EQ(magazines, 1) << "the generated magazine is gone";

    WeaponInfo* awp = Weapon(34);
    ASSERT_NE(awp, nullptr);
    ASSERT_TRUE(awp->altmesh && awp->alttex && awp->mesh);
    EXPECT_NE(awp->altmesh, awp->mesh);
    EXPECT_EQ(awp->mesh, awp->pgo->GetComponent<engine::MeshFilter>()->sharedMesh);
    // The object is inactive, and the lookup with true still finds it.
    GameObject* alt = GameObject::Find("AWP_alt", true);
    ASSERT_NE(alt, nullptr);
    EXPECT_FALSE(alt->activeSelf()) << "kept out of sight";
    EXPECT_EQ(awp->alttex, Items::LoadTexture("w_awps"));
}

TEST_F(ItemsTest, WeaponsWithoutAPictureTakeTemplates) {
    struct Case {
        int id;
        Vector3 scale, euler;
    };
    // No picture exists under w_nopicture, so the id decides scale and turn. 91, 92 and 94 are
    // turned by 270 degrees and scaled smaller; 120, like the remaining ids, gets 0.2 and no turn.
    const Case cases[] = {
        {64, {0.2f, 0.2f, 0.2f}, {0, 0, 0}},      {65, {0.2f, 0.2f, 0.2f}, {0, 0, 0}},
        {67, {0.2f, 0.2f, 0.2f}, {0, 0, 0}},      {88, {0.2f, 0.2f, 0.2f}, {0, 0, 0}},
        {91, {0.1f, 0.1f, 0.1f}, {0, 270, 0}},    {92, {0.06f, 0.06f, 0.06f}, {0, 270, 0}},
        {94, {0.06f, 0.06f, 0.06f}, {0, 270, 0}}, {70, {0.2f, 0.2f, 0.2f}, {0, 0, 0}},
        {120, {0.2f, 0.2f, 0.2f}, {0, 0, 0}},
    };
    std::string text;
    for (const Case& c : cases) text += fmt::format("item {} 0 W{} w_nopicture 9 0\n", c.id, c.id);
    Items::Load(text);
    for (const Case& c : cases) {
        WeaponInfo* w = Weapon(c.id);
        ASSERT_TRUE(w && w->pgo) << c.id;
        EXPECT_EQ(w->pgo->name, fmt::format("weaponmodel_W{}", c.id));
        EXPECT_TRUE((w->pgo->transform()->localScale() - c.scale).magnitude() < 1e-5f) << c.id;
        // Different Euler triples can describe one rotation, so the angle between the two is
        // compared instead of the numbers.
        EXPECT_TRUE(Quaternion::Angle(w->pgo->transform()->localRotation(), Quaternion::Euler(c.euler)) <
                    0.01f)
            << c.id;
        EXPECT_FALSE(w->goBoneMagazine || w->goBoneMuzzle) << "no bones of another model " << c.id;
    }
    EXPECT_TRUE(Weapon(67)->altmesh);
    WeaponInfo* rpg = Weapon(92);
    ASSERT_TRUE(rpg->goMagazine);
    // For id 92 goMagazine is a separate object without a parent, while the model has its own
    // weaponmodel_magazine child at the same local position.
    EXPECT_EQ(rpg->goMagazine->name, "bone_magazine");
    EXPECT_EQ(rpg->goMagazine->transform()->parent(), nullptr);
    EXPECT_EQ(rpg->goMagazine->transform()->localPosition(), Vector3(17, 6.75f, 0));
    Transform* mag = rpg->pgo->transform()->Find("weaponmodel_magazine");
    ASSERT_NE(mag, nullptr);
    EXPECT_EQ(mag->localPosition(), Vector3(17, 6.75f, 0));
}

TEST_F(ItemsTest, TheBlockItemInTheVoxelKindIsTheCursor) {
    // The flag affects how the item is loaded, so it is set first. The same id without it gets a
    // template at scale 0.2, as the test before shows.
    Controll::voxelplayer = true;
    Items::Load("item 70 0 BLOCK w_block 7 0");
    WeaponInfo* w = Weapon(70);
    ASSERT_TRUE(w && w->pgo);
    EXPECT_EQ(w->pgo->name, "weaponmodel_BLOCK");
    EXPECT_EQ(w->pgo->transform()->localScale(), Vector3(10, 10, 10));
    EXPECT_FLOAT_EQ(w->pgo->transform()->localPosition().y, -2000);
}

TEST_F(ItemsTest, AWeaponWithNoModelAtAllIsDropped) {
    // Without this template nothing is left to fall back on when the picture is missing too.
    UseFixtureResources({}, {"prefabs/Obj.json"});
    Items::Load("item 7 0 GHOST w_nopicture 3 100\nitem 8 0 B w_glock18 0 1");
    EXPECT_EQ(CatalogueLog(), std::vector<std::string>{"error build GHOST"});
    EXPECT_EQ(Items::GetItem(7), nullptr);
    // The dropped weapon has already set the offset to 7, yet it takes no place: the count is 1
    // and weapon 8 stands at z 0.
    EXPECT_EQ(Items::catoffset[0], 7);
    EXPECT_EQ(Items::catpos[0], 1);
    EXPECT_FLOAT_EQ(Items::GetItem(8)->pgo->transform()->localPosition().z, 0);
}

TEST_F(ItemsTest, ADamagedCachedMeshCostsOnlyThatModel) {
    UseFixtureResources({});
    fs::remove_all(root / "meshcache");  // only the damaged records below
    fs::create_directories(root / "meshcache");
    // The explicit length of 7 keeps the zero bytes, where a plain C string would end at the first
    // one. The three files belong to weapon 5's magazine, weapon 6's body and attachment 100.
    for (const char* name : {"m5_magazine.bytes", "m6_B.bytes", "m100_C.bytes"})
        std::ofstream(root / "meshcache" / name, std::ios::binary) << std::string("\xff\xff\0\0\0\0\1", 7);
    // Turned on after the files are in place and before Load, so the damaged records are what gets
    // read.
    Main::UseMeshCacheLoad = true;
    Items::Load("item 5 0 A w_ak47 3 1\nitem 6 0 B w_ak47 3 1\nitem 100 1 C muzzle_silencer 0\n" + Att(101));
    WeaponInfo* a = Weapon(5);
    ASSERT_TRUE(a && a->pgo);
    // A failed part is left out and the rest of the weapon stands; a failed body, as with weapon
    // 6, means the template instead.
    EXPECT_FALSE(a->goMagazine);
    EXPECT_TRUE(a->goStock);
    WeaponInfo* b = Weapon(6);
    ASSERT_TRUE(b && b->pgo) << "the weapon falls back to its template";
    EXPECT_EQ(b->pgo->name, "weaponmodel_B");
    EXPECT_EQ(b->pgo->transform()->localScale(), Vector3(0.2f, 0.2f, 0.2f));
    // The attachment keeps its entry without a model, as a scope without its template does.
    BaseItemInfo* c = Items::GetItem(100);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->pgo);
    EXPECT_EQ(c->codename, "C");
    EXPECT_TRUE(c->icon);
    ASSERT_NE(Items::GetItem(101), nullptr);
    // 100 counts although it has no model, so 101 is second and stands at 1.5.
    EXPECT_EQ(Items::catpos[1], 2);
    EXPECT_FLOAT_EQ(Items::GetItem(101)->pgo->transform()->localPosition().z, 1.5f);
    EXPECT_TRUE(Logged("error build magazine: "));
    EXPECT_TRUE(Logged("error build B: "));
}

TEST_F(ItemsTest, Scopes) {
    Items::Load("item 120 4 RD scope_reddot 0\nitem 121 4 NONE scope_nothing 2");
    BaseItemInfo* rd = Items::GetItem(120);
    ASSERT_TRUE(rd && rd->pgo);
    // Parked below the world, as every model; a clone made as the weapon builders make theirs is
    // active and shows the scope's mesh.
    EXPECT_LT(rd->pgo->transform()->position().y, -1000);
    GameObject* clone = engine::Instantiate(rd->pgo.get());
    ASSERT_TRUE(clone);
    EXPECT_TRUE(clone->activeInHierarchy());
    auto* mr = clone->GetComponent<engine::MeshRenderer>();
    auto* mf = clone->GetComponent<engine::MeshFilter>();
    ASSERT_TRUE(mr && mf);
    EXPECT_TRUE(mr->enabled());
    EXPECT_TRUE(mf->sharedMesh);
    // The model outlives scene loads.
    Ref<GameObject> model = rd->pgo;
    ASSERT_TRUE(engine::SceneManager::LoadScene("null"));
    // One frame passes after the load, so that objects going with the old scene have had time to
    // go before the reference is tested.
    Step();
    EXPECT_TRUE(model);
    BaseItemInfo* none = Items::GetItem(121);
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->pgo);
    EXPECT_EQ(none->subid, 2);
    EXPECT_EQ(none->icon, Items::RedTexture());
    EXPECT_EQ(CatalogueLog(), std::vector<std::string>{"ERROR LOAD scope_nothing"});
    EXPECT_EQ(Items::catpos[4], 2);
}

TEST_F(ItemsTest, PixelHelpers) {
    auto t = engine::Texture2D::Create(2, 1);
    t->SetPixel(0, 0, Color(0, 0, 0, 0));
    t->SetPixel(1, 0, Color(1, 0.5f, 0, 0.5f));
    auto black = Items::FillTextureBlack(t);
    // A fully transparent pixel turns opaque black, while one that is partly opaque keeps its
    // colour.
    EXPECT_EQ(black->GetPixel(0, 0), Color(0, 0, 0, 1));
    EXPECT_NEAR(black->GetPixel(1, 0).g, 0.5f, 0.01f);
    auto grey = Items::GrayScaleIcon(t);
    // Red 1, green 0.5 and blue 0 weigh in at 0.299 + 0.2935 = 0.5925; alpha is not touched.
    const float g = 0.299f + 0.587f * 0.5f;
    EXPECT_NEAR(grey->GetPixel(1, 0).r, g, 0.01f);
    EXPECT_NEAR(grey->GetPixel(1, 0).b, g, 0.01f);
    EXPECT_NEAR(grey->GetPixel(1, 0).a, 0.5f, 0.01f);
    EXPECT_EQ(Items::GrayScaleIcon(nullptr), nullptr);

    auto w3 = engine::Texture2D::Create(3, 1);
    w3->SetPixel(0, 0, Color(0.3f, 0, 0, 1));
    w3->SetPixel(1, 0, Color(0, 0, 0, 1));
    // Columns are reversed: the red of column 0 lands in column 2 as white, opaque black in the
    // middle becomes 0.2 grey, and the unset column 2 ends in column 0 fully transparent.
    auto white = Items::LoadIconWhite(w3);
    EXPECT_EQ(white->GetPixel(2, 0), Color(1, 1, 1, 1)) << "mirrored";
    EXPECT_NEAR(white->GetPixel(1, 0).r, 0.2f, 0.01f);
    EXPECT_EQ(white->GetPixel(0, 0), Color(0, 0, 0, 0));

    // Opaque size: columns 0..99 of the top 40 rows of a 128 x 64 icon.
    auto icon = engine::Texture2D::Create(128, 64);
    // Row 0 is the bottom, so y from 24 to 63 covers the top 40 rows.
    for (int y = 24; y < 64; ++y)
        for (int x = 0; x < 100; ++x) icon->SetPixel(x, y, Color(1, 1, 1, 1));
    EXPECT_EQ(GUIUtil::CalcSize(icon), Vector2(100, 40));
    // With nothing opaque the size is 1 x 1 and not zero, so it can be divided by.
    EXPECT_EQ(GUIUtil::CalcSize(engine::Texture2D::Create(8, 8)), Vector2(1, 1));
    EXPECT_EQ(GUIUtil::CalcSize(nullptr), Vector2(1, 1));
}

TEST_F(ItemsTest, IconSizeCache) {
    Items::m_IconsSizeCache.emplace();
    (*Items::m_IconsSizeCache)["w_ak47"] = Vector2(120, 40);
    (*Items::m_IconsSizeCache)[std::string(200, 'k')] = Vector2(3, 4);  // a two-byte key length
    const auto bytes = Items::EncodeIconsSizesCache();
    ASSERT_TRUE(Items::ReadIconsSizesCache(bytes));
    EXPECT_EQ(Items::m_IconsSizeCache->size(), 2u);
    // The null texture rules out measuring, so a size can come from the cache alone; 1 x 1 is the
    // answer when it has none.
    EXPECT_EQ(Items::TryGetIconSizeFromCache("w_ak47", nullptr), Vector2(120, 40));
    EXPECT_EQ(Items::TryGetIconSizeFromCache("other", nullptr), Vector2(1, 1));
    Main::UseIconsSizesCacheLoad = false;
    EXPECT_EQ(Items::TryGetIconSizeFromCache("w_ak47", nullptr), Vector2(1, 1));
    Main::UseIconsSizesCacheLoad = true;

    // Damage keeps what was read before it.
    for (size_t cut : {size_t{0}, size_t{3}, size_t{5}, size_t{10}, bytes.size() - 1}) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        EXPECT_FALSE(Items::ReadIconsSizesCache(part)) << cut;
    }
    const std::vector<uint8_t> hugeKey = {1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0x0f};
    EXPECT_FALSE(Items::ReadIconsSizesCache(hugeKey));
    // A failed read leaves an empty map in place; the map itself goes away with the clean-up
    // below.
    EXPECT_TRUE(Items::m_IconsSizeCache->empty());
    Items::CleanUpIconsSizesCache();
    EXPECT_FALSE(Items::m_IconsSizeCache);
    EXPECT_FALSE(Items::LoadIconsSizesCache()) << "the build has no cache file";

    // The cache file itself: whole, and cut inside its second record.
    UseFixtureResources({});
    fs::create_directories(root / "itemscache");
    auto write = [&](const std::vector<uint8_t>& b) {
        std::ofstream(root / "itemscache" / "iconsizecache.bytes", std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    };
    write(bytes);
    EXPECT_TRUE(Items::LoadIconsSizesCache());
    EXPECT_EQ(Items::m_IconsSizeCache->size(), 2u);
    write(std::vector<uint8_t>(bytes.begin(), bytes.end() - 3));
    EXPECT_FALSE(Items::LoadIconsSizesCache());
    // Losing 3 bytes spoils the last record. The size 3, 4 belongs to the 200-letter key, so that
    // record was written first.
    ASSERT_EQ(Items::m_IconsSizeCache->size(), 1u) << "the record before the damage is kept";
    EXPECT_EQ(Items::m_IconsSizeCache->begin()->second, Vector2(3, 4));
}

TEST_F(ItemsTest, TheBuiltInCatalogue) {
    Items::Load();
    for (auto& l : log) EXPECT_EQ(l.message.find("bad parse"), std::string::npos) << l.message;
    EXPECT_TRUE(CatalogueLog().empty() ||
                std::all_of(CatalogueLog().begin(), CatalogueLog().end(),
                            [](const std::string& m) { return m.rfind("ERROR LOAD", 0) != 0; }))
        << "every scope has its template";
    std::vector<int> wanted = {1, 3, 6, 14, 15, 130, 137};
    // The nested condition gives the last id for each first one: 19-21, 26-38, 43-49, 51-70, 71-89
    // and 91-94.
    for (int a : {19, 26, 43, 51, 71, 91})
        for (int b = a; b <= (a == 19   ? 21
                              : a == 26 ? 38
                              : a == 43 ? 49
                              : a == 51 ? 70
                              : a == 71 ? 89
                                        : 94);
             ++b)
            wanted.push_back(b);
    for (int id : wanted) {
        BaseItemInfo* it = Items::GetItem(id);
        ASSERT_NE(it, nullptr) << id;
        EXPECT_TRUE(it->pgo) << id;
    }
    // Scopes follow the first scope id by at least 6.
    EXPECT_NE(Items::GetItem(Items::catoffset[4] + 6), nullptr);
    for (int id : {64, 65, 66, 67}) EXPECT_EQ(Items::GetItem(id)->subid, 8) << id;
    EXPECT_EQ(Items::GetItem(100)->subid, 2) << "a suppressor";

    // Every weapon the skin table and the starting inventory name is in the catalogue.
    WSkin::ResetStatic();
    WSkin::Load();
    for (int id = 1; id <= WSkin::kTableRows; ++id) EXPECT_TRUE(WSkin::Get(id)) << "skin " << id;
    // Emptied first so that the count covers the default items alone; null entries are passed
    // over.
    GUIInv::invitemlist.clear();
    GUIInv::AddDefaultItems();
    EXPECT_EQ(std::count_if(GUIInv::invitemlist.begin(), GUIInv::invitemlist.end(),
                            [](const auto& i) { return i && i->type == 0; }),
              34);
}

}  // namespace
