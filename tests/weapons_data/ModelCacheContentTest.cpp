// The committed model caches: a start with them builds every weapon and attachment model of the
// catalogue without scanning a single mask, and the models are the ones generated from the pictures
// (the same bones, the same triangles, positions within the mesh record's 16-bit steps).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/Main.h"
#include "engine/render/MeshFilter.h"
#include "tests/support/EngineFixture.h"
#include "weapons_data/VWGen.h"

namespace {

// What a start made of one model part: its mesh and the bone positions below it.
struct Part {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Color> colors;
    std::map<std::string, Vector3> bones;
};

void Collect(Transform* t, const std::string& path, std::map<std::string, Part>& out) {
    Part& part = out[path];
    if (auto* mf = t->gameObject()->GetComponent<engine::MeshFilter>(); mf && mf->sharedMesh) {
        part.vertices = mf->sharedMesh->vertices();
        part.colors = mf->sharedMesh->colors();
        for (int s = 0; s < mf->sharedMesh->subMeshCount(); ++s)
            for (int i : mf->sharedMesh->GetTriangles(s)) part.triangles.push_back(i);
    }
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* c = t->GetChild(i);
        const std::string& name = c->gameObject()->name;
        if (name.rfind("bone_", 0) == 0) part.bones[name] = c->localPosition();
        Collect(c, path + "/" + name, out);
    }
}

// Every model part of the loaded catalogue, by item id and path.
std::map<std::string, Part> Models() {
    std::map<std::string, Part> out;
    for (const auto& it : Items::iteminfo)
        if (it && it->pgo) Collect(it->pgo->transform(), std::to_string(it->id), out);
    return out;
}

class ModelCacheContent : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        StartEngine();
    }
    void TearDown() override {
        Items::Clear();
        EngineFixture::TearDown();
    }
};

TEST_F(ModelCacheContent, AStartWithTheCachesScansNoMaskAndBuildsTheGeneratedModels) {
    ASSERT_TRUE(Main::UseBonesCacheLoad && Main::UseMeshCacheLoad) << "the start's settings";
    Items::Load();
    EXPECT_EQ(VWGen::bonescans, 0) << "every model's markers come from the bones cache";
    const auto cached = Models();
    ASSERT_GT(cached.size(), 100u);

    Items::Clear();
    Main::UseBonesCacheLoad = false;
    Main::UseMeshCacheLoad = false;
    Items::Load();
    EXPECT_GT(VWGen::bonescans, 100) << "generated from the pictures";
    const auto generated = Models();

    ASSERT_EQ(cached.size(), generated.size());
    int meshes = 0;
    for (const auto& [path, want] : generated) {
        SCOPED_TRACE(path);
        auto found = cached.find(path);
        ASSERT_NE(found, cached.end());
        const Part& got = found->second;
        EXPECT_EQ(got.bones, want.bones);
        EXPECT_EQ(got.triangles, want.triangles);
        EXPECT_EQ(got.colors, want.colors);
        ASSERT_EQ(got.vertices.size(), want.vertices.size());
        if (!want.vertices.empty()) ++meshes;
        for (size_t i = 0; i < want.vertices.size(); ++i)
            ASSERT_LT((got.vertices[i] - want.vertices[i]).magnitude(), 0.01f) << "vertex " << i;
    }
    EXPECT_GT(meshes, 100);
}

}  // namespace
