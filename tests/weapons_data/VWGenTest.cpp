// The weapon model generator: marker colours and the last-marker rule, the model object and its
// bones, builds without texture or mask (which must not leave the previous model's bones
// reported), the thin and thick layers and the box-line fallback, the bones and mesh caches, and
// the shipped textures and masks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/EngineSettings.h"
#include "core/Main.h"
#include "engine/io/Application.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"
#include "weapons_data/MeshSerializer.h"
#include "weapons_data/VWGen.h"
#include "world/_MeshBuilder.h"

namespace {

using engine::Texture2D;
using TexPtr = std::shared_ptr<Texture2D>;

// Draws small textures and masks from rows of text, passes them to VWGen and checks the object,
// mesh, bones and cache bytes that come out. A mask supplies both the thick texels and the marker
// points; FindBones or a bones cache entry fills the static point_ values, and Build turns them
// into child objects placed relative to the trigger. These points, the bones, the loaded cache and
// the switches in Main and EngineSettings are static, so the order of calls within a test matters.
// Cache tests work in a temporary resources folder, which has to be in place before anything is
// loaded or saved.
const Color kSteel{0.3f, 0.3f, 0.35f, 1};

// Rows top first; '#' is a filled texel.
TexPtr TextureOf(const std::vector<std::string>& rows) {
    // The width comes from the first row, so there must be at least one row and all rows must be
    // equally long.
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    auto t = Texture2D::Create(w, h);
    // Texture rows count from the bottom, so row r of the drawing lands at y = h - 1 - r: of four
    // rows, row 0 goes to y 3 and row 3 to y 0.
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
            if (rows[static_cast<size_t>(r)][static_cast<size_t>(x)] == '#')
                t->SetPixel(x, h - 1 - r, kSteel);
    return t;
}

// Rows top first: 'R' thick, 't' trigger ('T' on a thick texel), 'm' magazine, 'k' stock,
// 'u' muzzle, 's' scope, 'f' foregrip; anything else is transparent.
TexPtr MaskOf(const std::vector<std::string>& rows) {
    // Red carries the thickness, green and blue the marker, so one texel can hold both: 'T' is the
    // trigger's green 0.2 with red 1 added.
    const std::map<char, Color> colours = {
        {'R', {1, 0, 0, 1}},    {'t', {0, 0.2f, 0, 1}}, {'T', {1, 0.2f, 0, 1}}, {'m', {0, 1, 0, 1}},
        {'k', {0, 0, 0.6f, 1}}, {'u', {0, 0.6f, 0, 1}}, {'s', {0, 0, 1, 1}},    {'f', {0, 0, 0.2f, 1}}};
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    auto t = Texture2D::Create(w, h);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
            if (auto it = colours.find(rows[static_cast<size_t>(r)][static_cast<size_t>(x)]);
                it != colours.end())
                t->SetPixel(x, h - 1 - r, it->second);
    return t;
}

// A 6 x 4 gun: the body is thick, the barrel thin, with every marker.
const std::vector<std::string> kGunTex = {"......", "######", "###...", "#.#..."};
// The bottom row is y 0, which puts the trigger at (2, 0), the magazine at (3, 0) and the foregrip
// at (5, 0). The stock is at (3, 1), the scope at (2, 3) and the muzzle at (5, 3). The bone
// positions expected further down follow from these.
const std::vector<std::string> kGunMask = {"..s..u", "RRRR..", "RRRk..", "R.tm.f"};

// Counts the quads whose normal points along one entry of _BlockBuilder::directions. It relies on
// four vertices in a row forming a flat quad, so the first normal speaks for all four.
int QuadsFacing(const engine::Mesh& m, int face) {
    int n = 0;
    for (size_t q = 0; q * 4 < m.normals().size(); ++q) {
        // Normals are recomputed from the triangles after generation; a flat quad keeps its direction.
        if (Vector3::Distance(m.normals()[q * 4], _BlockBuilder::directions[static_cast<size_t>(face)]) <
            0.01f)
            ++n;
    }
    return n;
}

// Starts from the first vertex with no size, so the mesh must not be empty. Starting at the origin
// would stretch the box: a model from x 1 to 3 would read as 0 to 3.
engine::Bounds BoundsOf(const engine::Mesh& m) {
    engine::Bounds b(m.vertices()[0], Vector3(0, 0, 0));
    for (const Vector3& v : m.vertices()) b.Encapsulate(v);
    return b;
}

class VWGenTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The root is saved after the base set-up, so TearDown returns to the one the base class
        // left in place.
        m_root = Resources::Root();
    }
    void TearDown() override {
        // The root goes back while m_own is still alive, so it does not point into a temporary
        // folder that is already gone.
        Resources::SetRoot(m_root);
        EngineFixture::TearDown();
    }
    // The id and name also form the cache keys: the defaults give b3_gun for the bones, which the
    // cache round trip relies on.
    GameObject* BuildGun(int id = 3, const std::string& name = "gun") {
        return VWGen::Build(id, name, TextureOf(kGunTex), MaskOf(kGunMask), false);
    }
    // A resources folder of our own (with the model material) for cache files.
    std::filesystem::path OwnResources() {
        m_own = std::make_unique<testsupport::TempDir>();
        const auto dir = m_own->path();
        std::filesystem::create_directories(dir / "materials");
        // The material is taken from the saved root, and the copy is needed because a model built
        // after the switch loads it from the new folder.
        std::filesystem::copy_file(m_root / "materials" / "vertex_color.json",
                                   dir / "materials" / "vertex_color.json");
        Resources::SetRoot(dir);
        return dir;
    }
    static void Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be read by the next one.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path m_root;
    std::unique_ptr<testsupport::TempDir> m_own;
};

TEST(VWGenMarkers, ColourTable) {
    using M = VWGen::Marker;
    struct Case {
        float b, g;
        M marker;
    };
    // Blue is judged first: 1 is the scope, 0.2 up to below 0.4 the foregrip, 0.4 up to below 0.8
    // the stock. With any other blue in the table, green decides in the same steps between
    // magazine, trigger and muzzle. So blue 0.2 with green 1 is a foregrip, not a magazine, while
    // blue 0.8 with green 0.79 has just left the stock's range and is a muzzle.
    const Case cases[] = {
        {1, 0, M::Scope},         {1, 1, M::Scope},       {0.2f, 1, M::Foregrip},  {0.39f, 0, M::Foregrip},
        {0.4f, 0, M::Stock},      {0.79f, 1, M::Stock},   {0, 1, M::Magazine},     {0.9f, 1, M::Magazine},
        {0.9f, 0.2f, M::Trigger}, {0, 0.39f, M::Trigger}, {0, 0.4f, M::Muzzle},    {0.8f, 0.79f, M::Muzzle},
        {0, 0, M::None},          {0, 0.8f, M::None},     {0.95f, 0.99f, M::None},
    };
    // The table lists blue before green but Color takes red, green, blue, hence c.g before c.b.
    // Red stays at 0.5, as it has no part in choosing the marker.
    for (const Case& c : cases)
        EXPECT_EQ(VWGen::Classify(Color(0.5f, c.g, c.b, 1)), c.marker) << "b " << c.b << " g " << c.g;
}

TEST_F(VWGenTest, LastMarkerInScanOrderWins) {
    VWGen::tex = TextureOf({"....", "....", "...."});
    // Triggers at (0, 2) and (3, 2) in the top row, another lower down; magazine nowhere.
    VWGen::mask = MaskOf({"t..t", ".t..", "t..."});
    // The triggers are met at (0, 0), (1, 1), (0, 2) and (3, 2), and each one replaces the one
    // before.
    VWGen::FindBones();
    EXPECT_EQ(VWGen::point_trigger, Vector3(3, 2, 0)) << "highest row, then rightmost";
    EXPECT_EQ(VWGen::point_magazine, VWGen::point_reset);
    // A pixel of a marker colour with alpha 0 marks nothing.
    VWGen::mask = Texture2D::Create(4, 3);
    VWGen::mask->SetPixel(1, 1, Color(0, 0.2f, 0, 0));
    // The trigger still holds (3, 2, 0) from the first scan, so this also shows that a scan begins
    // by resetting the points.
    VWGen::FindBones();
    EXPECT_EQ(VWGen::point_trigger, VWGen::point_reset);
    VWGen::tex.reset();
    VWGen::mask.reset();
}

TEST_F(VWGenTest, BuildMakesTheModelObjectWithItsBones) {
    GameObject* go = BuildGun();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name, "weaponmodel_gun");
    Transform* tr = go->transform();
    EXPECT_EQ(tr->localScale(), Vector3(0.035f, 0.035f, 0.035f));
    EXPECT_EQ(tr->localPosition(), Vector3(1, -1, 1.8f));
    // The rotations are compared by the angle between them, which leaves room for rounding.
    EXPECT_LT(Quaternion::Angle(tr->localRotation(), Quaternion::Euler(0, 270, 0)), 0.01f);

    auto* renderer = go->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->shadowCastingMode, engine::ShadowCastingMode::Off);
    auto mat = renderer->sharedMaterial();
    ASSERT_TRUE(mat);
    EXPECT_NE(mat, engine::Material::Load("materials/vertex_color")) << "a copy of its own";
    EXPECT_EQ(mat->shader(), engine::Material::Load("materials/vertex_color")->shader());
    // The texture sits in the material, so a material shared between models would show the latest
    // model's texture on all of them.
    EXPECT_EQ(mat->mainTexture(), VWGen::tex);
    ASSERT_TRUE(go->GetComponent<engine::MeshFilter>()->sharedMesh);

    // Trigger at texel (2, 0); the other markers relative to it, the mounts on the slab's middle.
    struct Case {
        const char* name;
        GameObject* bone;
        Vector3 local;
    };
    // Each position is the marker's texel minus the trigger's: the muzzle at (5, 3) less (2, 0)
    // gives (3, 3). Muzzle, scope and foregrip also get z 0.5, the middle of the thin layer from z
    // 0 to 1; magazine and stock stay at z 0.
    const Case cases[] = {{"bone_magazine", VWGen::GetBoneMagazine(), {1, 0, 0}},
                          {"bone_stock", VWGen::GetBoneStock(), {1, 1, 0}},
                          {"bone_muzzle", VWGen::GetBoneMuzzle(), {3, 3, 0.5f}},
                          {"bone_scope", VWGen::GetBoneScope(), {0, 3, 0.5f}},
                          {"bone_foregrip", VWGen::GetBoneForegrip(), {3, 0, 0.5f}}};
    ASSERT_EQ(tr->childCount(), 5);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ASSERT_NE(c.bone, nullptr) << c.name;
        EXPECT_EQ(c.bone->name, c.name);
        EXPECT_EQ(c.bone->transform()->parent(), tr);
        EXPECT_EQ(tr->GetChild(static_cast<int>(i)), c.bone->transform()) << "made in this order";
        EXPECT_EQ(c.bone->transform()->localPosition(), c.local) << c.name;
        EXPECT_EQ(c.bone->transform()->localScale(), Vector3(1, 1, 1));
    }
}

TEST_F(VWGenTest, AbsentMarkersGiveNoBonesAndNoTriggerShiftsTheModel) {
    GameObject* go = VWGen::Build(1, "plain", TextureOf({"##"}), MaskOf({".."}), false);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->transform()->childCount(), 0);
    EXPECT_EQ(VWGen::GetBoneMagazine(), nullptr);
    EXPECT_EQ(VWGen::GetBoneScope(), nullptr);
    // The pivot stays at (-1, 0, 0): the model moves one texel to the right.
    auto b = BoundsOf(*go->GetComponent<engine::MeshFilter>()->sharedMesh);
    // Taking the pivot's x of -1 away from the texel edges 0 and 2 gives 1 and 3.
    EXPECT_FLOAT_EQ(b.min().x, 1);
    EXPECT_FLOAT_EQ(b.max().x, 3);
}

TEST_F(VWGenTest, BuildsWithoutTextureOrMaskReportNoBonesOfAnEarlierModel) {
    struct Case {
        const char* name;
        bool withTex;
        bool expectObject;
    };
    for (const Case& c : {Case{"without mask", true, true}, Case{"without texture", false, false}}) {
        SCOPED_TRACE(c.name);
        // Each round first builds a gun that has bones. Without it the null checks below would
        // hold even if Build forgot to clear them.
        ASSERT_NE(BuildGun(), nullptr);
        ASSERT_NE(VWGen::GetBoneMagazine(), nullptr);
        GameObject* go = VWGen::Build(4, "next", c.withTex ? TextureOf({"#"}) : nullptr, nullptr, false);
        // Without a texture there is no object at all; without a mask there is still one, but it
        // has neither mesh nor bones.
        EXPECT_EQ(go != nullptr, c.expectObject);
        if (go) {
            EXPECT_EQ(go->name, "weaponmodel_next");
            EXPECT_FALSE(go->GetComponent<engine::MeshFilter>()->sharedMesh) << "no mask, no mesh";
            EXPECT_EQ(go->transform()->childCount(), 0);
        }
        EXPECT_EQ(VWGen::GetBoneMagazine(), nullptr);
        EXPECT_EQ(VWGen::GetBoneStock(), nullptr);
        EXPECT_EQ(VWGen::GetBoneMuzzle(), nullptr);
        EXPECT_EQ(VWGen::GetBoneScope(), nullptr);
        EXPECT_EQ(VWGen::GetBoneForegrip(), nullptr);
    }
}

TEST_F(VWGenTest, LayersAndTheBoxLineFallback) {
    struct Case {
        const char* name;
        bool optimized;
        std::vector<std::string> tex, mask;
        int quads;
        float zLo, zHi;
    };
    const Case cases[] = {
        // Equal patterns: the thick layer alone, six quads from z -1 to 2.
        {"all thick", true, {"##"}, {"TR"}, 6, -1, 2},
        // A thin texel beside a thick one: both layers (the thin one covers both texels).
        {"thin and thick", true, {"##"}, {"T."}, 12, -1, 2},
        {"thin only", true, {"##"}, {"t."}, 6, 0, 1},
        // Box lines: one line per run and level, six faces each.
        {"box lines", false, {"##"}, {"T."}, 12, -1, 2},
        {"box lines, two runs", false, {"#.#"}, {"t.."}, 12, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in every round, since the static switch would otherwise keep the value of the case
        // before.
        EngineSettings::BuildOptimizedWeaponMesh = c.optimized;
        GameObject* go = VWGen::Build(2, "layers", TextureOf(c.tex), MaskOf(c.mask), false);
        ASSERT_NE(go, nullptr);
        const auto& mesh = *go->GetComponent<engine::MeshFilter>()->sharedMesh;
        // Quads do not share vertices, so 6 quads need 24 and 12 need 48.
        EXPECT_EQ(mesh.vertexCount(), 4 * c.quads);
        auto b = BoundsOf(mesh);
        EXPECT_FLOAT_EQ(b.min().z, c.zLo);
        EXPECT_FLOAT_EQ(b.max().z, c.zHi);
        // Each layer or box line has six faces, two of them front and back, so a third of the
        // quads must face along z: 2 of 6 or 4 of 12.
        EXPECT_EQ(QuadsFacing(mesh, 0) + QuadsFacing(mesh, 1), c.quads / 3) << "fronts and backs";
    }
}

TEST_F(VWGenTest, BonesCacheRoundTripReplacesTheMarkerScan) {
    const auto dir = OwnResources();
    EXPECT_FALSE(VWGen::LoadBonesCache()) << "no cache file";
    // AddBonesDataToCache below stores into this table without creating it first, so a failed load
    // must still leave an empty one.
    ASSERT_TRUE(VWGen::m_BonesCache) << "the table exists even so";

    // Markers of a model without a magazine, stored under its key.
    VWGen::point_scope = Vector3(1, 2, 0);
    VWGen::point_trigger = Vector3(2, 0, 0);
    VWGen::point_muzzle = Vector3(5, 3, 0);
    VWGen::point_magazine = VWGen::point_reset;
    VWGen::point_stock = Vector3(3, 1, 0);
    VWGen::point_foregrip = VWGen::point_reset;
    VWGen::AddBonesDataToCache("b3_gun");
    const auto bytes = VWGen::EncodeBonesCache();
    // The parts are the entry count (4), the key length (1), the key b3_gun (6), the data length
    // (4) and six points of three 4-byte floats (72), 87 bytes in all.
    ASSERT_EQ(bytes.size(), 4u + 1 + 6 + 4 + 72);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[4], 6) << "key length";
    EXPECT_EQ(std::string(bytes.begin() + 5, bytes.begin() + 11), "b3_gun");
    // The data length starts at 4 + 1 + 6 = 11, low byte first, and the data itself at 15.
    EXPECT_EQ(bytes[11], 72);
    float magX;
    // Three points of 12 bytes come before the magazine, hence the 36. The bytes are copied out
    // because offset 51 is not aligned for a float.
    std::memcpy(&magX, bytes.data() + 15 + 36, 4);
    EXPECT_EQ(magX, -1.0f) << "the absent magazine is stored as (-1, 0, 0)";

    Write(dir / "itemscache" / "wbonescache.bytes", bytes);
    // The table in memory is dropped so that the entry found next must come from the file.
    VWGen::CleanUpBonesCache();
    ASSERT_TRUE(VWGen::LoadBonesCache());
    ASSERT_EQ(VWGen::m_BonesCache->size(), 1u);

    // The gun's mask has a magazine marker, but the cache entry wins: no magazine bone.
    GameObject* go = BuildGun();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(VWGen::GetBoneMagazine(), nullptr);
    ASSERT_NE(VWGen::GetBoneMuzzle(), nullptr);
    EXPECT_EQ(VWGen::GetBoneMuzzle()->transform()->localPosition(), Vector3(3, 3, 0.5f));
    EXPECT_EQ(VWGen::GetBoneStock()->transform()->localPosition(), Vector3(1, 1, 0));

    // Another key, or the cache switched off, scans the mask.
    BuildGun(4);
    // Id 4 asks for the key b4_gun, which the table does not hold, so the mask's magazine marker
    // counts again.
    EXPECT_NE(VWGen::GetBoneMagazine(), nullptr);
    // With the switch off, even id 3, whose entry is still in the table, gets its bones from the
    // mask.
    Main::UseBonesCacheLoad = false;
    BuildGun(3);
    EXPECT_NE(VWGen::GetBoneMagazine(), nullptr);
}

TEST_F(VWGenTest, TheSavedBonesCacheIsReadBackAndReplacedOnlyWhenTheWriteCompletes) {
    const auto dir = OwnResources();
    VWGen::m_BonesCache.emplace();
    VWGen::point_muzzle = Vector3(5, 3, 0);
    VWGen::AddBonesDataToCache("b1_a");
    ASSERT_TRUE(VWGen::SaveBonesCache());
    // Saving writes the .txt name, while other tests put a .bytes file in the same folder;
    // LoadBonesCache finds either.
    const auto file = dir / "itemscache" / "wbonescache.txt";
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> first(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(first, VWGen::EncodeBonesCache());
    // The reader finds what the writer wrote.
    VWGen::CleanUpBonesCache();
    // Cleared so that the (5, 3, 0) checked below can only come from the cache entry.
    VWGen::point_muzzle = VWGen::point_reset;
    ASSERT_TRUE(VWGen::LoadBonesCache());
    ASSERT_TRUE(VWGen::TryGetBonesDataFromCache("b1_a"));
    EXPECT_EQ(VWGen::point_muzzle, Vector3(5, 3, 0));

    // A second entry makes the new contents differ from the first save, so unchanged bytes prove
    // that the old file was kept.
    VWGen::AddBonesDataToCache("b2_b");
    auto tmp = file;
    tmp += ".tmp";
    // A folder under the temporary file's name keeps that file from being opened, which makes the
    // save fail before the real file is replaced.
    std::filesystem::create_directory(tmp);
    EXPECT_FALSE(VWGen::SaveBonesCache());
    std::ifstream again(file, std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(again), {}), first);
    EXPECT_TRUE(Logged("itemscache/wbonescache: cannot write"));
    std::filesystem::remove(tmp);
    ASSERT_TRUE(VWGen::SaveBonesCache());
    EXPECT_FALSE(std::filesystem::exists(tmp));
}

TEST_F(VWGenTest, DamagedBonesCacheKeepsTheEntriesBeforeTheDamage) {
    const auto dir = OwnResources();
    VWGen::m_BonesCache.emplace();
    VWGen::AddBonesDataToCache("b1_a");
    VWGen::AddBonesDataToCache("b2_b");
    auto bytes = VWGen::EncodeBonesCache();
    // With a 4-letter key an entry takes 1 + 4 + 4 + 72 = 81 bytes, so the file has 4 + 162 = 166.
    // Cut to 156, it leaves the second entry 62 of its 72 data bytes, while the first is whole.
    bytes.resize(bytes.size() - 10);
    Write(dir / "itemscache" / "wbonescache.bytes", bytes);
    ASSERT_TRUE(VWGen::LoadBonesCache());
    EXPECT_EQ(VWGen::m_BonesCache->size(), 1u);
    EXPECT_TRUE(VWGen::TryGetBonesDataFromCache("b1_a"));
    EXPECT_FALSE(VWGen::TryGetBonesDataFromCache("b2_b"));
    EXPECT_TRUE(Logged("bones cache ends early"));

    // A count no cache can hold reads nothing.
    Write(dir / "itemscache" / "wbonescache.bytes", {0xFF, 0xFF, 0xFF, 0x7F});
    // The four bytes, low one first, give a count of 2147483647. The load still reports true, and
    // the entry read before must be gone from the table.
    ASSERT_TRUE(VWGen::LoadBonesCache());
    EXPECT_TRUE(VWGen::m_BonesCache->empty());
}

TEST_F(VWGenTest, MeshCacheRecordIsUsedAsItIsAndADamagedOneIsRaised) {
    const auto dir = OwnResources();
    // Three vertices are fewer than the generated gun has, so the count alone tells which source
    // was used. The file name m7_cached is made from the id and name given to Build.
    auto cached = engine::Mesh::Create();
    cached->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    cached->SetTriangles({0, 1, 2});
    Write(dir / "meshcache" / "m7_cached.bytes", MeshSerializer::WriteMesh(cached.get(), false));
    GameObject* go = VWGen::Build(7, "cached", TextureOf(kGunTex), MaskOf(kGunMask), false);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<engine::MeshFilter>()->sharedMesh->vertexCount(), 3);
    EXPECT_NE(VWGen::GetBoneMagazine(), nullptr) << "bones still come from the mask";

    Main::UseMeshCacheLoad = false;
    go = VWGen::Build(7, "cached", TextureOf(kGunTex), MaskOf(kGunMask), false);
    EXPECT_GT(go->GetComponent<engine::MeshFilter>()->sharedMesh->vertexCount(), 3) << "generated";
    // Has to be on again before the next build, or the damaged record would not be read at all.
    Main::UseMeshCacheLoad = true;

    Write(dir / "meshcache" / "m8_broken.bytes", {0xFF, 0xFF, 0, 0, 0, 0, 1});
    // The error is caught by hand because its text is checked too, not just its type.
    try {
        VWGen::Build(8, "broken", TextureOf(kGunTex), MaskOf(kGunMask), false);
        ADD_FAILURE() << "no error raised";
    } catch (const MeshSerializer::Error& e) {
        EXPECT_STREQ(e.what(), "Invalid vertex count in the mesh data!");
    }
    EXPECT_EQ(GameObject::Find("weaponmodel_broken"), nullptr) << "no half-made model is left behind";
    // The earlier builds in this test did have a magazine bone, so null here shows that the failed
    // build cleared it.
    EXPECT_EQ(VWGen::GetBoneMagazine(), nullptr);
}

// The shipped side views: each builds, with exactly the mount points its drawing marks.
TEST_F(VWGenTest, ShippedTexturesBuildWithTheirMountPoints) {
    struct Case {
        const char* texture;
        bool magazine, stock, muzzle, scope, foregrip;
        bool thickOnly;
    };
    const Case cases[] = {
        {"res/w_glock18", true, false, true, false, false, false},
        {"res/w_ak47", true, true, true, true, true, false},
        {"res/w_nova", false, true, true, false, true, false},
        {"res/w_awp", true, true, true, true, false, false},
        {"res/w_knifect", false, false, false, false, false, false},
        {"res/w_hegrenade", false, false, false, false, false, true},
        {"res/magazine_rifle", false, false, false, false, false, false},
        {"res/stock_rifle", false, false, false, false, false, false},
        {"res/attach/muzzle_silencer", false, false, false, false, false, true},
        {"res/attach/foregrip_vertical", false, false, false, false, false, false},
    };
    // With the mesh cache off, each model is generated from its images, whatever records the
    // resources folder holds.
    Main::UseMeshCacheLoad = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texture);
        auto tex = Texture2D::Load(c.texture);
        auto mask = Texture2D::Load(std::string(c.texture) + "_mask");
        ASSERT_TRUE(tex);
        ASSERT_TRUE(mask);
        EXPECT_EQ(tex->width(), mask->width());
        EXPECT_EQ(tex->height(), mask->height());
        VWGen::tex = tex;
        VWGen::mask = mask;
        VWGen::FindBones();
        // An unmarked trigger would stay at x -1, so zero or more means the scan found one.
        EXPECT_GE(VWGen::point_trigger.x, 0) << "every model has its origin marked";
        ASSERT_NE(VWGen::Build(9, "shipped", tex, mask, false), nullptr);
        EXPECT_EQ(VWGen::GetBoneMagazine() != nullptr, c.magazine);
        EXPECT_EQ(VWGen::GetBoneStock() != nullptr, c.stock);
        EXPECT_EQ(VWGen::GetBoneMuzzle() != nullptr, c.muzzle);
        EXPECT_EQ(VWGen::GetBoneScope() != nullptr, c.scope);
        EXPECT_EQ(VWGen::GetBoneForegrip() != nullptr, c.foregrip);
        // True means the thick pattern equals the whole shape, in which case the thick layer alone
        // is enough.
        EXPECT_EQ(VWGen::TexToWeaponPatternAndCompare(tex->width(), tex->height(), *tex, *mask), c.thickOnly);
    }
    // The sniper rifle's second look has no mask of its own and uses the weapon's.
    auto alt = Texture2D::Load("res/w_awps");
    ASSERT_TRUE(alt);
    EXPECT_EQ(alt->width(), Texture2D::Load("res/w_awp_mask")->width());
    EXPECT_FALSE(Texture2D::Load("res/w_awps_mask"));
}

}  // namespace
