// The kill counter on a weapon mesh: digits land right-aligned on their quads, out-of-range values
// leave it alone, the shared mesh is never touched and a mesh too short for the quads is skipped.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/render/MeshFilter.h"
#include "tests/support/EngineFixture.h"
#include "weapons_data/VisualCounterOnMesh.h"

namespace {

class VisualCounterOnMeshTest : public testsupport::EngineFixture {
protected:
    VisualCounterOnMesh* MakeCounter(int vertices) {
        shared = engine::Mesh::Create();
        shared->SetVertices(std::vector<Vector3>(static_cast<size_t>(vertices)));
        shared->SetUV(std::vector<Vector2>(static_cast<size_t>(vertices), Vector2{0.5f, 0.5f}));
        auto* go = GameObject::Create("counter");
        auto* filter = go->AddComponent<engine::MeshFilter>();
        filter->SetMesh(shared);
        auto* c = go->AddComponent<VisualCounterOnMesh>();
        c->Bind(filter);
        return c;
    }
    // The digits shown, read back from the bottom-left corner of each quad.
    static std::string Shown(const VisualCounterOnMesh& c) {
        std::string s;
        for (const auto& q : VisualCounterOnMesh::_quadConfigs) {
            const Vector2 lb = c._mesh->uv()[static_cast<size_t>(q.Vertices[0])];
            char digit = '?';
            for (int d = 0; d < 10; ++d) {
                const auto& p = VisualCounterOnMesh::_uvPresets[static_cast<size_t>(d)];
                if (lb == p.LeftBottom) digit = static_cast<char>('0' + d);
            }
            s.push_back(digit);
        }
        return s;
    }
    std::shared_ptr<engine::Mesh> shared;
};

TEST_F(VisualCounterOnMeshTest, ShowsValuesRightAlignedWithLeadingZeros) {
    auto* c = MakeCounter(72);
    EXPECT_NE(c->_mesh, shared);
    struct Case {
        int value;
        std::string shown;
    };
    for (const Case& k : {Case{0, "000000"}, Case{999999, "999999"}, Case{1000000, "999999"},
                          Case{-1, "999999"}, Case{120, "000120"}, Case{7, "000007"}}) {
        c->SetNum(k.value);
        EXPECT_EQ(Shown(*c), k.shown) << k.value;
    }
    // Each quad gets the digit's whole rectangle in corner order.
    const auto& q = VisualCounterOnMesh::_quadConfigs[3];
    const auto& p = VisualCounterOnMesh::_uvPresets[0];  // quad 3 of 000007
    const auto& uv = c->_mesh->uv();
    EXPECT_EQ(uv[static_cast<size_t>(q.Vertices[1])], (Vector2{p.LeftBottom.x, p.RightTop.y}));
    EXPECT_EQ(uv[static_cast<size_t>(q.Vertices[2])], p.RightTop);
    EXPECT_EQ(uv[static_cast<size_t>(q.Vertices[3])], (Vector2{p.RightTop.x, p.LeftBottom.y}));
    // The shared model keeps its coordinates.
    for (const auto& v : shared->uv()) EXPECT_EQ(v, (Vector2{0.5f, 0.5f}));
}

TEST_F(VisualCounterOnMeshTest, ShortMeshIsSkippedWithOneLogLine) {
    Log::SetActive(true);
    auto* c = MakeCounter(71);
    c->SetNum(5);
    for (const auto& v : c->_mesh->uv()) EXPECT_EQ(v, (Vector2{0.5f, 0.5f}));
    ASSERT_FALSE(Log::loglist.empty());
    EXPECT_NE(Log::loglist.back().msg.find("kill counter"), std::string::npos);
    // Every kill updates the counter: the line is not repeated each time.
    const size_t lines = Log::loglist.size();
    for (int n = 6; n < 10; ++n) c->SetNum(n);
    EXPECT_EQ(Log::loglist.size(), lines);
}

// The built-in counter model: its template binds the counter to the model's mesh, whose digit quads
// are where the counter writes, and the quads face the way the plate does.
TEST_F(VisualCounterOnMeshTest, TheBuiltInCounterModel) {
    auto t = Template::Load("prefabs/statsfrag/statsfrag");
    ASSERT_TRUE(t);
    GameObject* go = engine::Instantiate(*t);
    ASSERT_NE(go, nullptr);
    auto* c = go->GetComponentInChildren<VisualCounterOnMesh>();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->_mesh);
    shared = c->_mesh;  // Shown() reads c->_mesh
    EXPECT_EQ(Shown(*c), "000000");
    c->SetNum(120);
    EXPECT_EQ(Shown(*c), "000120");
    const auto& v = c->_mesh->vertices();
    for (const auto& q : VisualCounterOnMesh::_quadConfigs) {
        const Vector3 bl = v[static_cast<size_t>(q.Vertices[0])], tl = v[static_cast<size_t>(q.Vertices[1])],
                      tr = v[static_cast<size_t>(q.Vertices[2])];
        EXPECT_GT(tl.y, bl.y);
        EXPECT_GT(tr.x, tl.x);
    }
    // Quad 0 (the most significant digit) is the leftmost as seen from the front (-z).
    EXPECT_LT(v[49].x, v[69].x);
}

}  // namespace
