// The avatars of the player table: each slot's body built from its skin's template (hit boxes,
// weapon bones, animator, capsule), its audio object, the overhead name tag of a team mate and the
// spectator bar of the bomb mode; and every frame the smoothed movement of the remote bodies, their
// animator parameters, shot pulse, hit reaction and muzzle time-outs, footsteps, the name tags' screen
// places and the body colliders near the local player. Also the zombie look of a body.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/BaseItemInfo.h"
#include "core/GUIDevWeapon.h"
#include "core/GUIM.h"
#include "core/Layers.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "core/PlayerWeaponObject.h"
#include "core/WeaponObject.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "match/PLHHooks.h"
#include "match/PLHUtil.h"
#include "match/PlayerAudio.h"
#include "match/PlayerPhys.h"
#include "match/VoxelControll.h"

using GameClass::PlayerData;
using GameClass::PlayerObject;

namespace {

engine::ComponentType<PLH> kPLHType("PLH");

// Once set, templates that failed to load are not tried again until ResetBodyStatic.
bool templatesLoaded = false;

// Clears the reference at once, so callers may test it right after the call. An empty reference is
// fine.
void Drop(Ref<GameObject>& go) {
    if (go) Object::Destroy(go.get());
    go = {};
}

// Searches inactive children too, which matters because these UI parts may be switched off in
// their templates. The name must match exactly, and the first match wins.
template <typename T>
T* FindChild(GameObject* root, std::string_view name) {
    for (T* c : root->GetComponentsInChildren<T>(true))
        if (c->gameObject()->name == name) return c;
    return nullptr;
}

// For parts looked up without a component type, such as the bar's "Select". The root itself never
// matches. Children are taken from the end of the stack, so among siblings with the same name the
// last one is found.
GameObject* FindChildObject(GameObject* root, std::string_view name) {
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject() != root && t->gameObject()->name == name) return t->gameObject();
        for (int i = 0; i < t->childCount(); ++i) stack.push_back(t->GetChild(i));
    }
    return nullptr;
}

// Puts a UI object at a screen point (pixels, lower left origin) of its root canvas.
void PlaceAtScreenPoint(GameObject* ui, const Vector3& screen) {
    auto* rt = dynamic_cast<engine::RectTransform*>(ui->transform());
    if (!rt) return;
    float scale = 1.0f;
    if (auto* canvas = ui->GetComponentInParent<engine::Canvas>()) {
        // The lower limit keeps the division below from running into a scale factor of 0.
        if (engine::Canvas* root = canvas->rootCanvas()) scale = std::max(root->scaleFactor, 1e-4f);
    }
    // With both anchors in the lower left corner the position counts from there. At a scale factor
    // of 1.5 the pixel (960, 540) becomes (640, 360) in canvas units.
    rt->anchorMin = rt->anchorMax = Vector2(0, 0);
    rt->anchoredPosition = Vector2(screen.x / scale, screen.y / scale);
}

// Takes the id instead of a pointer: the slot can be emptied or filled again during the frame it
// waits, so the record is looked up afterwards.
Routine ZombieHands(int id) {
    co_await WaitFrames(1);
    PlayerData* p = PLH::Get(id);
    if (p && p->po && p->po->anim && p->po->anim->isActiveAndEnabled())
        p->po->anim->Play("w_zombiehands_draw", 1, 0.0f);
}

}  // namespace

PLH* PLH::cs = nullptr;
// The index is the skin number, shared with pgoPlayer and the ragdolls, so reordering the codes
// changes which body a stored skin shows.
const char* const PLH::kSkinCodes[12] = {"sas", "ter", "spe", "gho", "gsg",  "grl",
                                         "mae", "arc", "ava", "mil", "ghat", "bope"};
// A failed load leaves the pointer empty, and the next tag or bar to be created tries again.
std::shared_ptr<engine::Template> PLH::pgoPlayerUI, PLH::pgoPlayerSBLeft, PLH::pgoPlayerSBRight;
// Fully transparent, used to hide the death icon; color_alpha dims the avatar icon of a dead
// player.
const Color PLH::color_null(1, 1, 1, 0);
const Color PLH::color_alpha(0.25f, 0.25f, 0.25f, 0.5f);
Vector3 PLH::cp;
bool PLH::checkphys = false;
Vector3 PLH::uipos;
std::array<engine::Rect, PLH::kSlots> PLH::rPlayer;

void PLH::ResetBodyStatic() {
    cs = nullptr;
    // Belongs together with the clearing of pgoPlayer in ResetStatic: with the flag still set, the
    // next LoadTemplates would return early and leave the list empty.
    templatesLoaded = false;
    pgoPlayerUI.reset();
    pgoPlayerSBLeft.reset();
    pgoPlayerSBRight.reset();
    cp = uipos = Vector3();
    checkphys = false;
    rPlayer = {};
}

void PLH::Awake() {
    cs = this;
    AnswerMessage("OnResize", [] { OnResize(); });
}

void PLH::Start() {
    LoadTemplates();
}

void PLH::Update() {
    UpdateAvatars(Time::deltaTime());
}

void PLH::OnDestroy() {
    // When a second component has taken over cs, the end of the first must not clear it.
    if (cs == this) cs = nullptr;
}

// Called from Start and also from CreatePlayerObject, so a body can be asked for before the
// component's first frame; whichever comes first does the work.
void PLH::LoadTemplates() {
    if (templatesLoaded) return;
    templatesLoaded = true;
    pgoPlayer.assign(12, nullptr);
    for (int i = 0; i < 12; ++i) {
        // Index 0 loads "player/prefab/player_w_sas_prefab". A missing template leaves its entry
        // null and gets no ragdoll.
        auto t = Template::Load(fmt::format("player/prefab/player_w_{}_prefab", kSkinCodes[i]));
        if (!t) continue;
        t->name = fmt::format("player_prefab_{}", t->GetInstanceID());
        pgoPlayer[static_cast<size_t>(i)] = t;
        PLHUtil::CreateRD(GameClass::EntityTypes::Player, t, i);
    }
}

void PLH::DestroyAllNamed(std::string_view name) {
    // Each found object is renamed first, so a destroyed one is never found again.
    while (GameObject* go = GameObject::Find(name, true)) {
        go->name = fmt::format("delete_{}", go->GetInstanceID());
        Object::DestroyImmediate(go);
    }
}

void PLH::CreatePlayerObject(PlayerData* pl, int team, int skin) {
    if (!pl || !pl->po) return;
    LoadTemplates();
    // A skin number past the table falls back to the team's number: skin 40 of team 1 uses entry
    // 1. A negative skin, or one whose template is missing, reaches the same fallback through
    // pick.
    if (skin >= 12) skin = team;
    auto pick = [](int s) -> std::shared_ptr<engine::Template> {
        if (s < 0 || s >= static_cast<int>(pgoPlayer.size())) return nullptr;
        return pgoPlayer[static_cast<size_t>(s)];
    };
    std::shared_ptr<engine::Template> tmpl = pick(skin);
    if (!tmpl) tmpl = pick(team);
    // Without any template the player simply has no body; the record remains usable.
    if (!tmpl) return;

    PlayerObject* po = pl->po.get();
    GameObject* go = engine::Instantiate(*tmpl);
    if (!go) return;
    // The instance id makes the name unique, and it must be set before the bone lookups below,
    // which search by this name.
    go->name = fmt::format("player_{}", go->GetInstanceID());
    po->go = go;
    po->tr = go->transform();
    // Needs go and tr already stored, because it receives only the body record.
    PLHUtil::CreateHB(po);
    po->goHand_R = PLHUtil::FindHand_R(go->name);
    po->goSpine1 = PLHUtil::FindSpine1(go->name);
    po->goHip_R = PLHUtil::FindHip_R(go->name);
    po->anim = go->GetComponent<engine::Animator>();
    Transform* model = go->transform()->Find("model");
    if (!model) model = go->transform()->Find("qvx/model");
    po->goModel = model ? model->gameObject() : nullptr;
    auto* cc = go->AddComponent<engine::CapsuleCollider>();
    // Centre 1 and height 1.8 let the capsule reach from 0.1 to 1.9 above the feet, 0.8 wide.
    cc->center = Vector3(0, 1, 0);
    cc->height = 1.8f;
    cc->radius = 0.4f;
    // Off until BodyCollision finds the local player near and outside the spawn area.
    cc->SetEnabled(false);
    po->cc = cc;
    auto* rb = go->AddComponent<engine::Rigidbody>();
    // The body is placed through its transform every frame, so forces and gravity must not move it
    // as well.
    rb->isKinematic = true;
    po->rb = rb;
    go->layer = Layers::Clip;
    Object::DontDestroyOnLoad(go);
    // Stays hidden until Spawn shows it; UpdateAvatars skips inactive bodies.
    go->SetActive(false);
    if (Controll::voxelplayer)
        go->transform()->SetLocalScale(Vector3(VoxelControll::scl, VoxelControll::scl, VoxelControll::scl));
}

void PLH::CreatePlayerUI(PlayerData* pl) {
    if (!pl || !pl->po) return;
    // Dropped before the tests, so a player who no longer qualifies loses the old tag.
    Drop(pl->po->goUI);
    const PlayerData* local = Get(Controll::localid);
    // Only team mates of a playing local player are tagged. Before the local record exists nobody
    // is; UpdateData for the local player builds the tags of all slots again.
    if (!local || local->team == 2 || pl->localplayer || pl->team != local->team) return;
    if (!pgoPlayerUI) pgoPlayerUI = Template::Load("prefabs/hudui/PlayerPoint");
    if (!pgoPlayerUI) return;
    GameObject* go =
        engine::Instantiate(*pgoPlayerUI, Main::goCanvasDamage ? Main::goCanvasDamage->transform() : nullptr);
    if (!go) return;
    go->name = fmt::format("playerui_{}", go->GetInstanceID());
    if (auto* t = FindChild<engine::Text>(go, "Text")) t->text = PLH::EscapeRich(pl->playername);
    go->SetActive(false);
    pl->po->goUI = go;
}

void PLH::CreatePlayerUISpecBar(PlayerData* pl) {
    if (!pl || !pl->po) return;
    PlayerObject* po = pl->po.get();
    Drop(po->goSB);
    if (pl->team == 2) return;
    // A reference, so the template loaded below stays in the static member for the next bar of
    // that team.
    std::shared_ptr<engine::Template>& tmpl = pl->team == 0 ? pgoPlayerSBLeft : pgoPlayerSBRight;
    if (!tmpl) tmpl = Template::Load(pl->team == 0 ? "prefabs/ui/BarLeft" : "prefabs/ui/BarRight");
    if (!tmpl) return;
    GameObject* go = engine::Instantiate(*tmpl, Main::goCanvas ? Main::goCanvas->transform() : nullptr);
    if (!go) return;
    go->name = fmt::format("playersb_{}", go->GetInstanceID());
    po->goSB = go;
    po->rtSB = go->transform();
    po->imgSB = FindChild<engine::Image>(go, "Icon");
    po->imgSBDeath = FindChild<engine::Image>(go, "DeathIcon");
    po->imgSBBar = FindChild<engine::Image>(go, "Health");
    po->rtSBBar = po->imgSBBar ? po->imgSBBar->transform() : nullptr;
    po->imgSBWeapon = FindChild<engine::Image>(go, "WeaponIcon");
    po->rtSBWeapon = po->imgSBWeapon ? po->imgSBWeapon->transform() : nullptr;
    po->goSBSelect = FindChildObject(go, "Select");
    if (auto* t = FindChild<engine::Text>(go, "Playername")) t->text = PLH::EscapeRich(pl->playername);
    po->tSBText = FindChild<engine::Text>(go, "Text");
    PLHHooks::avatarIcon(po->imgSB.get(), pl->avatar);
    if (po->imgSBBar) po->imgSBBar->color = PLHHooks::teamDarkColor(pl->team);
    // These three calls leave at once when goSB is empty or skip the slot, so they follow its
    // assignment.
    UpdatePlayerUISpecBarHealth(pl);
    UpdatePlayerUISpecBarWeapon(pl);
    UpdatePlayerUISpecBarPositions();
    if (auto* button = go->GetComponent<engine::Button>()) {
        // The listener keeps the id, not the record, so a click after the player has left cannot
        // reach a freed object.
        const int id = pl->id;
        button->onClick.AddListener([id] { SpecPlayer(id); });
    }
    if (po->goSBSelect) po->goSBSelect->SetActive(false);
    go->SetActive(false);
}

void PLH::UpdatePlayerUISpecBarHealth(PlayerData* pl) {
    if (Controll::gamemode != 2 || !pl || !pl->po || !pl->po->goSB) return;
    PlayerObject* po = pl->po.get();
    const int health = std::clamp(pl->health, 0, 100);
    // The full bar is 196 wide: health 75 gives 147. Only the width uses the clamped value; the
    // text shows the stored one.
    if (auto* rt = dynamic_cast<engine::RectTransform*>(po->rtSBBar.get()))
        rt->sizeDelta = Vector2(static_cast<float>(health) / 100.0f * 196.0f, 20.0f);
    if (po->tSBText) po->tSBText->text = std::to_string(pl->health);
    // Between 1 and 99 the icons keep their colours. A player who returns passes through 100 in
    // Spawn, which removes the death look.
    if (pl->health >= 100) {
        if (po->imgSBDeath) po->imgSBDeath->color = color_null;
        if (po->imgSB) po->imgSB->color = Color::white();
    } else if (pl->health <= 0) {
        if (po->imgSBDeath) po->imgSBDeath->color = Color::white();
        if (po->imgSB) po->imgSB->color = color_alpha;
    }
}

void PLH::UpdatePlayerUISpecBarWeapon(PlayerData* pl) {
    if (Controll::gamemode != 2 || !pl || !pl->po || !pl->po->goSB || !pl->currwpn) return;
    PlayerObject* po = pl->po.get();
    GUIDevWeapon::UpdateItemIcon(po->imgSBWeapon.get(),
                                 dynamic_cast<engine::RectTransform*>(po->rtSBWeapon.get()),
                                 pl->currwpn->it.get(), 80, 40, true, -1);
}

void PLH::UpdatePlayerUISpecBarPositions() {
    if (Controll::gamemode != 2) return;
    // One counter per team, so each team has its own column in slot order without gaps: the first
    // bar is at 32, the second at -38, the third at -108.
    std::array<int, 2> n{};
    for (auto& p : player) {
        if (!p || !p->po || !p->po->goSB || p->team < 0 || p->team > 1) continue;
        if (auto* rt = dynamic_cast<engine::RectTransform*>(p->po->rtSB.get()))
            rt->anchoredPosition =
                Vector2(0, 32.0f - 70.0f * static_cast<float>(n[static_cast<size_t>(p->team)]));
        ++n[static_cast<size_t>(p->team)];
    }
}

void PLH::ActivatePlayerUISpecBar(bool val) {
    if (Controll::gamemode != 2) return;
    for (auto& p : player) {
        if (!p || !p->po || !p->po->goSB) continue;
        p->po->goSB->SetActive(val);
        if (val && p->po->goSBSelect) p->po->goSBSelect->SetActive(p->id == PLHHooks::deathCamFollowId());
    }
    // Clicks on the bars need both the event system and the canvas raycaster, so these are on only
    // as long as the bars are.
    if (Main::goEventSystem) Main::goEventSystem->SetActive(val);
    if (Main::goCanvas)
        if (auto* ray = Main::goCanvas->GetComponent<engine::GraphicRaycaster>()) ray->SetEnabled(val);
}

std::shared_ptr<GameClass::PlayerComponent> PLH::CreatePlayerComponent(int id) {
    auto pc = std::make_shared<GameClass::PlayerComponent>();
    GameObject* go = GameObject::Create("pc");
    go->name = fmt::format("PLAYER_{}_COMPONENT_{}", id, go->GetInstanceID());
    pc->go = go;
    pc->tr = go->transform();
    // Both sources get the same settings. They stay separate because Shoot changes the pitch of
    // ash for each shot, which would also bend other sounds on the same source.
    for (Ref<engine::AudioSource>* src : {&pc->afs, &pc->ash}) {
        auto* a = go->AddComponent<engine::AudioSource>();
        a->spatialBlend = 1.0f;
        a->minDistance = 1.0f;
        a->maxDistance = 500.0f;
        a->rolloffMode = engine::AudioRolloffMode::Logarithmic;
        *src = a;
    }
    // Survives scene changes, so only Delete ends it.
    Object::DontDestroyOnLoad(go);
    return pc;
}

void PLH::DestroyPlayerUI(PlayerData* pl) {
    if (!pl || !pl->po) return;
    Drop(pl->po->goUI);
    Drop(pl->po->goSB);
}

// Switches the body and the name tag; the spectator bar stays, since it also lists the dead.
void PLH::SetVisible(PlayerObject* po, bool val) {
    if (!po) return;
    if (po->go) po->go->SetActive(val);
    if (po->goUI) po->goUI->SetActive(val);
}

void PLH::ReceiveDamage(int id, int hitbox) {
    PlayerData* p = Get(id);
    if (!p || !p->po || !p->po->anim || !p->po->anim->isActiveAndEnabled()) return;
    PlayerObject* po = p->po.get();
    // Layer 2 carries the hit reaction and is raised to full weight only while it plays.
    // HitTimeOut lowers it after 0.3 seconds, and another hit within that time starts the period
    // anew.
    po->anim->SetLayerWeight(2, 1.0f);
    po->blayerdamage = true;
    po->layerdamagetime = Time::time() + 0.3f;
    const std::string state =
        fmt::format("{}{}", hitbox == 3 ? "hit_head_" : "hit_body_", engine::Random::Range(0, 2));
    po->anim->Play(state, 2, 0.0f);
}

void PLH::SetPlayerZombie(int id) {
    PlayerData* p = Get(id);
    // A repeated message ends here, so the hands are not drawn again and Controll is not told
    // twice.
    if (!p || !p->po || p->zombie) return;
    p->zombie = true;
    if (p->po->goModel) p->smr = p->po->goModel->GetComponent<engine::SkinnedMeshRenderer>();
    if (p->smr) {
        std::vector<std::shared_ptr<engine::Material>> mats = p->smr->materials();
        // Copies of at most the first two materials, made once and kept, so that Spawn can put the
        // human look back.
        if (p->orgmat.empty())
            for (size_t i = 0; i < mats.size() && i < 2; ++i)
                if (mats[i]) p->orgmat.push_back(engine::Material::Create(*mats[i]));
        if (p->zombiemat.empty()) {
            for (const auto& org : p->orgmat) {
                auto m = engine::Material::Create(*org);
                // The first letter of the material name decides: 'h' takes the shared zombie hand
                // texture, 'b' takes the texture named like its own plus "_z". Any other material
                // remains a plain copy.
                if (!m->name.empty() && m->name[0] == 'h') {
                    m->SetMainTexture(engine::Texture2D::Load("player/texture/hand_def_z"));
                } else if (!m->name.empty() && m->name[0] == 'b' && m->mainTexture()) {
                    m->SetMainTexture(
                        engine::Texture2D::Load("player/texture/" + m->mainTexture()->name + "_z"));
                }
                p->zombiemat.push_back(m);
            }
        }
        p->smr->SetSharedMaterials(p->zombiemat);
    }
    if (cs) cs->StartCoroutine(ZombieHands(id));
    if (p->localplayer) Controll::SetZombie();
}

void PLH::SetPlayerHuman(int id) {
    const PlayerData* p = Get(id);
    if (p && p->localplayer) Controll::SetHuman();
}

void PLH::SetFPSpectatingMode(PlayerData* pl, bool activate) {
    if (!Main::DeathCamFirstPersonNew || !pl || !pl->po) return;
    // The flag makes the switch happen once per change, so repeated calls with the same value do
    // nothing.
    if (activate && !pl->SpectatingMode) {
        pl->SpectatingMode = true;
        pl->po->SetSpectateLayers();
        if (pl->currwpn) SelectWeapon(pl->id, pl->currwpn->slot);
        PLHHooks::watchedHealth(pl);
    } else if (!activate && pl->SpectatingMode) {
        pl->SpectatingMode = false;
        pl->po->SetDefaultLayers();
        // The first-person copy of the weapon in the hands goes with the view.
        if (pl->currwpn && pl->currwpn->deathCamWeapon && pl->currwpn->deathCamWeapon->go)
            pl->currwpn->deathCamWeapon->go->SetActive(false);
    }
}

void PLH::DisablePlayerPhys() {
    for (auto& p : player)
        if (p && !p->localplayer && p->po && p->po->cc) p->po->cc->SetEnabled(false);
}

void PLH::OnResize() {
    // The slots' rows start at the middle of the screen, the first one row height from the top and
    // each next one row further.
    const float half = static_cast<float>(engine::Screen::width()) / 2.0f;
    for (int i = 0; i < kSlots; ++i)
        rPlayer[static_cast<size_t>(i)] = engine::Rect(
            half, GUIM::YRES(32) + GUIM::YRES(32) * static_cast<float>(i), GUIM::YRES(200), GUIM::YRES(32));
}

namespace {

void SmoothMovement(PlayerData* p, float dt) {
    p->updatepos = p->updaterot = true;
    // Covers a share of the remaining gap, so the body slows as it arrives: at 60 frames a second
    // that is 0.22 per frame. The limit of 1 stops a frame longer than about 0.076 seconds from
    // overshooting the target.
    p->lerpPos = Vector3::Lerp(p->lerpPos, p->Pos, std::min(dt * 13.2f, 1.0f));
    p->po->go->transform()->SetPosition(p->lerpPos);
    // The audio object follows the drawn body, so shots are heard from where the player is seen.
    if (p->pc && p->pc->tr) p->pc->tr->SetPosition(p->lerpPos);
    // Takes the shorter way round: from 350 to 10 degrees it passes 0 instead of turning back
    // through 180.
    p->lerpRot[1] = Mathf::LerpAngle(p->lerpRot[1], p->Rot[1], std::min(dt * 10.0f, 1.0f));
    // Only yaw turns the body; looking up or down reaches the animator through trx instead.
    p->po->go->transform()->SetRotation(Quaternion::Euler(0, p->lerpRot[1], 0));
    p->AngleX = Mathf::LerpAngle(p->AngleX, p->trxUnclamped, dt * 10.0f);
}

void DriveAnimator(PlayerData* p, float dt) {
    PlayerObject* po = p->po.get();
    engine::Animator* anim = po->anim && po->anim->isActiveAndEnabled() ? po->anim.get() : nullptr;
    if (anim) {
        const float step = dt * 20.0f;
        anim->SetFloat("rx", p->trx, 0.5f, step);
        // Parameter x takes the forward and back movement and y the sideways one.
        anim->SetFloat("x", static_cast<float>(p->move[1]), 0.5f, step);
        anim->SetFloat("y", static_cast<float>(p->move[0]), 0.5f, step);
        // In the air wins over ducking when both bits are set.
        anim->SetFloat("jump", p->inAir ? 1.0f : p->inDuck ? 2.0f : 0.0f, 0.5f, step);
    }
    if (po->tShootValue > 0.0f) {
        // Falls by 10 per second and stops at 0. It also runs without an active animator, so no
        // old pulse is left for later.
        po->tShootValue = std::max(0.0f, po->tShootValue - 10.0f * dt);
        if (anim) anim->SetFloat("shoot", po->tShootValue);
    }
}

void MuzzleTimeOut(PlayerData* p) {
    GameClass::PlayerWeaponObject* w = p->currwpn.get();
    if (!w || !w->bMuzzle || Time::time() < w->muzzletime) return;
    w->bMuzzle = false;
    // Which flash was picked is not remembered, so all of them are switched off.
    for (auto& m : w->goMuzzle)
        if (m) m->SetActive(false);
}

void HitTimeOut(PlayerObject* po) {
    if (!po->blayerdamage || Time::time() < po->layerdamagetime) return;
    po->blayerdamage = false;
    if (po->anim) po->anim->SetLayerWeight(2, 0.0f);
}

void PlaceNameTag(PlayerData* p) {
    PlayerObject* po = p->po.get();
    if (p->localplayer || !po->goUI) return;
    // Without a camera there is no screen point to compute.
    if (!Controll::csCam) {
        po->goUI->SetActive(false);
        return;
    }
    const bool death = PLHHooks::deathCamShown();
    const float up = death ? (Controll::voxelplayer ? 3.0f : 2.0f) : (Controll::voxelplayer ? 2.8f : 2.0f);
    const Vector3 anchor = po->go->transform()->position() + Vector3(0, up, 0);
    const Vector3 screen =
        death ? PLHHooks::deathCamScreenPoint(anchor) : Controll::csCam->WorldToScreenPoint(anchor);
    // A negative depth means the point lies behind the camera, where its projection would put the
    // tag on screen in a false place.
    if (screen.z < 0.0f) {
        po->goUI->SetActive(false);
        return;
    }
    po->goUI->SetActive(true);
    PLH::uipos = screen;
    PlaceAtScreenPoint(po->goUI.get(), screen);
}

void BodyCollision(PlayerData* p) {
    PlayerObject* po = p->po.get();
    if (p->localplayer || !po->cc) return;
    // Beyond 3 units on either axis the collider keeps its last state, which saves the cast for
    // bodies too far away to touch.
    if (std::abs(p->lerpPos.x - PLH::cp.x) > 3.0f || std::abs(p->lerpPos.z - PLH::cp.z) > 3.0f) return;
    po->cc->SetEnabled(!PlayerPhys::CapsuleCast(p->lerpPos.x, p->lerpPos.y, p->lerpPos.z));
}

}  // namespace

void PLH::UpdateAvatars(float dt) {
    // Read once before the loop, because BodyCollision measures every body against this position.
    cp = Controll::GetPlayerPos();
    // Either axis alone is enough: 6 units along x counts as having left, 4 along x and 4 along z
    // does not.
    checkphys =
        std::abs(cp.x - Controll::lastspawn.x) > 5.0f || std::abs(cp.z - Controll::lastspawn.z) > 5.0f;
    for (int i = 0; i < kSlots; ++i) {
        PlayerData* p = player[static_cast<size_t>(i)].get();
        // Leaves out empty slots, spectators without a body and the dead, whose bodies are
        // inactive.
        if (!p || !p->po || !p->po->go || !p->po->go->activeInHierarchy()) continue;
        // Moves the body first, since the name tag and the collision test below use this frame's
        // position.
        SmoothMovement(p, dt);
        DriveAnimator(p, dt);
        MuzzleTimeOut(p);
        PlayerAudio::UpdateAudio(p, 0.0f, 0.0f, 0.0f);
        HitTimeOut(p->po.get());
        PlaceNameTag(p);
        if (checkphys) BodyCollision(p);
    }
}
