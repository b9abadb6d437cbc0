// The skin table against a small catalogue (rows stay at their ids when weapons are missing), and
// putting skins on renderers with the built-in skin textures.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/TEX.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"
#include "weapons_data/WSkin.h"

namespace {

// Runs the skin table and the texture code against twelve catalogue items that SetUp places at
// fixed ids. The table tests fill WSkin through Load or LoadSkin and read rows back with Get. The
// renderer test then feeds item, skin and scope ids to ApplySkin or ApplySkinMenu and compares
// textures by name. Its renderers all start from one shared material showing the marker texture,
// so a renderer that was left untouched can be told from one that was given a skin.
class SkinTable : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        TEX::Init();
        // Ids and texture names as the built-in catalogue has them; DEAGLE and most others are missing.
        for (auto [id, code, tex] :
             std::initializer_list<std::tuple<int, const char*, const char*>>{{1, "AK47", "w_ak47"},
                                                                              {2, "GLOCK18", "w_glock18"},
                                                                              {34, "AWP", "w_awp"},
                                                                              {35, "NOVA", "w_nova"},
                                                                              {69, "AK12", "w_ak12"},
                                                                              {70, "FIVESEVEN", "w_ak47"},
                                                                              {71, "NOSKIN", "w_nosuch"},
                                                                              {90, "BUTTERFLY", "w_knifect"},
                                                                              {91, "KARAMBIT", "w_knifect"},
                                                                              {92, "FLIP", "w_knifect"},
                                                                              {93, "SCARSSR", "w_ak47"},
                                                                              {94, "NOMAD", "w_ak47"}}) {
            auto it = std::make_shared<GameClass::BaseItemInfo>(id, 0, code);
            it->texname = tex;
            // The id doubles as the index, so a skin row that finds its weapon by name can be
            // checked against the id. The codes are upper case while the skin names carry the
            // weapon in lower case, so the lookup has to bridge the two.
            Items::iteminfo[static_cast<size_t>(id)] = it;
        }
    }

    // A renderer whose shared material shows `marker`.
    engine::MeshRenderer* Renderer(const char* name) {
        GameObject* go = GameObject::Create(name);
        auto* mr = go->AddComponent<engine::MeshRenderer>();
        mr->SetSharedMaterial(shared);
        return mr;
    }
    static std::string MainTex(engine::MeshRenderer* mr) {
        auto t = mr->material()->mainTexture();
        // A missing texture gives an empty name, which matches neither the marker nor an expected
        // texture, so the comparison fails instead of dereferencing null.
        return t ? t->name : "";
    }

    // Must stay declared above shared: members are initialised in declaration order, and the
    // initialiser of shared reads this one.
    std::shared_ptr<engine::Texture2D> marker = [] {
        auto t = engine::Texture2D::Create(2, 2);
        t->name = "marker";
        return t;
    }();
    std::shared_ptr<engine::Material> shared = [this] {
        auto m = engine::Material::Create("Mobile/Diffuse");
        m->SetTexture("_MainTex", marker);
        return m;
    }();
};

TEST_F(SkinTable, RowsStayAtTheirIdsWhenWeaponsAreMissing) {
    WSkin::Load();
    struct Case {
        int id;
        const char* texture;  // empty: no skin at that id
        int caseid, rarity;
    } cases[] = {
        {1, "w_ak47_confrontation", 1, 0},
        {2, "", 0, 0},  // no DEAGLE in the catalogue
        {10, "w_fiveseven_icescale", 1, 0},
        {11, "w_nova_distortion", 1, 1},
        {12, "w_ak47_distortion", 1, 1},
        {13, "w_awp_icescale", 1, 1},
        {21, "w_ak47_thespiritofvandalism", 2, 1},
        {22, "w_glock18_chocolote", 2, 1},
        {40, "w_awp_deusvult", 2, 4},
        {80, "w_butterfly_technomage", 4, 4},
        {95, "w_karambit_snowball", 6, 2},
        {154, "w_flip_rainbow", 10, 4},
        {222, "w_karambit_goldrush", 14, 4},
        {228, "w_scarssr_bloodtech", 15, 1},
        {229, "w_nomad_maximum", 15, 2},
        {230, "", 0, 0},
        {0, "", 0, 0},
        {-1, "", 0, 0},
        {255, "", 0, 0},
        {256, "", 0, 0},
    };
    // The last rows probe the edges of the table: 230 is one past the highest loaded id, 255 is
    // still empty, and 0, -1 and 256 must give null rather than read out of bounds.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto s = WSkin::Get(c.id);
        if (!*c.texture) {
            EXPECT_FALSE(s);
            continue;
        }
        // Leaves the test on a null row, since the checks below dereference it.
        ASSERT_TRUE(s);
        EXPECT_EQ(s->id, c.id);
        EXPECT_EQ(s->texturename, c.texture);
        EXPECT_EQ(s->caseid, c.caseid);
        EXPECT_EQ(s->rarity, c.rarity);
        ASSERT_TRUE(s->it);
    }
    // The codename is the third part of the texture name: w_ak47_confrontation splits into w, ak47
    // and confrontation, and the middle part selects item 1.
    EXPECT_EQ(WSkin::Get(1)->codename, "confrontation");
    EXPECT_EQ(WSkin::Get(1)->it->id, 1);
    EXPECT_EQ(WSkin::Get(229)->it->id, 94);
    // The count is the highest filled id plus one, 229 + 1, not the number of rows present; id 2
    // is empty and still lies inside it.
    EXPECT_EQ(WSkin::count, 230);
    EXPECT_TRUE(Logged("WSkin.Error load skin w_deagle_confrontation weapon not found deagle"));
}

TEST_F(SkinTable, MalformedRowsAndIdsOutsideTheTableAddNothing) {
    // The first five names break the three-part form: too few parts, a wrong prefix, too many
    // parts, an empty weapon and an empty skin name. The last three are well formed and name a
    // weapon in the catalogue, so only their ids can be the reason for refusal.
    for (auto [id, name] : std::initializer_list<std::pair<int, const char*>>{{5, "w_ak47"},
                                                                              {6, "x_ak47_a"},
                                                                              {7, "w_ak47_a_b"},
                                                                              {8, "w__a"},
                                                                              {9, "w_ak47_"},
                                                                              {0, "w_ak47_zero"},
                                                                              {256, "w_ak47_far"},
                                                                              {-3, "w_ak47_below"}}) {
        SCOPED_TRACE(name);
        WSkin::LoadSkin(id, name, 1, 0);
        EXPECT_FALSE(WSkin::Get(id));
    }
    // A valid row shows that the refusals above come from the input and not from the setup. The
    // count of 201 also shows that the refused id 256 did not raise it.
    WSkin::LoadSkin(200, "w_nova_ok", 3, 2);
    ASSERT_TRUE(WSkin::Get(200));
    EXPECT_EQ(WSkin::Get(200)->codename, "ok");
    EXPECT_EQ(WSkin::count, 201);
}

TEST_F(SkinTable, SkinsGoOnTheRenderersOwnMaterials) {
    WSkin::Load();
    // The name is well formed and its weapon exists, so the row is accepted; only the texture
    // lookup fails, which leads to the grey case below.
    WSkin::LoadSkin(250, "w_ak47_nopicture", 1, 0);
    struct Case {
        const char* what;
        bool menu;
        int itemid, skinid, scopeid;
        bool withParts;
        const char* texture;  // empty: none returned and the renderers keep theirs
    } cases[] = {
        {"no skin", false, 1, 0, 0, true, ""},
        {"no skin in the menu: the stock texture", true, 1, 0, 0, true, "w_ak47"},
        {"the full stock texture", true, 69, -1, 0, true, "w_ak12_full"},
        {"a skin", false, 1, 1, 0, true, "w_ak47_confrontation"},
        {"a skin in the menu", true, 1, 1, 0, true, "w_ak47_confrontation"},
        {"the scoped sniper rifle", false, 34, 13, 1, true, "w_awp_icescale_alt"},
        {"the sniper rifle without scope", false, 34, 13, 0, true, "w_awp_icescale"},
        {"only item 34 has the second look", false, 35, 13, 1, true, "w_awp_icescale"},
        {"no stock or magazine", false, 2, 22, 0, false, "w_glock18_chocolote"},
        {"a skin without picture is grey", false, 1, 250, 0, true, "gray"},
        {"an empty id", false, 1, 2, 0, true, ""},
        {"an empty id in the menu", true, 1, 2, 0, true, ""},
        {"an id past the table", false, 1, 300, 0, true, ""},
        {"an id past the table in the menu", true, 1, 300, 0, true, ""},
    };
    // Skin 0 and an empty skin id differ in the menu: 0 gives item 1 its stock texture, while ids
    // 2 and 300 change nothing. Skin 13 belongs to the AWP yet also goes on item 35, so the skin's
    // weapon is not matched against the item; only the _alt look depends on item 34 together with
    // a scope.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh renderers for each case, so a texture set by an earlier case cannot pass for the
        // result of this one.
        engine::MeshRenderer* mr = Renderer("weapon");
        engine::MeshRenderer* stock = c.withParts ? Renderer("stock") : nullptr;
        engine::MeshRenderer* mag = c.withParts ? Renderer("magazine") : nullptr;
        auto tex = c.menu ? WSkin::ApplySkinMenu(c.itemid, c.skinid, c.scopeid, mr, stock, mag)
                          : WSkin::ApplySkin(c.itemid, c.skinid, c.scopeid, mr, stock, mag);
        const std::string want = *c.texture ? c.texture : "marker";
        // A null result is mapped to the marker name, so one expected value covers both the
        // returned texture and what the renderers show.
        EXPECT_EQ(tex ? tex->name : "marker", want);
        for (engine::MeshRenderer* r : {mr, stock, mag})
            if (r) {
                EXPECT_EQ(MainTex(r), want) << r->gameObject()->name;
            }
        // Compares the texture object itself, not its name. A skin written into the shared
        // material would show on every renderer using it.
        EXPECT_EQ(shared->mainTexture(), marker) << "the shared material is left alone";
    }
}

TEST_F(SkinTable, StockTextures) {
    struct Case {
        int itemid;
        const char* texture;
    } cases[] = {{69, "w_ak12_full"}, {70, "w_ak47"}, {1, "w_ak47"},
                 {71, "gray"},        {200, "gray"},  {-1, "gray"}};
    // Item 69 gets its texture name plus _full. Items 70 and 1 fall back to the plain w_ak47, and
    // grey covers a name without a picture (71), an id without an item (200) and a negative id.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemid);
        auto tex = WSkin::GetTextureStock(c.itemid);
        ASSERT_TRUE(tex);
        EXPECT_EQ(tex->name, c.texture);
    }
    // Checks for the very same object as TEX::tGray, which the name comparison above cannot tell
    // from another texture called gray.
    EXPECT_EQ(WSkin::GetTextureStock(71), TEX::tGray);
}

}  // namespace
