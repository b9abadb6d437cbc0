/*
 * Keeps the map picture, the centre arrow and the teammate dots in step with one followed player.
 * Init prepares it after a map load: it takes the overview object and its size, builds the widgets
 * if they do not exist yet, then sets picture and zoom. Each LateUpdate picks whom to follow and
 * hands over to FollowPlayer, which places everything through ConvertPosition and the shared zoom.
 * The widgets and m_Inited are static while the overview and map size belong to the component, and
 * until m_Inited is set the zoom, texture and follow calls do nothing.
 */
#include "hud/Radar.h"

#include <fmt/format.h>

#include <cmath>

#include "combat/DeathCam.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "core/TEX.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "hud/HUD.h"
#include "match/Controll.h"
#include "match/PLH.h"
#include "net/Client.h"
#include "world/VoxelRadar.h"

using engine::RectTransform;

Radar* Radar::cs = nullptr;
bool Radar::Show = false;
std::shared_ptr<Template> Radar::m_RadarHolderPrefab;
Ref<GameObject> Radar::goRadarHolder, Radar::goMapTexture, Radar::goMyDotIco, Radar::goRadarElements,
    Radar::goPlayerIco, Radar::goBombIco;
Ref<RectTransform> Radar::m_MapTextureRT, Radar::m_MyDotIcoRT;
Ref<engine::RawImage> Radar::m_MapRawImage;
// Read from the holder's rectangle when it is built; ClampPosition takes half of it as the limit
// on either side of the centre.
Vector2 Radar::m_RadarHolderSize;
float Radar::m_MapZoom = 1.0f;
std::array<Ref<RadarIndicator>, Radar::kSlots> Radar::m_PlayerIndicators;
Ref<RadarIndicator> Radar::m_BombIndicator;
bool Radar::m_Inited = false;

static engine::ComponentType<Radar> kRadarType("Radar");
static engine::ComponentType<RadarIndicator> kRadarIndicatorType("RadarIndicator");

namespace {

constexpr float kRad2Deg = 57.29578f;

// Depth-first search by exact name that returns the first match, or null. The root itself is not
// tested, and a child's whole subtree is searched before its next sibling.
GameObject* FindBelow(Transform* root, std::string_view name) {
    for (int i = 0; i < root->childCount(); ++i) {
        Transform* c = root->GetChild(i);
        if (c->gameObject()->name == name) return c->gameObject();
        if (GameObject* go = FindBelow(c, name)) return go;
    }
    return nullptr;
}

// Puts a rect's pivot at `p` in its parent's space (z 0), whatever its anchors.
void SetLocalPosition(RectTransform* rt, Vector2 p) {
    rt->SyncPlacement();
    Vector3 now = rt->localPosition();
    // With anchors and size unchanged, moving anchoredPosition by some amount moves the local
    // position by the same amount, so only the difference is added. From (5, 0) to a wanted (12,
    // -3) that is (7, -3). The first sync makes the starting position current, the second applies
    // the move.
    rt->anchoredPosition = rt->anchoredPosition + Vector2(p.x - now.x, p.y - now.y);
    rt->SyncPlacement();
    rt->SetLocalPosition(Vector3(p.x, p.y, 0));
}

// The heading of a transform on the map, in degrees from world x towards world z.
float Heading(const Transform* t) {
    Vector3 f = t->forward();
    // Facing +x gives 0 degrees, facing +z gives 90 and facing -x gives 180. Height is ignored.
    return std::atan2(f.z, f.x) * kRad2Deg;
}

// Following a player through the spectator camera: the death camera follows a player slot.
bool Spectating() {
    return DeathCam::show() && DeathCam::Mode == DeathCam::DeathCamMode::SpecCam && DeathCam::FollowId() >= 0;
}

}  // namespace

// --- RadarIndicator ------------------------------------------------------------------------------

void RadarIndicator::Init(const std::string& goName) {
    gameObject()->name = goName;
    rtDot = gameObject()->GetComponent<RectTransform>();
    imgDot = gameObject()->GetComponent<engine::Image>();
    SetActive(false);
}

void RadarIndicator::SetActive(bool val) {
    gameObject()->SetActive(val);
}

// --- Radar ---------------------------------------------------------------------------------------

void Radar::ResetStatic() {
    cs = nullptr;
    Show = false;
    m_RadarHolderPrefab.reset();
    for (auto* r : {&goRadarHolder, &goMapTexture, &goMyDotIco, &goRadarElements, &goPlayerIco, &goBombIco})
        r->reset();
    m_MapTextureRT.reset();
    m_MyDotIcoRT.reset();
    m_MapRawImage.reset();
    m_RadarHolderSize = Vector2();
    m_MapZoom = 1.0f;
    for (auto& d : m_PlayerIndicators) d.reset();
    m_BombIndicator.reset();
    // With this cleared, the next Init builds a new holder. The lines above only let go of
    // references and do not destroy the scene objects.
    m_Inited = false;
}

Radar::Radar() {
    AnswerMessage("LoadEnd", [this] { cs = this; });
}

void Radar::OnDestroy() {
    // Another component may have taken over cs on a later "LoadEnd"; the check keeps this one from
    // unregistering it.
    if (cs == this) cs = nullptr;
}

void Radar::Init(float zoom) {
    // The order matters: the texture step reads the overview and the zoom step reads the map size,
    // both found here, and both steps return early unless InitOnce has succeeded.
    InitEverytimeOnMapLoaded();
    InitOnce();
    UpdateMapTexture();
    SetZoom(zoom);
}

void Radar::InitEverytimeOnMapLoaded() {
    GameObject* overview =
        Controll::voxelplayer ? VoxelRadar::goRadar.get() : GameObject::Find("overview", true);
    goRadarOverview = overview;
    // Without an overview m_MapSize keeps its earlier value, and FollowPlayer switches the radar
    // off at its next run.
    if (!overview) return;
    Vector3 s = overview->transform()->localScale();
    // The voxel overview spans the ground with its x and z scale, the classic one with x and y.
    m_MapSize = Controll::voxelplayer ? Vector2(s.x, s.z) : Vector2(s.x, s.y);
}

void Radar::InitOnce() {
    if (m_Inited) return;
    if (!m_RadarHolderPrefab) m_RadarHolderPrefab = Template::Load("prefabs/ui/RadarHolder");
    // Nothing is marked as done here, so a missing prefab or canvas is tried again at the next
    // Init.
    if (!m_RadarHolderPrefab || !Main::goCanvas) return;
    GameObject* holder = engine::Instantiate(*m_RadarHolderPrefab, Main::goCanvas->transform());
    holder->name = fmt::format("RadarHolder_{}", holder->GetInstanceID());
    goRadarHolder = holder;
    if (auto* rt = holder->GetComponent<RectTransform>()) m_RadarHolderSize = rt->rect().size();

    Transform* root = holder->transform();
    goMapTexture = FindBelow(root, "MapTexture");
    goMyDotIco = FindBelow(root, "MyDot");
    goRadarElements = FindBelow(root, "RadarElement");
    goPlayerIco = FindBelow(root, "playerico");
    goBombIco = FindBelow(root, "bombico");
    if (!goMapTexture || !goMyDotIco || !goRadarElements || !goPlayerIco || !goBombIco) {
        // An incomplete holder is not kept: the next map load makes a fresh one and tries again.
        Debug::LogError(fmt::format("radar holder {} lacks a part", holder->name));
        Object::DestroyImmediate(holder);
        goRadarHolder.reset();
        return;
    }
    // The two icons are only patterns for the copies below and stay hidden themselves.
    goPlayerIco->SetActive(false);
    goBombIco->SetActive(false);
    Transform* dots = goRadarElements->transform();
    // Used only to make the object names distinct.
    const int self = gameObject()->GetInstanceID();
    for (int i = 0; i < kSlots; ++i) {
        GameObject* dot = engine::Instantiate(goPlayerIco.get(), dots);
        auto* ind = dot->AddComponent<RadarIndicator>();
        ind->Init(fmt::format("teamDot_{}_{}", i, self));
        m_PlayerIndicators[static_cast<size_t>(i)] = ind;
    }
    GameObject* bomb = engine::Instantiate(goBombIco.get(), dots);
    auto* ind = bomb->AddComponent<RadarIndicator>();
    ind->Init(fmt::format("bombDot_{}", self));
    m_BombIndicator = ind;

    m_MapTextureRT = goMapTexture->GetComponent<RectTransform>();
    m_MapRawImage = goMapTexture->GetComponent<engine::RawImage>();
    m_MyDotIcoRT = goMyDotIco->GetComponent<RectTransform>();
    // Set last, after every reference is in place, because the other methods take it as leave to
    // use them.
    m_Inited = true;
}

void Radar::SetActive(bool val) {
    // Show is recorded even when there is no holder yet.
    Show = val;
    if (goRadarHolder) goRadarHolder->SetActive(val);
}

void Radar::SetZoom(float zoom) {
    if (!m_Inited) return;
    m_MapZoom = zoom;
    // Turns world units into picture units: a 100 by 80 map at zoom 4 gives (400, 320).
    // ConvertPosition uses the same zoom, so picture and dots stay in scale with each other.
    if (m_MapTextureRT) m_MapTextureRT->sizeDelta = m_MapSize * zoom;
}

void Radar::UpdateMapTexture(std::shared_ptr<engine::Texture2D> texture) {
    if (!m_Inited) return;
    // A texture passed in wins. Otherwise the overview's material supplies it, and the result is
    // null if the renderer, the material or a 2D main texture is missing.
    if (!texture) {
        if (GameObject* overview = goRadarOverview.get()) {
            auto* r = overview->GetComponent<engine::Renderer>();
            auto m = r ? r->sharedMaterial() : nullptr;
            texture = m ? std::dynamic_pointer_cast<engine::Texture2D>(m->mainTexture()) : nullptr;
        } else {
            texture = TEX::tGray;
        }
    }
    if (m_MapRawImage) m_MapRawImage->texture = texture;
    // The voxel overview sits at the map's corner: the picture hangs from its lower left.
    if (Controll::voxelplayer && m_MapTextureRT) m_MapTextureRT->pivot = Vector2(0, 0);
}

Vector2 Radar::ConvertPosition(Vector3 position) const {
    Vector3 o = goRadarOverview ? goRadarOverview->transform()->position() : Vector3();
    // The sign is reversed because the picture moves against the player. With the overview at the
    // origin and zoom 4, a player at x 10, z 5 puts the picture at (-40, -20).
    return Vector2(o.x - position.x, o.z - position.z) * m_MapZoom;
}

Vector2 Radar::ClampPosition(Vector2 position) {
    const float hx = m_RadarHolderSize.x * 0.5f, hy = m_RadarHolderSize.y * 0.5f;
    // Each axis is limited separately, so a distant dot slides along the frame's edge. In a 200 by
    // 200 frame, (150, 30) becomes (100, 30).
    return Vector2(Mathf::Clamp(position.x, -hx, hx), Mathf::Clamp(position.y, -hy, hy));
}

void Radar::LateUpdate() {
    if (!Show) return;
    const bool spec = Spectating();
    FollowPlayer(spec ? DeathCam::FollowId() : Controll::localid, spec);
}

void Radar::FollowPlayer(int followId, bool specCam) {
    if (!m_Inited) return;
    // All markers are hidden before any early return, so a dot from the previous frame cannot
    // linger when its player dies, leaves or changes team.
    for (auto& d : m_PlayerIndicators)
        if (d) d->SetActive(false);
    if (m_BombIndicator) m_BombIndicator->SetActive(false);
    if (!goRadarOverview) {
        SetActive(false);
        return;
    }

    const bool offline = !Client::cs || Client::cs->isOffline();
    // Stays empty when playing offline without the spectator camera; the picture and arrow still
    // move then, but no dots are drawn.
    std::optional<int> team;
    Transform* followed = nullptr;
    if (!offline || specCam) {
        const GameClass::PlayerData* p = PLH::Get(followId);
        if (!p || !p->po || !p->po->go) return;
        team = p->team;
        // The spectated player is followed through its own object, the local one through the
        // controller's transform.
        followed = specCam ? p->po->go->transform() : Controll::GetPlayerTransform();
    } else {
        followed = Controll::GetPlayerTransform();
    }
    if (!followed || !m_MapTextureRT) return;

    SetLocalPosition(m_MapTextureRT.get(), ConvertPosition(followed->position()));
    // Facing +z gives a heading of 90 and so a rotation of 0: the arrow's unturned picture stands
    // for +z, which is up on the radar.
    if (m_MyDotIcoRT) m_MyDotIcoRT->SetLocalEulerAngles(Vector3(0, 0, Heading(followed) - 90.0f));

    if (!team) return;
    // Dots shrink with the zoom but never below half size: zoom 3 gives 0.5, zoom 5.6 gives 0.8,
    // zoom 7 or more gives 1.
    const float scale = Mathf::Clamp(m_MapZoom / 7.0f, 0.5f, 1.0f);
    for (int i = 0; i < kSlots; ++i) {
        if (i == followId) continue;
        const GameClass::PlayerData* p = PLH::Get(i);
        RadarIndicator* dot = m_PlayerIndicators[static_cast<size_t>(i)].get();
        if (!dot || !p || !p->po || !p->po->go || p->health == 0 || p->team != *team) continue;
        dot->SetActive(true);
        if (!dot->rtDot) continue;
        // Subtracting the two offsets cancels the overview's origin and leaves the teammate's
        // distance from the followed player times the zoom. With the picture at (-40, -20) and a
        // teammate at x 13, z 5, the offset is (-52, -20) and the dot lands at (12, 0). This needs
        // the picture to have been placed earlier in the same call.
        SetLocalPosition(dot->rtDot.get(),
                         ClampPosition(m_MapTextureRT->anchoredPosition - ConvertPosition(p->lerpPos)));
        // No 90 degrees are taken off here, unlike the arrow: an unturned dot stands for facing
        // +x.
        dot->rtDot->SetLocalEulerAngles(Vector3(0, 0, Heading(p->po->go->transform())));
        dot->rtDot->SetLocalScale(Vector3(scale, scale, scale));
        // The range check guards the array index; for a team outside 0 to 2 the dot keeps the
        // colour it had.
        if (dot->imgDot && *team >= 0 && *team < 3)
            dot->imgDot->color = HUD::color_team[static_cast<size_t>(*team)];
    }
}
