// Materials: shader defaults, property stores, copies that share nothing mutable, the material
// file format (every kind of property, errors), the built-in vertex-colour materials, and a
// renderer's own copy versus its shared material.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

TEST(RenderMaterialTest, BuiltInShadersAndDefaults) {
    for (const char* name :
         {"Standard", "Mobile/Diffuse", "Unlit/Color", "Unlit/Texture", "Unlit/VertexColor",
          "VertexColor/Lit", "Particles/Alpha Blended", "Particles/Additive", "Skybox/Gradient"})
        EXPECT_TRUE(Shader::Find(name)) << name;
    EXPECT_FALSE(Shader::Find("standard")) << "names are exact";
    // Finding a name twice gives the same shader, which is why materials can compare shaders by
    // handle.
    EXPECT_EQ(Shader::Find("Standard"), Shader::Find("Standard"));

    auto m = Material::Create("Standard");
    EXPECT_EQ(m->color(), Color::white());
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.5f);
    EXPECT_TRUE(m->HasProperty("_MainTex"));
    EXPECT_FALSE(m->HasProperty("_TintColor"));
    EXPECT_EQ(m->renderQueue(), 2000);
    EXPECT_EQ(Material::Create("Particles/Additive")->renderQueue(), 3000);
    // An unknown shader name still yields a material object, only one with no shader, so callers
    // must check shader() rather than the material.
    auto none = Material::Create("No/Such");
    EXPECT_FALSE(none->shader());

    // Assets are objects: a handle reads as none once the last owner lets go.
    Ref<Material> handle(m.get());
    EXPECT_TRUE(handle);
    // m is the sole owner, so this destroys the material. The handle does not keep it alive but
    // notices that it is gone.
    m.reset();
    EXPECT_FALSE(handle);
}

TEST(RenderMaterialTest, CopyTakesEveryPropertyAndSharesNothingMutable) {
    auto tex = Texture2D::Create(2, 2);
    auto a = Material::Create("VertexColor/Lit");
    a->name = "mat_A";
    a->SetColor(Color(0.1f, 0.2f, 0.3f, 0.4f));
    a->SetFloat("_Metallic", 0.5f);
    a->SetVector("_Wind", Vector4(1, 2, 3, 4));
    a->SetMainTexture(tex);
    a->SetMainTextureScale({640, 640});
    a->SetRenderQueue(2450);

    // Given a material instead of a shader name, Create makes a copy. The pointers differ while
    // the name, shader, properties and render queue match.
    auto b = Material::Create(*a);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->name, "mat_A");
    EXPECT_EQ(b->shader(), a->shader());
    EXPECT_EQ(b->color(), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FLOAT_EQ(b->GetFloat("_Metallic"), 0.5f);
    EXPECT_EQ(b->GetVector("_Wind"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(b->mainTexture(), tex) << "textures are shared, not copied";
    EXPECT_EQ(b->mainTextureScale(), Vector2(640, 640));
    EXPECT_EQ(b->renderQueue(), 2450);

    // Changes a colour, a float and a texture scale on the copy, then reads them from the
    // original. A property store shared between the two would show here.
    b->SetColor(Color::red());
    b->SetFloat("_Metallic", 0);
    b->SetMainTextureScale({2, 2});
    EXPECT_EQ(a->color(), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FLOAT_EQ(a->GetFloat("_Metallic"), 0.5f);
    EXPECT_EQ(a->mainTextureScale(), Vector2(640, 640));

    // Switching shader keeps what is set and adds the new shader's defaults.
    b->SetShader(Shader::Find("Particles/Additive"));
    EXPECT_EQ(b->color(), Color::red());
    // Nobody set _TintColor, so this half grey can only be the default of the new shader, while
    // the red set before the switch survives.
    EXPECT_EQ(b->GetColor("_TintColor"), Color(0.5f, 0.5f, 0.5f, 0.5f));
}

// Paths are matched without regard to case: "Materials/VertexColorLit" takes the name
// "vertexcolorlit" from its last part in lower case, and loading the lower-case path returns the
// same object.
TEST(RenderMaterialTest, BuiltInVertexColourMaterials) {
    auto unlit = Material::Load("materials/vertex_color");
    auto lit = Material::Load("Materials/VertexColorLit");
    ASSERT_TRUE(unlit);
    ASSERT_TRUE(lit);
    EXPECT_EQ(unlit->shader()->name, "Unlit/VertexColor");
    EXPECT_EQ(lit->shader()->name, "VertexColor/Lit");
    EXPECT_EQ(lit->name, "vertexcolorlit");
    EXPECT_EQ(Material::Load("materials/vertexcolorlit"), lit) << "loaded once, shared";
    // The cache outlives the test, so it is emptied for the tests that follow. The local pointers
    // still own their materials until the test ends.
    Material::ClearCache();
}

TEST(RenderMaterialTest, MaterialFileForm) {
    testsupport::TempDir dir;
    // Creates the parent folders first, because a file stream does not. The stream is a temporary
    // that closes at the end of its statement, so the text is on disk before any Load.
    auto write = [&](const std::string& rel, const std::string& text) {
        auto p = dir.path() / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    };
    // The resource root is shared by the whole process, so the old one is kept and put back at the
    // end.
    auto old = Resources::Root();
    Resources::SetRoot(dir.path());
    auto tex = Texture2D::Create(1, 1);
    tex->SetPixel(0, 0, Color::red());
    std::filesystem::create_directories(dir.path() / "textures");
    auto bytes = tex->EncodeToPNG();
    // PNG data is binary, and newline translation would corrupt it on platforms that do it.
    std::ofstream(dir.path() / "textures" / "red.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A property's kind follows from the shape of its value: a number is a float, an array a
    // colour or vector, a string a texture path, and an object with "texture" a texture with scale
    // and offset. "_DetailTex" names a file that isn't there and "_Bad" fits no kind, yet neither
    // stops the material from loading.
    write("materials/good.json", R"({"shader": "Standard", "renderQueue": 2100, "properties": {
        "_Color": [1, 0, 0], "_Glossiness": 0.25, "_Offset": [1, 2],
        "_MainTex": {"texture": "textures/red", "scale": [2, 3], "offset": [0.5, 0]},
        "_DetailTex": "textures/missing", "_Bad": {"x": 1}}})");
    write("materials/noshader.json", R"({"properties": {}})");
    write("materials/unknown.json", R"({"shader": "Legacy/Bumped"})");
    write("materials/broken.json", R"({"shader": )");

    auto m = Material::Load("materials/good");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->color(), Color(1, 0, 0, 1)) << "three numbers: alpha 1";
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.25f);
    // Two numbers fill x and y, and the rest are 0.
    EXPECT_EQ(m->GetVector("_Offset"), Vector4(1, 2, 0, 0));
    EXPECT_EQ(m->renderQueue(), 2100);
    ASSERT_TRUE(m->mainTexture());
    // The texture is named after its file, without folder or extension.
    EXPECT_EQ(m->mainTexture()->name, "red");
    EXPECT_EQ(m->mainTextureScale(), Vector2(2, 3));
    EXPECT_EQ(m->mainTextureOffset(), Vector2(0.5f, 0));
    EXPECT_FALSE(m->GetTexture("_DetailTex"));
    EXPECT_EQ(m->resourcePath(), "materials/good");
    // The four failures are no shader name, an unknown shader, JSON that is cut short and no file
    // at all. Each gives null, unlike Create, which returns a material without a shader for an
    // unknown name.
    for (const char* bad :
         {"materials/noshader", "materials/unknown", "materials/broken", "materials/absent"})
        EXPECT_FALSE(Material::Load(bad)) << bad;

    // The caches hold assets read from the temporary folder. If they were kept, the same paths
    // could return them under the restored root.
    Material::ClearCache();
    Texture2D::ClearCache();
    Resources::SetRoot(old);
}

// The tests below create game objects and load a scene, so they run on the engine fixture, unlike
// the plain tests above.
class RenderRendererMaterialTest : public testsupport::EngineFixture {};

TEST_F(RenderRendererMaterialTest, OwnCopyLeavesTheSharedMaterialAlone) {
    auto shared = Material::Create("Unlit/Color");
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = b->AddComponent<MeshRenderer>();
    ra->SetSharedMaterial(shared);
    rb->SetSharedMaterial(shared);

    // The first call to material() copies the shared material and the renderer keeps the copy, so
    // later calls return the same one and changes to it stay with this renderer.
    auto own = ra->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(ra->material(), own) << "made once";
    own->SetColor(Color::green());
    // White is the untouched default, so the green went to the copy alone.
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_EQ(rb->sharedMaterial(), shared);

    // A new shared material replaces the copy; the next material() copies that one.
    auto other = Material::Create("Unlit/Texture");
    ra->SetSharedMaterial(other);
    EXPECT_EQ(ra->sharedMaterial(), other);
    EXPECT_NE(ra->material(), other);
    EXPECT_EQ(ra->material()->shader(), other->shader());

    // Copies of the object share the same material assets.
    GameObject* copy = Instantiate(b);
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial(), shared);
}

TEST_F(RenderRendererMaterialTest, SceneFilesNameMeshesAndMaterials) {
    // Enums are stored as numbers: shadowCastingMode 0 is Off and clearFlags 2 is SolidColor. The
    // materials list names one built-in material and one that does not exist.
    LoadSceneJson(R"({"objects": [
        {"name": "box", "components": [
            {"type": "MeshFilter", "mesh": "Cube"},
            {"type": "MeshRenderer", "materials": ["materials/vertex_color", "materials/absent"],
             "shadowCastingMode": 0, "receiveShadows": false}]},
        {"name": "cam", "components": [
            {"type": "Camera", "fieldOfView": 30, "orthographic": true, "clearFlags": 2,
             "cullingMask": -257, "rect": [0, 0, 0.5, 1], "backgroundColor": [1, 0, 0]}]}]})");
    GameObject* box = GameObject::Find("box");
    ASSERT_TRUE(box);
    auto* mf = box->GetComponent<MeshFilter>();
    ASSERT_TRUE(mf && mf->mesh());
    // The scene's mesh name goes through the same shared cache as Mesh::Load, so both give one
    // object.
    EXPECT_EQ(mf->mesh(), Mesh::Load("Cube"));
    // Six faces with four vertices each: corners are not shared between faces, as each face needs
    // its own normal.
    EXPECT_EQ(mf->mesh()->vertexCount(), 24);
    auto* mr = box->GetComponent<MeshRenderer>();
    ASSERT_EQ(mr->sharedMaterials.size(), 2u);
    EXPECT_EQ(mr->sharedMaterials[0], Material::Load("materials/vertex_color"));
    // The empty slot is kept rather than removed, so the list stays as long as in the file and
    // other slots keep their index.
    EXPECT_FALSE(mr->sharedMaterials[1]) << "a missing material leaves its slot empty";
    EXPECT_EQ(mr->shadowCastingMode, ShadowCastingMode::Off);
    EXPECT_FALSE(mr->receiveShadows);

    auto* cam = GameObject::Find("cam")->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->fieldOfView, 30);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    // In two's complement -257 is ~256, and 256 is 1 << 8, so every layer but 8 is drawn.
    EXPECT_EQ(cam->cullingMask, ~(1 << 8));
    EXPECT_EQ(cam->rect, Rect(0, 0, 0.5f, 1));
    // The file gives three numbers, and the missing alpha reads as 1.
    EXPECT_EQ(cam->backgroundColor, Color::red());

    // A copy shares the mesh and material assets of the original.
    GameObject* copy = Instantiate(box);
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh(), mf->mesh());
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterials[0], mr->sharedMaterials[0]);
}

}  // namespace
