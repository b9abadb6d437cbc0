// The first-person arms generator and its template copies.
#include "weapons_data/VCGen.h"

#include <fmt/format.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Texture2D.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

using GameClass::PlayerObject;

// The hands now being built. The three part builders write into it without a null check, so
// BuildHands sets it before calling them.
std::shared_ptr<PlayerObject> VCGen::p;
// Template that BuildHands copies. It starts as an empty object, which sends BuildHands down the
// path that generates the parts.
std::shared_ptr<PlayerObject> VCGen::pcache = std::make_shared<PlayerObject>();
std::shared_ptr<engine::Material> VCGen::matVertex;
std::shared_ptr<engine::Material> VCGen::matAlpha;
// One material per skin, filled by Init and shared by the parts that wear that skin.
std::array<std::shared_ptr<engine::Material>, VCGen::kSkins> VCGen::matHands{};
// Together with lastmr, an extra result of CreatePartObject: it names the newest part only, so
// read it before creating another.
Ref<engine::MeshFilter> VCGen::lastmf;
Ref<engine::MeshRenderer> VCGen::lastmr;
// Set once Init has tried the skins, whether or not their textures were found.
bool VCGen::s_skinsLoaded = false;

namespace {

// One face of a box and the skin texels it shows: (x0, y0) counted from the top row, a negative
// width or height mirrors the image.
struct Face {
    // With a negative width, x0 is the right edge: x0 39 and width -12 cover columns 27 to 39
    // mirrored, the same columns as x0 27 and width 12.
    int face, x0, y0, w, h;
};

struct Box {
    Vector3 pos;
    Vector3 size;
    std::vector<Face> faces;
};

// The parts in skin texels. Each lower arm is forearm plus hand, without the face between them.
const std::vector<Box> kLeftArmUp = {{{0, 0, 0},
                                      {12, 6, 8},
                                      {{0, 27, 39, 12, 8},
                                       {1, 39, 55, -12, 8},
                                       {2, 0, 41, 6, 8},
                                       {3, 6, 41, 6, 8},
                                       {4, 39, 47, -12, 8},
                                       {5, 27, 31, 12, 8}}}};
// The forearm leaves out face 3 and the hand, at x -6, leaves out face 2: these are the two sides
// that meet.
const std::vector<Box> kLeftArmDown = {
    {{0, 0, 0},
     {6, 6, 8},
     {{0, 39, 39, 6, 8}, {1, 45, 55, -6, 8}, {2, 12, 41, 6, 8}, {4, 45, 47, -6, 8}, {5, 39, 31, 6, 8}}},
    {{-6, 0, 0},
     {6, 6, 8},
     {{0, 0, 64, 6, -6}, {1, 14, 64, 6, -6}, {3, 6, 64, 8, -6}, {4, 33, 0, 6, 8}, {5, 27, 0, 6, 8}}}};
const std::vector<Box> kRightArmUp = {{{0, 0, 0},
                                       {12, 6, 8},
                                       {{0, 58, 39, -12, 8},
                                        {1, 46, 55, 12, 8},
                                        {2, 6, 41, 6, 8},
                                        {3, 0, 41, 6, 8},
                                        {4, 46, 47, 12, 8},
                                        {5, 58, 31, -12, 8}}}};
// Mirrored from the left: the hand sits at x 6, so the forearm lacks face 2 and the hand lacks
// face 3.
const std::vector<Box> kRightArmDown = {
    {{0, 0, 0},
     {6, 6, 8},
     {{0, 45, 39, -6, 8}, {1, 39, 55, 6, 8}, {3, 18, 41, -6, 8}, {4, 39, 47, 6, 8}, {5, 45, 31, -6, 8}}},
    {{6, 0, 0},
     {6, 6, 8},
     {{0, 6, 64, -6, -6}, {1, 20, 64, -6, -6}, {2, 6, 64, 8, -6}, {4, 39, 0, -6, 8}, {5, 33, 0, -6, 8}}}};
const std::vector<Box> kBigFinger = {{{0, 0, 0},
                                      {3, 2, 2},
                                      {{1, 51, 0, 3, 2},
                                       {4, 51, 2, 3, 2},
                                       {5, 54, 4, -3, 2},
                                       {0, 54, 6, -3, 2},
                                       {2, 54, 0, 2, 2},
                                       {3, 54, 2, 2, 2}}}};

// Puts all boxes into a single mesh, so a part has one renderer however many boxes it has. Pivot
// and texture size are builder state and must be set before the faces that use them.
std::shared_ptr<engine::Mesh> BuildBoxes(const Vector3& pivot, const std::vector<Box>& boxes, bool texSize) {
    _MeshBuilder::Create();
    if (texSize) _BlockBuilder::SetTexCoord(0, 64, 64);
    _BlockBuilder::SetPivot(pivot);
    const Color white(1, 1, 1, 1);
    for (const Box& b : boxes)
        for (const Face& f : b.faces)
            _BlockBuilder::BuildFaceBlockTex(f.face, b.pos, white, b.size.x, b.size.y, b.size.z, f.x0, f.y0,
                                             f.w, f.h, false);
    return _MeshBuilder::ToMesh();
}

// The collider follows the part's mesh, as a box fitted to a mesh would.
void AddBody(GameObject* go, Ref<engine::Rigidbody>& field) {
    // Must run after the part has its mesh, since size and centre come from the mesh bounds;
    // without a mesh the collider keeps its defaults.
    auto* box = go->AddComponent<engine::BoxCollider>();
    if (auto* mf = go->GetComponent<engine::MeshFilter>(); mf && mf->sharedMesh) {
        const auto b = mf->sharedMesh->bounds();
        box->size = b.size();
        box->center = b.center;
    }
    auto* rb = go->AddComponent<engine::Rigidbody>();
    // Kinematic, so the part follows its transform instead of being moved by forces.
    rb->isKinematic = true;
    field = rb;
}

// One part of the table: made with CreatePartObject, then turned, scaled and given its mesh.
GameObject* MakePart(Transform* parent, const std::string& name, const Vector3& pos, const Vector3& rot,
                     const Vector3& scale, const Vector3& pivot, const std::vector<Box>& boxes, int skinid,
                     bool texSize) {
    // skinid must already be in range, which the builders ensure with ClampSkin. An empty slot
    // makes CreatePartObject create a material for the part.
    const auto& mat = VCGen::matHands[static_cast<size_t>(skinid)];
    GameObject* go = VCGen::CreatePartObject(parent, name, pos, 1.0f, false, mat);
    // CreatePartObject resets rotation and scale, so these two have to follow it.
    go->transform()->SetLocalEulerAngles(rot);
    go->transform()->SetLocalScale(scale);
    if (VCGen::lastmf) VCGen::lastmf->SetMesh(BuildBoxes(pivot, boxes, texSize));
    return go;
}

// Arms hang under the helper object when there is one, otherwise directly under the root.
Transform* ArmParent(const PlayerObject& po) {
    if (po.goArmHelp) return po.goArmHelp->transform();
    return po.tr.get();
}

// An id out of range becomes skin 0, not the nearest valid one: kSkins gives 0 rather than kSkins
// - 1.
int ClampSkin(int skinid) {
    return skinid >= 0 && skinid < VCGen::kSkins ? skinid : 0;
}

std::shared_ptr<PlayerObject> NewRoot() {
    auto po = std::make_shared<PlayerObject>();
    GameObject* root = GameObject::Create("hands");
    po->go = root;
    po->tr = root->transform();
    auto* rb = root->AddComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    po->rb = rb;
    return po;
}

}  // namespace

void VCGen::ResetStatic() {
    p.reset();
    // A fresh empty object rather than null, the same state as at start-up.
    pcache = std::make_shared<PlayerObject>();
    matVertex.reset();
    matAlpha.reset();
    matHands = {};
    lastmf.reset();
    lastmr.reset();
    s_skinsLoaded = false;
}

void VCGen::Init() {
    // The base materials come first because each skin below is a copy of matVertex. Unlike the
    // skins, a base that failed to load is tried again on the next call.
    if (!matVertex) matVertex = engine::Material::Load("materials/vertex_color");
    if (!matAlpha) matAlpha = engine::Material::Load("materials/vertex_color_alpha_co");
    if (s_skinsLoaded) return;
    s_skinsLoaded = true;
    for (int n = 0; n < kSkins; ++n) {
        auto tex = engine::Texture2D::Load(fmt::format("legacy_player/skin_body_{}", n));
        if (!tex && n == 0) Debug::Log("error load legacy_player/skin_body_0");
        // Point filtering keeps neighbouring texels from blending across the small skin regions.
        if (tex) tex->SetFilterMode(engine::FilterMode::Point);
        auto mat =
            matVertex ? engine::Material::Create(*matVertex) : engine::Material::Create("Unlit/VertexColor");
        if (tex) mat->SetTexture("_MainTex", tex);
        mat->SetFloat("_Glossiness", 0.0f);
        mat->SetFloat("_Metallic", 0.0f);
        // Stored even when the texture is missing, so after Init each slot holds a material.
        matHands[static_cast<size_t>(n)] = mat;
    }
}

GameObject* VCGen::CreatePartObject(Transform* trParent, const std::string& name, const Vector3& offset,
                                    float scale, bool alpha, const std::shared_ptr<engine::Material>& mat) {
    GameObject* go = GameObject::Create(name);
    Transform* tr = go->transform();
    if (trParent) tr->SetParent(trParent, false);
    // The scale applies to the offset as well as the size: offset 2 at scale 0.5 places the part
    // at 1.
    tr->SetLocalPosition(offset * scale);
    tr->SetLocalRotation(Quaternion::identity());
    tr->SetLocalScale(Vector3(scale, scale, scale));
    auto* mf = go->AddComponent<engine::MeshFilter>();
    auto* mr = go->AddComponent<engine::MeshRenderer>();
    // A given material is shared with its other users. Without one, the part gets its own copy,
    // which callers such as ItemGen::BuildBox can change without affecting other parts.
    if (mat) {
        mr->SetSharedMaterial(mat);
    } else {
        const auto& base = alpha ? matAlpha : matVertex;
        auto own = base ? engine::Material::Create(*base) : engine::Material::Create("Unlit/VertexColor");
        own->SetTexture("_MainTex", nullptr);
        own->SetFloat("_Glossiness", 0.0f);
        own->SetFloat("_Metallic", 0.0f);
        mr->SetSharedMaterial(own);
    }
    mr->shadowCastingMode = engine::ShadowCastingMode::On;
    lastmf = mf;
    lastmr = mr;
    return go;
}

// Upper arm first, because the lower one is its child. mrLArm receives the upper renderer, then
// the lower, the order BuildHands also uses for copies.
void VCGen::BuildLeftArm(int skinid) {
    skinid = ClampSkin(skinid);
    // Pivot x 12 puts the origin at the inner end, so the box runs from -12 to 0 and the lower arm
    // at x -12 joins its outer end. The x scale makes the 12 units 13 long, and the child inherits
    // it, so the joint stays closed.
    GameObject* up = MakePart(ArmParent(*p), "LeftArmUp", {-8, 0, 0}, {0, 0, 60}, {1.08333f, 1, 1},
                              {12, 1, 4}, kLeftArmUp, skinid, true);
    p->goLArm[0] = up;
    // Read before the next MakePart call, which replaces lastmr.
    p->mrLArm.push_back(lastmr);
    AddBody(up, p->rbLArm[0]);
    GameObject* down = MakePart(up->transform(), "LeftArmDown", {-12, 2, 0}, {0, 0, 0}, {1, 1, 1}, {6, 3, 4},
                                kLeftArmDown, skinid, true);
    p->goLArm[1] = down;
    p->mrLArm.push_back(lastmr);
    AddBody(down, p->rbLArm[1]);
}

// Mirrors the left arm: pivot x 0 makes the box run from 0 to 12, the lower arm joins at x 12, and
// the turn is -60 degrees.
void VCGen::BuildRightArm(int skinid) {
    skinid = ClampSkin(skinid);
    GameObject* up = MakePart(ArmParent(*p), "RightArmUp", {8, 0, 0}, {0, 0, -60}, {1.08333f, 1, 1},
                              {0, 1, 4}, kRightArmUp, skinid, true);
    p->goRArm[0] = up;
    p->mrRArm.push_back(lastmr);
    AddBody(up, p->rbRArm[0]);
    GameObject* down = MakePart(up->transform(), "RightArmDown", {12, 2, 0}, {0, 0, 0}, {1, 1, 1}, {0, 3, 4},
                                kRightArmDown, skinid, true);
    p->goRArm[1] = down;
    p->mrRArm.push_back(lastmr);
    AddBody(down, p->rbRArm[1]);
}

void VCGen::BuildBigFinger(int skinid) {
    skinid = ClampSkin(skinid);
    // Run after BuildLeftArm so that the thumb hangs under the lower arm; BuildHands looks for it
    // there in the copies.
    Transform* parent = p->goLArm[1] ? p->goLArm[1]->transform() : ArmParent(*p);
    // The thumb keeps the texture size the arms set.
    GameObject* go = MakePart(parent, "LeftBigFinger", {-7, -3, 4.01f}, {0, 180, 310}, {1.25f, 1.25f, 1.25f},
                              {0, 0, 0}, kBigFinger, skinid, false);
    p->goLFinger = go;
    p->mrLFinger = lastmr;
}

// Returns a new set of hands, which p also refers to until the next call. With a usable template
// the arms are copied from it, otherwise they are generated with skin 0.
std::shared_ptr<PlayerObject> VCGen::BuildHands() {
    Init();
    p = NewRoot();
    // Both upper arms are required, since they are the objects copied; lower arms and thumb come
    // along as their children.
    if (!pcache || !pcache->go || !pcache->goLArm[0] || !pcache->goRArm[0]) {
        BuildLeftArm(0);
        BuildRightArm(0);
        BuildBigFinger(0);
        return p;
    }

    GameObject* left = engine::Instantiate(pcache->goLArm[0].get(), p->tr.get());
    GameObject* right = engine::Instantiate(pcache->goRArm[0].get(), p->tr.get());
    // The copies share one name while their parts are looked up, then take the part names again.
    const std::string tag = fmt::format("obj_{}", left->GetInstanceID());
    left->name = tag;
    right->name = tag;
    // Find depends on the child names given by the part builders, so a rename there must be
    // repeated here.
    Transform* ldown = left->transform()->Find("LeftArmDown");
    Transform* rdown = right->transform()->Find("RightArmDown");
    Transform* finger = ldown ? ldown->Find("LeftBigFinger") : nullptr;
    left->name = "LeftArmUp";
    right->name = "RightArmUp";

    p->goLArm = {left, ldown ? ldown->gameObject() : nullptr};
    p->goRArm = {right, rdown ? rdown->gameObject() : nullptr};
    p->goLFinger = finger ? finger->gameObject() : nullptr;
    auto renderer = [](GameObject* go) -> Ref<engine::MeshRenderer> {
        return go ? go->GetComponent<engine::MeshRenderer>() : nullptr;
    };
    // An absent lower arm or thumb leaves a null renderer, which SetSkinMaterial skips.
    p->mrLArm = {renderer(left), renderer(p->goLArm[1].get())};
    p->mrRArm = {renderer(right), renderer(p->goRArm[1].get())};
    p->mrLFinger = renderer(p->goLFinger.get());
    return p;
}

void VCGen::CacheHandsTemplate() {
    // With pcache still empty, this call generates the parts; the result then becomes the source
    // for later BuildHands calls.
    pcache = BuildHands();
    if (!pcache || !pcache->go) return;
    Object::DontDestroyOnLoad(pcache->go.get());
    // Replaces the scale set by the arm builders but keeps its proportion: 0.04875 / 0.045 is the
    // same 1.08333. After the 0.85 factor x is about 0.0414 and y and z 0.03825, so a 12-unit
    // upper arm is about 0.497 long.
    const Vector3 scale = Vector3(0.04875f, 0.045f, 0.045f) * 0.85f;
    for (GameObject* arm : {pcache->goLArm[0].get(), pcache->goRArm[0].get()}) {
        if (!arm) continue;
        arm->transform()->SetLocalScale(scale);
        arm->transform()->SetLocalPosition(Vector3(0, 0, 0));
    }
    // Only the root is moved far down. BuildHands copies the arms rather than this root, so their
    // local position of zero is unaffected.
    pcache->tr->SetLocalPosition(Vector3(0, -1998, 0));
}

void VCGen::SetSkin(PlayerObject& po, int skinid) {
    // Unlike the builders, a bad id or an empty slot leaves the current skin in place instead of
    // falling back to skin 0.
    if (skinid < 0 || skinid >= kSkins || !matHands[static_cast<size_t>(skinid)]) return;
    SetSkinMaterial(po, matHands[static_cast<size_t>(skinid)]);
}

// The parts share the one material passed in, so a later change to it shows on both arms and the
// thumb.
void VCGen::SetSkinMaterial(PlayerObject& po, const std::shared_ptr<engine::Material>& mat) {
    for (auto* list : {&po.mrLArm, &po.mrRArm})
        for (auto& mr : *list)
            if (mr) mr->SetSharedMaterial(mat);
    if (po.mrLFinger) po.mrLFinger->SetSharedMaterial(mat);
}
