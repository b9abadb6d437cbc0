// The mesh accumulator: sub-mesh counts across meshes, indices relative to the vertex count at the
// call, the vertex streams and their tangent, the colour rules, hand-over and the refusal of a
// second mesh while one is open.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/io/Debug.h"
#include "world/_MeshBuilder.h"

using engine::Vector4;

namespace {

// The tests drive the static _MeshBuilder through its cycle: Create opens a mesh, the Add calls
// append to it, and ToMesh closes it and hands it over. AddQuad is the usual step between them and
// adds four vertices and six indices. The builder's state is shared by the whole program, so a
// mesh still open makes the next Create a refusal, and several cases rebuild after an earlier mesh
// to show that nothing carries over. Error paths are checked by counting the lines ErrorLog
// gathers.
const std::array<Vector3, 4> kQuad = {Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(1, 0, 0)};
const std::array<Vector3, 4> kNormals = {Vector3(0, 0, -1), Vector3(0, 0, -1), Vector3(0, 0, -1),
                                         Vector3(0, 0, -1)};
const std::array<Vector2, 4> kUV = {Vector2(1, 0), Vector2(1, 1), Vector2(0, 1), Vector2(0, 0)};

// One whole quad in a sub-mesh, indices first.
void AddQuad(int material, Vector3 offset = Vector3(0, 0, 0)) {
    // The indices must come first because they are offset by the current vertex count. After
    // AddVertices the first quad would refer to vertices 4..7 while only 0..3 exist.
    _MeshBuilder::AddFaceIndices(material);
    _MeshBuilder::AddVertices(kQuad, offset);
    _MeshBuilder::AddNormals(kNormals);
    _MeshBuilder::AddTexCoords(kUV);
    _MeshBuilder::AddFaceColor(Color::white());
}

// Error lines written while it lives.
class ErrorLog {
public:
    ErrorLog() {
        // The callback captures this, so the object has to stay where it was built until the
        // destructor unsubscribes. A copy would also end the same subscription twice.
        m_token =
            engine::Debug::Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
                if (t == engine::LogType::Error) lines.push_back(m);
            });
    }
    ~ErrorLog() { engine::Debug::Unsubscribe(m_token); }
    std::vector<std::string> lines;

private:
    int m_token;
};

class MeshBuilderTest : public ::testing::Test {};

TEST_F(MeshBuilderTest, SubMeshCountFollowsTheHighestMaterialOfThisMesh) {
    // Each quad gives six indices to its material's sub-mesh, and lower materials without a quad
    // still get an empty one. Materials 1, 0, 1 therefore give 6 indices in sub-mesh 0 and 12 in
    // sub-mesh 1, while an empty mesh still has one sub-mesh.
    struct Case {
        const char* name;
        std::vector<int> before;  // materials of the mesh built just before
        std::vector<int> materials;
        std::vector<size_t> indexCounts;  // per sub-mesh of the result
    } cases[] = {
        {"nothing added", {}, {}, {0}},
        {"material 2 only", {}, {2}, {0, 0, 6}},
        {"material 0 after a mesh of three", {0, 1, 2}, {0}, {6}},
        {"materials out of order", {}, {1, 0, 1}, {6, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _MeshBuilder::Create();
        for (int m : c.before) AddQuad(m);
        // The result is dropped on purpose: this mesh only leaves its traces in the builder. After
        // materials 0, 1, 2, a count that was not reset would give the next mesh three sub-meshes
        // instead of one.
        _MeshBuilder::ToMesh();
        _MeshBuilder::Create();
        for (int m : c.materials) AddQuad(m);
        auto mesh = _MeshBuilder::ToMesh();
        ASSERT_TRUE(mesh);
        // This is an ASSERT so that a wrong count stops the test before GetTriangles is asked for
        // a sub-mesh that does not exist.
        ASSERT_EQ(mesh->subMeshCount(), static_cast<int>(c.indexCounts.size()));
        for (size_t i = 0; i < c.indexCounts.size(); ++i)
            EXPECT_EQ(mesh->GetTriangles(static_cast<int>(i)).size(), c.indexCounts[i]) << "sub-mesh " << i;
        EXPECT_EQ(mesh->vertexCount(), static_cast<int>(4 * c.materials.size()));
    }
}

TEST_F(MeshBuilderTest, IndicesReferToTheVertexCountAtTheCall) {
    // The order is not ascending, so a call that sorted or rewound the given indices would show.
    const std::array<int, 3> given = {0, 2, 1};
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, which is why the given
        // indices travel as a parameter.
        void (*add)(int material, std::span<const int> given);
        std::vector<int> relative;  // what the call appends, minus the vertex count c
        bool plusCount = true;
    } cases[] = {
        {"plain", [](int m, std::span<const int>) { _MeshBuilder::AddFaceIndices(m); }, {2, 1, 0, 3, 2, 0}},
        {"flipped",
         [](int m, std::span<const int>) { _MeshBuilder::AddFaceIndices_flipped(m); },
         {3, 1, 0, 3, 2, 1}},
        {"greedy front",
         [](int m, std::span<const int>) { _MeshBuilder::AddFaceIndicesGreedy(m, false); },
         {0, 1, 2, 0, 2, 3}},
        {"greedy back",
         [](int m, std::span<const int>) { _MeshBuilder::AddFaceIndicesGreedy(m, true); },
         {2, 1, 0, 3, 2, 0}},
        {"double-sided",
         [](int m, std::span<const int>) { _MeshBuilder::AddFaceIndicesGreedy(m); },
         {2, 1, 0, 3, 2, 0, 0, 1, 2, 0, 2, 3}},
        {"given plus c", [](int m, std::span<const int> g) { _MeshBuilder::AddIndices(m, g); }, {0, 2, 1}},
        {"given unchanged",
         [](int m, std::span<const int> g) { _MeshBuilder::AddIndicesNull(m, g); },
         {0, 2, 1},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _MeshBuilder::Create();
        AddQuad(0);  // c = 4 from here on: the next quad's vertices are 4..7
        const int count = _MeshBuilder::GetVerticesCount();
        ASSERT_EQ(count, 4);
        // Sub-mesh 1 keeps the appended indices apart from the first quad's. With c = 4 the plain
        // call must yield 6, 5, 4, 7, 6, 4, and sub-mesh 0 must stay as it was.
        c.add(1, given);
        std::vector<int> expected;
        for (int r : c.relative) expected.push_back(c.plusCount ? r + count : r);
        EXPECT_EQ(_MeshBuilder::GetIndices(1), expected);
        EXPECT_EQ(_MeshBuilder::GetIndices(0), (std::vector<int>{2, 1, 0, 3, 2, 0}));
        // No vertices were added for the last indices, so the mesh is dropped instead of handed
        // over. Without this the next round's Create would find it still open.
        _MeshBuilder::mesh.reset();
    }
}

TEST_F(MeshBuilderTest, StreamsReachTheMeshAndEveryVertexHasTheFixedTangent) {
    _MeshBuilder::Create();
    const Vector3 offset(10, 20, 30);
    AddQuad(0, offset);
    // Called at a vertex count of 4, ahead of the second quad's vertices, so both quads share
    // sub-mesh 0 with indices 0..3 and 4..7.
    _MeshBuilder::AddFaceIndices(0);
    for (const Vector3& v : kQuad) _MeshBuilder::AddVertices_NewVoxel(Vector3(1, 2, 3), v.x, v.y, v.z);
    _MeshBuilder::AddNormals_NewVoxel(kNormals);
    _MeshBuilder::AddTexCoords_NewVoxel(kUV);
    _MeshBuilder::AddFaceColor_NewVoxel(Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(_MeshBuilder::GetVerticesCount(), 8);

    auto mesh = _MeshBuilder::ToMesh();
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->vertexCount(), 8);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(mesh->vertices()[i], kQuad[i] + offset);
        EXPECT_EQ(mesh->vertices()[i + 4], kQuad[i] + Vector3(1, 2, 3));
        EXPECT_EQ(mesh->uv()[i + 4], kUV[i]);
        EXPECT_EQ(mesh->colors()[i + 4], Color(0.2f, 0.4f, 0.6f, 0.5f));
    }
    // The size is checked first, since the loop below would pass on an empty stream.
    ASSERT_EQ(mesh->tangents().size(), 8u);
    for (const Vector4& t : mesh->tangents()) EXPECT_EQ(t, Vector4(0, 0, 1, 1));
    ASSERT_EQ(mesh->normals().size(), 8u);
    EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{2, 1, 0, 3, 2, 0, 6, 5, 4, 7, 6, 4}));
    // The first quad spans (10, 20, 30) to (11, 21, 30) and the second (1, 2, 3) to (2, 3, 3), so
    // the bounds have to cover both.
    EXPECT_EQ(mesh->bounds().min(), Vector3(1, 2, 3));
    EXPECT_EQ(mesh->bounds().max(), Vector3(11, 21, 30));
}

TEST_F(MeshBuilderTest, ColourRules) {
    // An alpha other than 1 tells the calls that keep it from those that set it to 1. A factor of
    // 0.5 turns the colour into (0.4, 0.3, 0.2) with alpha 1.
    const Color c(0.8f, 0.6f, 0.4f, 0.3f);
    struct Case {
        const char* name;
        void (*add)(const Color&);
        std::array<Color, 4> expected;
    } cases[] = {
        {"one colour keeps alpha", [](const Color& k) { _MeshBuilder::AddFaceColor(k); }, {c, c, c, c}},
        {"factors drop alpha",
         [](const Color& k) { _MeshBuilder::AddFaceColor(k, 1, 0.5f, 0, 1); },
         {Color(0.8f, 0.6f, 0.4f, 1), Color(0.4f, 0.3f, 0.2f, 1), Color(0, 0, 0, 1),
          Color(0.8f, 0.6f, 0.4f, 1)}},
        {"occlusion vector in corner order",
         [](const Color& k) { _MeshBuilder::AddFaceColorAO_NewVoxel(k, Vector4(0, 1.0f / 3, 2.0f / 3, 1)); },
         {Color(0, 0, 0, 1), Color(0.8f / 3, 0.2f, 0.4f / 3, 1), Color(1.6f / 3, 0.4f, 0.8f / 3, 1),
          Color(0.8f, 0.6f, 0.4f, 1)}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        _MeshBuilder::Create();
        k.add(c);
        ASSERT_EQ(_MeshBuilder::GetColors().size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(_MeshBuilder::GetColors()[i], k.expected[i]) << "corner " << i;
        _MeshBuilder::mesh.reset();
    }
}

TEST_F(MeshBuilderTest, HandsTheMeshOverAndStartsEachMeshEmpty) {
    ErrorLog errors;
    // This needs a start with no mesh open. The log lives to the end of the test, so its later
    // total includes this line.
    EXPECT_EQ(_MeshBuilder::ToMesh(), nullptr);  // nothing begun
    EXPECT_EQ(errors.lines.size(), 1u);

    _MeshBuilder::Create();
    AddQuad(1);
    auto first = _MeshBuilder::ToMesh();
    ASSERT_TRUE(first);

    _MeshBuilder::Create();
    EXPECT_NE(_MeshBuilder::mesh, first);
    EXPECT_EQ(_MeshBuilder::GetVerticesCount(), 0);
    AddQuad(0);
    AddQuad(0);
    // Clear keeps the mesh object and starts over at one sub-mesh.
    auto open = _MeshBuilder::mesh;
    // Two quads are in the mesh by now. If Clear left anything behind, the one quad added
    // afterwards would not end at four vertices.
    _MeshBuilder::Clear();
    EXPECT_EQ(_MeshBuilder::mesh, open);
    EXPECT_EQ(_MeshBuilder::GetVerticesCount(), 0);
    EXPECT_TRUE(_MeshBuilder::GetIndices(0).empty());
    AddQuad(0);
    auto second = _MeshBuilder::ToMesh();
    EXPECT_EQ(second->subMeshCount(), 1);
    EXPECT_EQ(second->vertexCount(), 4);

    // The first mesh is untouched by the later building.
    EXPECT_EQ(first->subMeshCount(), 2);
    EXPECT_EQ(first->GetTriangles(1).size(), 6u);
    EXPECT_EQ(first->vertexCount(), 4);

    // A negative sub-mesh never joins the mesh.
    _MeshBuilder::Create();
    _MeshBuilder::AddFaceIndices(-1);
    AddQuad(0);
    auto third = _MeshBuilder::ToMesh();
    EXPECT_EQ(third->subMeshCount(), 1);
    EXPECT_EQ(third->GetTriangles(0).size(), 6u);
    // One line came from the first ToMesh, which leaves exactly one for the negative sub-mesh; the
    // ordinary calls in between must log nothing.
    EXPECT_EQ(errors.lines.size(), 2u);
}

TEST_F(MeshBuilderTest, BeginningASecondMeshWhileOneIsOpenIsRefused) {
    _MeshBuilder::Create();
    AddQuad(2);
    auto open = _MeshBuilder::mesh;
    {
        ErrorLog errors;
        // With assertions on, the statement runs in a child process that must die with this
        // message, so the parent's mesh and log are not touched. With NDEBUG it runs right here,
        // which is why the error count is checked only then and the checks after the block hold in
        // both builds.
        EXPECT_DEBUG_DEATH(_MeshBuilder::Create(), "while a mesh is open");
#ifdef NDEBUG
        // Release builds log and keep building the open mesh.
        EXPECT_EQ(errors.lines.size(), 1u);
#endif
    }
    EXPECT_EQ(_MeshBuilder::mesh, open);
    EXPECT_EQ(_MeshBuilder::GetVerticesCount(), 4);
    auto mesh = _MeshBuilder::ToMesh();
    EXPECT_EQ(mesh->subMeshCount(), 3);
    EXPECT_EQ(mesh->GetTriangles(2).size(), 6u);

    // Closed by ToMesh, or by dropping the open mesh: the next Create is fine.
    ErrorLog errors;
    // The first Create follows a ToMesh and the second a reset, so both ways of closing are
    // covered by one fresh log.
    _MeshBuilder::Create();
    _MeshBuilder::mesh.reset();
    _MeshBuilder::Create();
    EXPECT_TRUE(errors.lines.empty());
}

}  // namespace
