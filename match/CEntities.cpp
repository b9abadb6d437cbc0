/*
 * Behaviour of objects placed on a map: pick-ups, the bomb marker, command triggers, info models
 * and the sky. The triggers share one pattern: they compare the entering collider with the local
 * player's, found through LocalPlayerCollider and cached per class, and ignore everything else.
 * Pick-ups then send their uid through the client, while a command trigger runs its console line.
 * The remaining classes build their visuals in Start or, for the bomb marker, follow the camera
 * every frame.
 */
#include "match/CEntities.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Console.h"
#include "core/InvItem.h"
#include "core/Items.h"
#include "core/Log.h"
#include "core/Main.h"
#include "engine/io/Prefs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "match/Controll.h"
#include "match/ExampleCharacterController.h"
#include "match/PLHHooks.h"
#include "match/VoxelControll.h"
#include "net/Client.h"

// Each class keeps its own cache, shared by all its instances and filled on the first trigger that
// needs it.
Ref<engine::Collider> CEntItem::lc;
Ref<engine::Collider> CEntPowerup::lc;
Ref<engine::Collider> cecmd::lc;

namespace {

// The first collider below the classic character, or none without one.
engine::Collider* ClassicCollider() {
    ExamplePlayer* player = Controll::csPlayer.get();
    if (!player || !player->Character) return nullptr;
    return player->Character->gameObject()->GetComponentInChildren<engine::Collider>(true);
}

}  // namespace

engine::Collider* LocalPlayerCollider(Ref<engine::Collider>& cache) {
    // The lookup runs only while the cache is empty. A failed one leaves it empty, so the next
    // trigger tries again, which covers triggers that fire before the player exists.
    if (!cache) cache = Controll::voxelplayer ? VoxelControll::collider.get() : ClassicCollider();
    return cache.get();
}

void CEntBomb::Update() {
    if (!Controll::csCam || !goUI || !visible) return;
    const Vector3 anchor = transform()->position() + Vector3(0, 1, 0);
    // While the death camera is shown the marker must be projected through it, or it would sit
    // where the player's camera sees the bomb.
    const Vector3 screen = PLHHooks::deathCamShown() ? PLHHooks::deathCamScreenPoint(anchor)
                                                     : Controll::csCam->WorldToScreenPoint(anchor);
    // Negative depth is behind the camera, where x and y would still give a point on the screen,
    // but a misleading one.
    if (screen.z < 0.0f) {
        goUI->SetActive(false);
        return;
    }
    goUI->SetActive(true);
    // Screen pixels (lower left origin) in the units of the marker's root canvas.
    auto* rt = dynamic_cast<engine::RectTransform*>(goUI->transform());
    if (!rt) return;
    // Stays 1 without a canvas; the lower limit below prevents a division by zero.
    float scale = 1.0f;
    if (auto* canvas = goUI->GetComponentInParent<engine::Canvas>())
        if (engine::Canvas* root = canvas->rootCanvas()) scale = std::max(root->scaleFactor, 1e-4f);
    // With both anchors in the lower left corner the position counts from there: at a scale factor
    // of 1.5, screen point (960, 540) becomes (640, 360).
    rt->anchorMin = rt->anchorMax = Vector2(0, 0);
    rt->anchoredPosition = Vector2(screen.x / scale, screen.y / scale);
}

void CEntItem::Awake() {
    auto* box = gameObject()->AddComponent<engine::BoxCollider>();
    // As a trigger the box reports overlaps without blocking anyone, and the kinematic body keeps
    // forces and gravity from moving the item.
    box->isTrigger = true;
    auto* rb = gameObject()->AddComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
}

void CEntItem::OnTriggerEnter(engine::Collider* other) {
    engine::Collider* local = LocalPlayerCollider(lc);
    // Testing local first matters: with no player, a null other would otherwise compare equal.
    if (!local || other != local) return;
    // Still flying: the pick-up waits for the item to rest.
    if (inFlight(*this)) return;
    // Only sends the uid; the item itself is left unchanged here.
    if (Client::cs) Client::cs->send_pickupitem(uid);
}

void CEntPowerup::OnTriggerEnter(engine::Collider* other) {
    engine::Collider* local = LocalPlayerCollider(lc);
    if (!local || other != local) return;
    Log::Add(fmt::format("collider: {} uid {}", other->gameObject()->name, uid));
    if (Client::cs) Client::cs->send_pickupitem(uid);
}

void cecmd::RemovePlaceholder() {
    if (auto* mr = gameObject()->GetComponent<engine::MeshRenderer>()) Object::DestroyImmediate(mr);
    if (auto* mf = gameObject()->GetComponent<engine::MeshFilter>()) Object::DestroyImmediate(mf);
}

void cecmd::Start() {
    // Done before any check, so a trigger without an item model ends up invisible.
    RemovePlaceholder();
    if (itemid <= 0) return;
    GameClass::BaseItemInfo* it = Items::GetItem(itemid);
    if (!it || !it->pgo) return;
    // Stays empty without a positive Main::gid, and the model is then built without saved
    // attachments.
    std::optional<std::array<int, 12>> data;
    if (Main::gid > 0) {
        data.emplace();
        data->fill(0);
        const GameClass::AttachConfig cfg = savedAttachments(itemid);
        // Entry 5 is written after this copy, so the stored weapon skin replaces whatever the
        // attachments had there. For item 51 and gid 7 its key is qvx_inv_weaponskin_wid51_7, and
        // a missing key gives 0.
        for (size_t k = 0; k < cfg.aid.size(); ++k) (*data)[k] = cfg.aid[k];
        (*data)[5] = Prefs::GetInt(fmt::format("qvx_inv_weaponskin_wid{}_{}", itemid, Main::gid), 0);
        // Fills entry 3 only when nothing was saved for it: item 52 gets catoffset[4] + 6, items
        // 36 and 57 get catoffset[4] + 5, and an item outside these ranges keeps 0.
        if ((*data)[3] == 0) {
            if (itemid >= 51 && itemid <= 54)
                (*data)[3] = Items::catoffset[4] + 6;
            else if ((itemid >= 35 && itemid <= 38) || (itemid >= 55 && itemid <= 58))
                (*data)[3] = Items::catoffset[4] + 5;
        }
    }
    GameObject* go = itemModel(it, data);
    if (!go) return;
    go->transform()->SetParent(transform(), false);
    go->transform()->SetLocalPosition(Vector3());
    go->transform()->SetLocalEulerAngles(Vector3());
}

void cecmd::OnTriggerEnter(engine::Collider* other) {
    // Commands run for the classic character only.
    if (Controll::voxelplayer) return;
    if (!other || !Controll::csPlayer) return;
    engine::Collider* local = LocalPlayerCollider(lc);
    if (!local || other != local) return;
    Console::Command(commandline);
}

void cecmd::UpdateModel(int id) {
    GameClass::BaseItemInfo* it = Items::GetItem(id);
    if (!it || !it->pgo) return;
    GameObject* go = engine::Instantiate(it->pgo.get());
    if (!go) return;
    // Ids 64 to 66 are shown at roughly twice the scale of the others.
    const float s = id >= 64 && id <= 66 ? 0.05f : 0.0235f;
    go->transform()->SetLocalScale(Vector3(s, s, s));
    go->name = fmt::format("obj_{}", go->GetInstanceID());
    // Passing false keeps the local scale set above, so the parent's own scale multiplies it.
    go->transform()->SetParent(transform(), false);
    go->transform()->SetLocalPosition(Vector3());
    go->transform()->SetLocalEulerAngles(Vector3());
    // Comes last, so an unknown id or a failed instantiation leaves the object as it was.
    RemovePlaceholder();
}

void CInfoModel::Start() {
    auto t = Template::Load("mapsobj/" + modelname);
    if (!t) return;
    GameObject* go = engine::Instantiate(*t, transform());
    if (!go) return;
    go->transform()->SetLocalPosition(Vector3());
    go->transform()->SetLocalEulerAngles(Vector3());
    go->transform()->SetLocalScale(Vector3(1, 1, 1));
    goModel = go;
}

void ceworld::Start() {
    StartCoroutine(LoadSky(), "LoadSky");
}

Routine ceworld::LoadSky() {
    // The name is read after the wait, so a skybox set during these five frames still counts.
    co_await engine::WaitFrames(5);
    if (skybox.empty()) co_return;
    // A skybox of "7" loads skyboxes/skybox7/7_sky; if that fails, the current sky stays.
    if (auto m = engine::Material::Load(fmt::format("skyboxes/skybox{}/{}_sky", skybox, skybox)))
        engine::RenderSettings::skybox = m;
}

// clang-format off
static engine::ComponentType<CEntItem> kCEntItemType("CEntItem");
static engine::ComponentType<CEntPowerup> kCEntPowerupType("CEntPowerup");
static engine::ComponentType<CEntBomb> kCEntBombType("CEntBomb");
static engine::ComponentType<cecmd> kCecmdType("cecmd", {
    engine::Field("commandline", &cecmd::commandline),
    engine::Field("itemid", &cecmd::itemid),
    engine::Field("reloadtime", &cecmd::reloadtime),
});
static engine::ComponentType<CInfoModel> kCInfoModelType("CInfoModel", {
    engine::Field("index", &CInfoModel::index),
    engine::Field("modelname", &CInfoModel::modelname),
});
static engine::ComponentType<ceworld> kCeworldType("ceworld", {
    engine::Field("distancedraw", &ceworld::distancedraw),
    engine::Field("skybox", &ceworld::skybox),
});
// clang-format on
