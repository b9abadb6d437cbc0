// Hand grenades of the local player: the offline throw, the throw preview with its bounce markers,
// and going back to the weapon held before.
#include "combat/Grenade.h"
#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "engine/render/Material.h"
#include "engine/time/Time.h"
#include "match/Controll.h"
#include "match/VoxelControll.h"

namespace {

// Turns the view angles into a throw direction and uses it in two places: the preview drawn while
// a grenade is held, and the launch itself. UpdateGrenade picks between drawing and hiding by the
// class of the held item, so it has to run repeatedly for the path to follow the aim. The line and
// bounce markers are built on first need, then kept and switched on and off. An id without its own
// template, such as 92, gets the default path.
const char* GrenadeTemplate(int wid) {
    switch (wid) {
        case 64:
            return "prefabs/grenades/hegrenade";
        case 65:
            return "prefabs/grenades/smokegrenade";
        case 66:
            return "prefabs/grenades/flashgrenade";
        case 93:
            return "prefabs/grenades/firegrenade";
        default:
            return "prefabs/obj";
    }
}

}  // namespace

// The pitch axis comes from the already yawed direction, so looking up or down tilts along the
// current heading. The negated angle belongs to the order of the cross product; changing one alone
// would flip the vertical aim.
Vector3 Shooter::GrenadeDirection() {
    const Vector3 yawed = Quaternion::AngleAxis(Controll::GetPlayerRotY(), base_bankingAxis) * base_direction;
    const Vector3 side = Vector3::Cross(yawed, base_bankingAxis);
    return Quaternion::AngleAxis(-Controll::GetPlayerRotX(), side) * yawed;
}

Grenade* Shooter::CreateGrenade(int wid) {
    ++grenades;
    const auto t = Template::Load(GrenadeTemplate(wid));
    // Without a loadable template the throw still goes on with a bare object, since the Grenade
    // component is added below.
    GameObject* go = t ? engine::Instantiate(*t) : GameObject::Create("obj");
    go->name = "obj_" + std::to_string(go->GetInstanceID());
    Transform* tr = go->transform();
    if (wid == 64 || wid == 65 || wid == 66 || wid == 92 || wid == 93)
        tr->SetLocalScale(Vector3(0.05f, 0.05f, 0.05f));
    tr->SetPosition(Controll::GetPlayerCameraPos());
    tr->SetLocalEulerAngles(Vector3(Controll::GetPlayerRotX(), Controll::GetPlayerRotY(), 0));
    const Vector3 dir = GrenadeDirection();
    auto* g = go->AddComponent<Grenade>();
    g->m_Type = wid == 65 ? 1 : wid == 66 ? 2 : 0;
    g->m_Direction = dir;
    g->m_Force = 30.0f * (Controll::voxelplayer ? VoxelControll::scl : 1.0f);
    g->m_Gravity = -9.8f;
    g->m_Friction = 0.6f;
    g->m_Bounce = 0.5f;
    // Must precede the velocity, which is derived from the force: at a scale of 1, id 93 leaves at
    // 60 and the others at 30.
    if (wid == 93) {
        g->m_Force *= 2.0f;
        g->m_Bounce = 0;
    }
    g->m_CurrentVelocity = dir * g->m_Force;
    g->rx = Controll::GetPlayerRotX();
    g->ry = Controll::GetPlayerRotY();
    g->BounceEffect = 1;
    g->ExplodeEffect = 0;
    // Real time, so the three seconds do not stretch or shrink with the time scale.
    g->tExplodeTime = Time::realtimeSinceStartup() + 3.0f;
    g->SetEnabled(true);
    return g;
}

void Shooter::UpdateGrenade() {
    if (!Controll::active || !currweapon) return;
    if (currweapon->it && currweapon->it->subid == 8)
        PredictGrenade(currweapon->it->id);
    else
        HidePredictGrenade();
}

void Shooter::PredictGrenade(int wid) {
    if (!Controll::voxelplayer && !Controll::goCharacter) return;
    const Vector3 dir = GrenadeDirection();
    const Vector3 start = Controll::GetPlayerCameraPos();
    const float scl = VoxelControll::scl;
    int points = 64;
    if (Controll::voxelplayer && wid == 93) {
        ProjectilePredict::Set(2, start, dir, scl * 60.0f, -9.8f, 0.6f, 0.1f, dir * 30.0f * scl * 2.0f);
        points = 128;
    } else if (Controll::voxelplayer) {
        ProjectilePredict::Set(3, start, dir, scl * 30.0f, -9.8f, 0.6f, 0.5f, dir * 30.0f * scl);
    } else {
        ProjectilePredict::Set(3, start, dir, 30.0f, -9.8f, 0.6f, 0.5f, dir * 30.0f);
    }
    ProjectilePredict::Calc(points, Time::smoothDeltaTime());
    if (!goLR) {
        GameObject* go = GameObject::Create("grenade_predict");
        auto* lr = go->AddComponent<engine::LineRenderer>();
        if (auto m = engine::Material::Load("materials/grenade_predict")) lr->SetSharedMaterials({m});
        lr->SetWidth(0.1f * scl, 0.1f * scl);
        lr->startColor = Color(0, 0, 0, 0);
        lr->shadowCastingMode = engine::ShadowCastingMode::Off;
        lr->receiveShadows = false;
        // The points are taken in the line object's own space, so it must stay unmoved for the
        // path to match the world.
        lr->useWorldSpace = false;
        goLR = go;
        csLR = lr;
    }
    switch (wid) {
        case 64:
            csLR->endColor = cPredict[0];
            break;
        case 65:
            csLR->endColor = cPredict[1];
            break;
        case 66:
            csLR->endColor = cPredict[2];
            break;
        case 93:
            csLR->endColor = cPredict[3];
            break;
        default:
            break;
    }
    csLR->SetPositions(ProjectilePredict::Get());
    PredictBounce();
    if (!goLR->activeSelf()) goLR->SetActive(true);
}

void Shooter::PredictBounce() {
    const auto& bounces = ProjectilePredict::GetBounces();
    // Bounces beyond the number of marker slots go unmarked.
    const size_t n = std::min<size_t>(bounces.size(), goBounce.size());
    if (!pgoBounce) pgoBounce = Template::Load("prefabs/Bounce");
    for (size_t i = 0; i < n; ++i) {
        if (!goBounce[i]) {
            if (!pgoBounce) break;
            goBounce[i] = engine::Instantiate(*pgoBounce);
        }
        GameObject* m = goBounce[i];
        m->SetActive(true);
        // A zero normal gives no direction to look along, so the marker keeps its rotation.
        // Turning comes before placing because the offset follows the marker's forward axis, which
        // then lies along the normal and lifts it 0.05 off the surface.
        if (bounces[i].normal.sqrMagnitude() > 0)
            m->transform()->SetRotation(Quaternion::LookRotation(bounces[i].normal));
        m->transform()->SetPosition(bounces[i].point + m->transform()->forward() * 0.05f);
    }
    // Hides markers left over from a path with more bounces.
    for (size_t i = n; i < goBounce.size(); ++i)
        if (goBounce[i]) goBounce[i]->SetActive(false);
}

// The line's active state stands for the whole preview, so repeated calls return early once it is
// hidden.
void Shooter::HidePredictGrenade() {
    Shooter* s = cs;
    if (!s || !s->goLR || !s->goLR->activeSelf()) return;
    s->goLR->SetActive(false);
    for (auto& m : s->goBounce)
        if (m) m->SetActive(false);
}

void Shooter::LastSelectWeapon() {
    if (lastweaponslot < 0) return;
    // Read before the switch changes the held slot; storing it afterwards lets repeated calls swap
    // between two weapons.
    const int held = HeldSlot();
    SelectWeapon(lastweaponslot, false, false);
    lastweaponslot = held;
}
