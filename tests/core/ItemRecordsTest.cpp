// Item, server and touch-control records: a case's contents, server rows, the saved layout of a
// control, the press and release handlers, and weapon-skin textures that load on first use.
#include <gtest/gtest.h>

#include <fstream>

#include "core/BaseItemInfo.h"
#include "core/ButtonData.h"
#include "core/CCase.h"
#include "core/InvItem.h"
#include "core/ServerData.h"
#include "core/TEX.h"
#include "core/WeaponSkin.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

using namespace GameClass;
namespace fs = std::filesystem;

namespace {

// Exercises plain record classes directly and a texture-loading one against files on disk. The
// records are built with literal arguments, changed or queried, and compared field by field; Skin
// makes the minimal weapon skins, differing in id and case, that CCase filters into its item list.
// WeaponSkinTest points the shared resource root at a temporary folder and writes pictures into it
// midway, so a test can watch a load fail and then succeed. The root and the texture cache are
// shared beyond one test, so the fixture restores the one and empties the other afterwards.
std::shared_ptr<WeaponSkin> Skin(int id, int caseid) {
    return std::make_shared<WeaponSkin>(id, nullptr, "SKIN_" + std::to_string(id), "tex", caseid, 1);
}

TEST(CCaseTest, CollectItemsTakesTheCaseSkinsInTableOrder) {
    CCase box(3, "CASE_SIMPLE", "case_simple");
    EXPECT_FALSE(box.itemlist) << "no list before collecting";
    EXPECT_EQ(box.GetItem(10), nullptr);

    box.CollectItems({});
    EXPECT_FALSE(box.itemlist) << "an empty table changes nothing";

    // Skins 10 and 12 carry this case's id 3, 11 carries 4, and the null entry has to be skipped
    // without ending the walk.
    box.CollectItems({Skin(10, 3), nullptr, Skin(11, 4), Skin(12, 3)});
    ASSERT_TRUE(box.itemlist);
    ASSERT_EQ(box.itemlist->size(), 2u);
    const int ids[] = {10, 12};
    for (size_t i = 0; i < 2; ++i) {
        const InvItem& it = *(*box.itemlist)[i];
        EXPECT_EQ(it.type, 2);
        EXPECT_EQ(it.id, ids[i]);
        EXPECT_EQ(it.uid, 777);
        EXPECT_EQ(it.menu, -1);
        EXPECT_EQ(it.sign, "_");
        EXPECT_EQ(it.cat, 1);
        EXPECT_FALSE(it.gamesend);
    }
    // The same shared item comes back, not a copy.
    EXPECT_EQ(box.GetItem(12), (*box.itemlist)[1]);
    EXPECT_EQ(box.GetItem(11), nullptr) << "a skin of another case";

    CCase other(9, "CASE_OTHER", "case_other");
    other.CollectItems({Skin(10, 3)});
    ASSERT_TRUE(other.itemlist);
    EXPECT_TRUE(other.itemlist->empty()) << "no matching skin: an empty list, not none";
}

TEST(InvItemTest, DuplicateNeedsTypeIdAndUid) {
    InvItem item(0, 5, 900, 0, "sig", 0);
    EXPECT_TRUE(item.isDublicate(0, 5, 900));
    EXPECT_FALSE(item.isDublicate(1, 5, 900));
    EXPECT_FALSE(item.isDublicate(0, 6, 900));
    EXPECT_FALSE(item.isDublicate(0, 5, 777));
}

TEST(ServerDataTest, IndexAndPlayerText) {
    ServerData official("10.0.0.1", 30005, 2, 1, 7, 10);
    EXPECT_EQ(official.idx, 5);
    EXPECT_EQ(official.formatplayers, "7 / 10");
    EXPECT_EQ(official.hostname, "OFFICIAL");
    EXPECT_EQ(official.mapname, "MAP");
    EXPECT_EQ(official.visible, 1);

    // The index follows the port: 30005 gave 5 and 29990 gives -10, both the port less 30000, so
    // it may be negative.
    ServerData hosted("10.0.0.2", 29990, 1, 0, 0, 8, 3, 1, 1, "bob", "dust", 0, 1, 4242, 1);
    EXPECT_EQ(hosted.idx, -10);
    EXPECT_EQ(hosted.formatplayers, "0 / 8");
    EXPECT_EQ(hosted.ownergid, 4242);
    EXPECT_EQ(hosted.full, 0) << "the last argument is not stored";
}

TEST(ButtonDataTest, RestoreKeepsStyleAndAnchor) {
    ButtonData b(4, "shoot", 10, 20, 100, 80, 90, 70, 1, 50, 2);
    EXPECT_EQ(b.fid, -1);
    EXPECT_EQ(b.dw, 100);
    EXPECT_EQ(b.dh, 80);
    // Zeroing the live values first means that anything Restore brings back must come from the
    // saved copies; style and anchor get new values to show they are left alone.
    b.x = b.y = b.w = b.h = b.size = b.alpha = b.back = 0;
    b.style = 3;
    b.anchor = 5;
    b.Restore();
    const int restored[] = {b.x, b.y, b.w, b.h, b.size, b.alpha, b.back};
    const int saved[] = {10, 20, 100, 80, 90, 70, 50};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(restored[i], saved[i]) << i;
    EXPECT_EQ(b.style, 3);
    EXPECT_EQ(b.anchor, 5);
}

TEST(ButtonEventTest, HandlersRunInOrderAndCanBeRemoved) {
    ButtonEvent e;
    e.ActionOnPress();  // only the empty handler
    std::string calls;
    int a = e.AddOnPress([&] { calls += "a"; });
    e.AddOnPress([&] { calls += "b"; });
    e.AddOnRelease([&] { calls += "r"; });
    e.ActionOnPress();
    e.ActionOnRelease();
    EXPECT_EQ(calls, "abr");
    // The number returned by AddOnPress picks out the handler. With a removed, the next press
    // appends b alone, turning abr into abrb.
    e.RemoveOnPress(a);
    e.ActionOnPress();
    EXPECT_EQ(calls, "abrb");
}

class WeaponSkinTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The old root is read before it is replaced; clearing the cache then keeps textures
        // loaded from it out of these tests.
        m_oldRoot = Resources::Root();
        Resources::SetRoot(m_dir.path());
        engine::Texture2D::ClearCache();
        TEX::Init();
    }
    void TearDown() override {
        Resources::SetRoot(m_oldRoot);
        engine::Texture2D::ClearCache();
        EngineFixture::TearDown();
    }
    void WritePng(const std::string& name) {
        fs::create_directories(m_dir.path() / "weapons/skins");
        auto t = engine::Texture2D::Create(2, 2);
        // A real encoded 2 x 2 picture, whose width tells it apart from the 8-wide grey one.
        std::vector<uint8_t> png = t->EncodeToPNG();
        std::ofstream(m_dir.path() / "weapons/skins" / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    testsupport::TempDir m_dir;
    fs::path m_oldRoot;
};

TEST_F(WeaponSkinTest, MissingTextureIsGreyAndTheLoadIsTriedAgain) {
    ASSERT_TRUE(TEX::tGray);
    EXPECT_EQ(TEX::tGray->width(), 8);
    EXPECT_EQ(TEX::tGray->name, "gray");
    const auto grey = TEX::tGray->GetPixel(3, 3);
    EXPECT_FLOAT_EQ(grey.a, 1.0f);
    // 0.3 * 255 is 76.5, which an 8-bit channel cannot hold, so one step of 1/255 is allowed.
    EXPECT_NEAR(grey.r, 0.3f, 1.0f / 255);
    EXPECT_NEAR(grey.g, 0.3f, 1.0f / 255);
    EXPECT_NEAR(grey.b, 0.3f, 1.0f / 255);

    WeaponSkin skin(7, nullptr, "SKIN_NEON", "ak_neon", 1, 3);
    EXPECT_EQ(skin.localname, "SKIN_NEON") << "no text: the key itself";
    EXPECT_EQ(skin.GetTexture(), TEX::tGray);
    EXPECT_EQ(skin.GetAltTexture(), TEX::tGray);

    // The file appears after the first request has failed, so a remembered failure would keep
    // returning grey.
    WritePng("ak_neon");
    auto tex = skin.GetTexture();
    ASSERT_TRUE(tex);
    EXPECT_NE(tex, TEX::tGray) << "a failed load is tried again";
    EXPECT_EQ(tex->width(), 2);
    EXPECT_EQ(skin.GetAltTexture(), TEX::tGray) << "the alternative has its own file";
    WritePng("ak_neon_alt");
    EXPECT_NE(skin.GetAltTexture(), TEX::tGray);
    EXPECT_EQ(skin.GetTexture(), tex) << "kept after the first load";
}

}  // namespace
