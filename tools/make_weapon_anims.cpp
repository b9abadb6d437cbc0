// Writes the first-person animations of every weapon of the item catalogue: the key texts
// Res/adata/f/f_<code>_<anim>.txt and their events texts f_<code>_<anim>_events.txt under a
// resources folder, for wield, reload, attack and inspect (and attack2 for the melee class).
//
// The poses are solved on the real view model: the catalogue is loaded, each weapon is assembled
// in the arms as the game does it, and every key pose is given as where the weapon should be in
// front of the camera and where the left hand should rest (on the handguard, on the magazine, out
// of sight). The right arm is turned and moved so that the weapon, fixed in its hand by the
// weapon's placement values, lands there; the left arm so that its hand lands on its point. A key
// pose may also swing the whole rig about the grip (recoil, a draw, a look at the weapon). Keys
// are read back from the arm objects, so they fit the rig as the game builds it.
//
// Reloads of weapons with a magazine part carry the magazine in the left hand; rifles, submachine
// guns and machine guns let go of the weapon for the bolt, the weapon then floating on its own
// keys. The output is the same on every run. Usage: make_weapon_anims <resources folder>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "HeadlessEngine.h"
#include "ToolCommandLine.h"
#include "app/GameSetup.h"
#include "core/Anim.h"
#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/Main.h"
#include "core/WeaponObject.h"
#include "core/WeaponText.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "weapons_data/FWeapon.h"
#include "weapons_data/VCGen.h"
#include "weapons_data/WAnim.h"

namespace fs = std::filesystem;
using GameClass::AnimFrame;
using GameClass::AnimLine;

namespace {

// Weapon classes of the catalogue.
enum Class { Pistol = 0, Shotgun, Smg, Rifle, Sniper, MachineGun, Melee, Block, Grenade, Launcher };

float Round4(float v) {
    const float r = std::round(v * 10000.0f) / 10000.0f;
    return r == 0.0f ? 0.0f : r;  // no "-0"
}

Vector3 Round4(const Vector3& v) {
    return {Round4(v.x), Round4(v.y), Round4(v.z)};
}

// Angles in [0, 360) whose difference from `near` lies within 180, so that interpolating them
// linearly takes the short way.
Vector3 Unwrap(Vector3 e, const Vector3& near) {
    auto one = [](float a, float n) {
        while (a - n > 180.0f) a -= 360.0f;
        while (a - n < -180.0f) a += 360.0f;
        return a;
    };
    return {one(e.x, near.x), one(e.y, near.y), one(e.z, near.z)};
}

struct Placement {
    Vector3 pos{11.75f, -0.98f, 3.58f}, rot{90, 0, 0}, scl{0.7407364f, 0.7407364f, 0.7407364f};
    Vector3 camera{0.4f, -0.4f, 0.8f}, rhandPos{-0.039f, -0.137f, -0.986f}, rhandRot{270, 270, 0};
};

Placement ReadPlacement(const fs::path& file) {
    Placement p;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const auto t = WeaponText::SplitTokens(line);
        if (t.size() < 4) continue;
        const Vector3 v(WeaponText::ParseFloat(t[1]).value_or(0), WeaponText::ParseFloat(t[2]).value_or(0),
                        WeaponText::ParseFloat(t[3]).value_or(0));
        if (t[0] == "weapon_pos") p.pos = v;
        if (t[0] == "weapon_rot") p.rot = v;
        if (t[0] == "weapon_scl") p.scl = v;
        if (t[0] == "camera_pos") p.camera = v;
        if (t[0] == "rhand_pos") p.rhandPos = v;
        if (t[0] == "rhand_rot") p.rhandRot = v;
    }
    return p;
}

// Where the left hand goes in a key pose.
enum class Left { Grip, Magazine, BelowWell, ShellPort, Low };

struct Spec {
    Spec(Vector3 rigEuler_ = {}, Vector3 rigMove_ = {}, Vector3 tiltEuler_ = {}, Left left_ = Left::Grip,
         Vector3 rightMove_ = {}, bool fromShoulder_ = false)
        : rigEuler(rigEuler_),
          rigMove(rigMove_),
          tiltEuler(tiltEuler_),
          left(left_),
          rightMove(rightMove_),
          fromShoulder(fromShoulder_) {}
    Vector3 rigEuler;   // the whole rig turned about the grip (or about the right shoulder)
    Vector3 rigMove;    // and moved, in camera space
    Vector3 tiltEuler;  // the weapon alone turned about its grip
    Left left;
    Vector3 rightMove;  // the right arm's hand moved off the grip (the weapon then floats)
    bool fromShoulder;
};

// The local placements of the four arm objects: tracks 0-7.
struct Pose {
    std::array<Vector3, 8> v;
};

class Rig {
public:
    Rig(GameClass::WeaponObject& wo, const Placement& pl, int cls) : m_wo(wo), m_pl(pl), m_cls(cls) {
        m_root = wo.tr.get();
        // The root sits where the game puts it under the camera.
        m_root->SetLocalPosition(pl.camera);
        m_weapon = wo.goWeapon ? wo.goWeapon->transform() : nullptr;
        m_lup = wo.goLArm[0]->transform();
        m_ldown = wo.goLArm[1]->transform();
        m_rup = wo.goRArm[0]->transform();
        m_rdown = wo.goRArm[1]->transform();
        if (m_weapon) {
            // In the hand, as the weapon's parent track puts it.
            m_weapon->SetParent(m_rdown, false);
            m_weapon->SetLocalPosition(pl.pos);
            m_weapon->SetLocalEulerAngles(pl.rot);
            m_weapon->SetLocalScale(pl.scl.x != 0 ? pl.scl : WAnim::WeaponInHandScale);
            // At rest the weapon is where the placement values alone put it: the right arm at
            // its placement, the forearm straight.
            m_rup->SetLocalPosition(pl.rhandPos);
            m_rup->SetLocalEulerAngles(pl.rhandRot);
            m_rdown->SetLocalPosition(Vector3(12, 2, 0));
            m_rdown->SetLocalRotation(Quaternion::identity());
            m_restGrip = m_weapon->position();
            m_restRot = m_weapon->rotation();
        }
        if (wo.goMagazine) {
            Transform* m = wo.goMagazine->transform();
            wo.vMagazinePos = m->localPosition();
            wo.vMagazineRot = m->localEulerAngles();
            if (auto* mr = wo.goMagazine->GetComponent<engine::MeshRenderer>())
                m_magPoint = m_weapon->InverseTransformPoint(mr->bounds().center);
            else
                m_magPoint = m->localPosition() + Vector3(0, -3, 0);
        }
        if (wo.goStock) {
            wo.vStockPos = wo.goStock->transform()->localPosition();
            wo.vStockRot = wo.goStock->transform()->localEulerAngles();
        }
    }

    bool hasMagazine() const { return static_cast<bool>(m_wo.goMagazine); }

    // Solves the arms for a key pose.
    Pose Compose(const Spec& s) {
        // Every pose starts from the weapon at rest and turns it about its trigger.
        const Vector3 grip = m_restGrip;
        SolveRight(grip, m_restRot * Quaternion::Euler(s.tiltEuler));

        Vector3 hand;
        switch (s.left) {
            case Left::Grip:
                hand = OnWeapon(GripPoint());
                break;
            case Left::Magazine:
                hand = OnWeapon(m_magPoint);
                break;
            case Left::BelowWell:
                hand = OnWeapon(m_magPoint + Vector3(0, -5, 0));
                break;
            case Left::ShellPort:
                hand = OnWeapon(Vector3(3, -2.5f, 0));
                break;
            case Left::Low:
                hand = Vector3(-0.28f, -0.62f, 0.25f);
                break;
        }
        SolveLeft(hand);

        // The whole rig about the grip: both upper arms are children of the root.
        const Quaternion q = Quaternion::Euler(s.rigEuler);
        const Vector3 pivot =
            m_root->InverseTransformPoint(s.fromShoulder ? grip + Vector3(0, -0.3f, -0.6f) : grip);
        for (Transform* up : {m_lup, m_rup}) {
            up->SetLocalPosition(pivot + q * (up->localPosition() - pivot) + s.rigMove);
            up->SetLocalRotation(q * up->localRotation());
        }
        m_weaponInRoot = {m_weapon ? m_root->InverseTransformPoint(m_weapon->position()) : Vector3(),
                          m_weapon
                              ? (Quaternion::Inverse(m_root->rotation()) * m_weapon->rotation()).eulerAngles()
                              : Vector3()};
        m_rup->SetLocalPosition(m_rup->localPosition() + s.rightMove);

        Pose p;
        const Transform* arms[4] = {m_lup, m_ldown, m_rup, m_rdown};
        for (size_t k = 0; k < 4; ++k) {
            p.v[2 * k] = Round4(arms[k]->localPosition());
            p.v[2 * k + 1] = Round4(arms[k]->localEulerAngles());
        }
        return p;
    }

    // The weapon's placement in the arms' root for the last composed pose, had the right hand
    // held it: tracks 8 and 9 while the weapon floats.
    std::pair<Vector3, Vector3> WeaponInRoot() const { return m_weaponInRoot; }

    // The magazine's placement in the left lower arm for the pose just composed: tracks 10 and 11
    // while it rides in the hand.
    std::pair<Vector3, Vector3> MagazineInHand() const {
        Transform* m = m_wo.goMagazine->transform();
        return {Round4(m_ldown->InverseTransformPoint(m->position())),
                Round4((Quaternion::Inverse(m_ldown->rotation()) * m->rotation()).eulerAngles())};
    }

private:
    Vector3 OnWeapon(const Vector3& modelPoint) const {
        return m_weapon ? m_weapon->TransformPoint(modelPoint) : Vector3(0.1f, -0.2f, 0.6f);
    }

    // Where the left hand holds the weapon, in model texels from the trigger.
    Vector3 GripPoint() const {
        switch (m_cls) {
            case Pistol:
                return {-1.5f, -6.5f, -2.0f};
            case Shotgun:
                return {13.0f, -2.0f, 0.0f};
            case Sniper:
                return {15.0f, -2.5f, 0.0f};
            case Launcher:
                return {9.0f, -3.0f, 0.0f};
            default:
                return {11.0f, -2.5f, 0.0f};
        }
    }

    // The right forearm turned so that the weapon it holds has world rotation `weaponRot`, the
    // upper arm coming from below and behind, then the whole arm moved so the weapon's trigger is
    // at `grip`.
    void SolveRight(const Vector3& grip, const Quaternion& weaponRot) {
        const Quaternion lower = weaponRot * Quaternion::Inverse(Quaternion::Euler(m_pl.rot));
        const Vector3 upperDir = Vector3(-0.2f, 0.45f, 0.87f).normalized();
        const Quaternion upper = Quaternion::FromToRotation(lower * Vector3::right(), upperDir) * lower;
        m_rup->SetLocalRotation(Quaternion::Inverse(m_root->rotation()) * upper);
        m_rup->SetLocalPosition(Vector3(0, 0, 0));
        m_rdown->SetLocalRotation(Quaternion::Inverse(upper) * lower);
        m_rdown->SetLocalPosition(Vector3(12, 2, 0));
        const Vector3 at = m_weapon ? m_weapon->position() : m_rdown->TransformPoint(Vector3(12, 0, 0));
        m_rup->SetLocalPosition(m_root->InverseTransformPoint(grip) - m_root->InverseTransformPoint(at));
    }

    // The left forearm reaching up to `hand` from the lower left, the thumb side up, then the arm
    // moved so the hand's centre is there.
    void SolveLeft(const Vector3& hand) {
        const Vector3 shoulder(-0.38f, -0.6f, -0.2f);
        const Vector3 along = (hand - shoulder).normalized();
        const Vector3 forearm = (along + Vector3(0, 0.35f, 0)).normalized();
        const Vector3 upperDir = (along + Vector3(0, -0.35f, 0)).normalized();
        // The lower arm runs along -x from the elbow to the hand.
        const Vector3 x = -forearm;
        const Vector3 z = (Vector3::up() - x * Vector3::Dot(Vector3::up(), x)).normalized();
        const Quaternion lower = Quaternion::FromBasis(x, Vector3::Cross(z, x), z);
        const Quaternion upper = Quaternion::FromToRotation(lower * Vector3::left(), upperDir) * lower;
        m_lup->SetLocalRotation(Quaternion::Inverse(m_root->rotation()) * upper);
        m_lup->SetLocalPosition(Vector3(0, 0, 0));
        m_ldown->SetLocalRotation(Quaternion::Inverse(upper) * lower);
        m_ldown->SetLocalPosition(Vector3(-12, 2, 0));
        const Vector3 at = m_ldown->TransformPoint(Vector3(-9, 0, 0));
        m_lup->SetLocalPosition(m_root->InverseTransformPoint(hand) - m_root->InverseTransformPoint(at));
    }

    GameClass::WeaponObject& m_wo;
    Placement m_pl;
    int m_cls;
    Transform *m_root, *m_weapon, *m_lup, *m_ldown, *m_rup, *m_rdown;
    Vector3 m_magPoint;
    Vector3 m_restGrip{0.4f, -0.4f, 0.8f};
    Quaternion m_restRot = Quaternion::identity();
    std::pair<Vector3, Vector3> m_weaponInRoot;
};

// One animation under construction: keys by track and frame, and event lines.
class Clip {
public:
    Clip() {
        for (int k = 0; k < WAnim::MAXLINE; ++k) {
            auto line = std::make_shared<AnimLine>();
            line->t = kKinds[static_cast<size_t>(k)];
            m_lines.push_back(line);
        }
    }
    void Key(int track, int frame, const Vector3& v) {
        auto f = std::make_shared<AnimFrame>();
        f->id = frame;
        f->v = v;
        m_lines[static_cast<size_t>(track)]->frame[static_cast<size_t>(frame)] = f;
    }
    // A parent track is attached between any two keys, so a phase's two keys must be its only ones.
    void Unkey(int track, int frame) {
        m_lines[static_cast<size_t>(track)]->frame[static_cast<size_t>(frame)].reset();
    }
    // Tracks 0-7 from a pose. The lower arms' positions never change, so they are keyed once.
    void Arms(int frame, const Pose& p) {
        for (int k = 0; k < 8; ++k) {
            if ((k == 2 || k == 6) && frame != 0) continue;
            Key(k, frame, p.v[static_cast<size_t>(k)]);
        }
    }
    void Sound(int frame, const std::string& clip) { m_events.push_back(Event(frame) + " sound " + clip); }
    void EjectShell(int frame) { m_events.push_back(Event(frame) + " ejectshell"); }

    void Bind(const GameClass::WeaponObject& wo) {
        const Ref<GameObject> objs[16] = {wo.goLArm[0],  wo.goLArm[0], wo.goLArm[1],  wo.goLArm[1],
                                          wo.goRArm[0],  wo.goRArm[0], wo.goRArm[1],  wo.goRArm[1],
                                          wo.goWeapon,   wo.goWeapon,  wo.goMagazine, wo.goMagazine,
                                          wo.goMagazine, wo.goWeapon,  wo.goStock,    wo.goStock};
        for (size_t k = 0; k < 16; ++k) m_lines[k]->go = objs[k];
    }
    const std::vector<std::shared_ptr<AnimLine>>& lines() const { return m_lines; }
    const std::vector<std::string>& events() const { return m_events; }

private:
    static std::string Event(int frame) { return "frame " + std::to_string(frame); }
    static constexpr std::array<int, 16> kKinds = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 3, 3, 0, 1};
    std::vector<std::shared_ptr<AnimLine>> m_lines;
    std::vector<std::string> m_events;
};

bool IsGun(int cls) {
    return cls == Pistol || cls == Shotgun || cls == Smg || cls == Rifle || cls == Sniper ||
           cls == MachineGun || cls == Launcher;
}

// The parent tracks at frame 0: weapon and magazine where they belong (one key: never attached).
void Parents(Clip& c, Rig& rig) {
    c.Key(13, 0, Vector3());
    if (rig.hasMagazine()) c.Key(12, 0, Vector3());
}

Clip Wield(Rig& rig, int cls) {
    Clip c;
    Parents(c, rig);
    // Brought up from below, the muzzle rising to the front.
    const Left grip = Left::Grip;
    c.Arms(0, rig.Compose({Vector3(40, 10, -25), Vector3(0, -0.1f, 0), {}, grip, {}, true}));
    c.Arms(10, rig.Compose({Vector3(12, 4, -10), Vector3(0, -0.02f, 0), {}, grip, {}, true}));
    c.Arms(16, rig.Compose({Vector3(-2, 0, 0), Vector3(0, 0.005f, 0), {}, grip, {}, true}));
    c.Arms(20, rig.Compose({}));
    c.Sound(1, cls == Melee ? "knife_draw" : (cls == Grenade || cls == Block ? "grenade_draw" : "wpn_draw"));
    return c;
}

Clip Attack(Rig& rig, int cls) {
    Clip c;
    Parents(c, rig);
    if (cls == Melee) {
        c.Arms(0, rig.Compose({}));
        c.Arms(4, rig.Compose({Vector3(-10, 25, -20), Vector3(0.05f, 0.03f, 0)}));
        c.Arms(9, rig.Compose({Vector3(15, -40, 25), Vector3(-0.12f, -0.03f, 0.08f)}));
        c.Arms(16, rig.Compose({}));
        c.Sound(4, "knife_slash");
    } else if (cls == Grenade || cls == Block) {
        c.Arms(0, rig.Compose({}));
        c.Arms(6, rig.Compose({Vector3(-35, 0, -10), Vector3(0.05f, 0.12f, -0.15f)}));
        c.Arms(11, rig.Compose({Vector3(30, 0, 0), Vector3(0, 0.05f, 0.25f)}));
        c.Arms(22, rig.Compose({}));
        if (cls == Grenade) c.Sound(2, "grenade_pin");
        c.Sound(10, "grenade_throw");
    } else if (cls == Shotgun || cls == Sniper) {
        // A heavy kick, then the pump or the bolt.
        c.Arms(0, rig.Compose({}));
        c.Arms(3, rig.Compose({Vector3(-9, 0, 0), Vector3(0, 0.015f, -0.07f)}));
        c.Arms(12, rig.Compose({Vector3(-2, 0, 5), Vector3()}));
        c.Arms(16, rig.Compose({Vector3(-2, 0, 8), Vector3(0, 0, -0.03f)}));
        c.Arms(24, rig.Compose({}));
        c.Sound(12, cls == Shotgun ? "wpn_pump" : "wpn_boltpull");
        c.EjectShell(14);
    } else {
        c.Arms(0, rig.Compose({}));
        c.Arms(2, rig.Compose({Vector3(-4, 0, 0), Vector3(0, 0.008f, -0.04f)}));
        c.Arms(7, rig.Compose({}));
        c.EjectShell(0);
    }
    return c;
}

Clip Attack2(Rig& rig) {
    Clip c;
    Parents(c, rig);
    c.Arms(0, rig.Compose({}));
    c.Arms(6, rig.Compose({Vector3(-8, 0, 0), Vector3(0, 0, -0.1f)}));
    c.Arms(10, rig.Compose({Vector3(6, 0, 0), Vector3(0, 0.02f, 0.18f)}));
    c.Arms(22, rig.Compose({}));
    c.Sound(7, "knife_stab");
    return c;
}

Clip Inspect(Rig& rig, int cls) {
    Clip c;
    Parents(c, rig);
    c.Arms(0, rig.Compose({}));
    if (IsGun(cls)) {
        c.Arms(14, rig.Compose({Vector3(-10, -35, 45), Vector3(-0.06f, 0.05f, -0.05f)}));
        c.Arms(40, rig.Compose({Vector3(-15, -30, 40), Vector3(-0.06f, 0.05f, -0.05f)}));
        c.Arms(54, rig.Compose({Vector3(5, 20, -10), Vector3(0, 0.02f, 0)}));
        c.Arms(70, rig.Compose({}));
    } else {
        c.Arms(16, rig.Compose({Vector3(0, 0, 70), Vector3(-0.05f, 0.05f, 0)}));
        c.Arms(40, rig.Compose({Vector3(-10, 10, 80), Vector3(-0.05f, 0.05f, 0)}));
        c.Arms(60, rig.Compose({}));
    }
    c.Sound(10, "wpn_inspect");
    return c;
}

Clip Reload(Rig& rig, int cls) {
    Clip c;
    Parents(c, rig);
    c.Arms(0, rig.Compose({}));
    if (rig.hasMagazine()) {
        const Vector3 tilt(-8, 0, 25), up(0, 0.03f, 0);
        c.Arms(8, rig.Compose({tilt, up, {}, Left::Magazine}));
        c.Arms(12, rig.Compose({tilt, up, {}, Left::Magazine}));
        // The magazine rides in the left hand from frame 13 to 39.
        const auto inHand = rig.MagazineInHand();
        c.Unkey(12, 0);
        c.Key(12, 12, inHand.first);
        c.Key(12, 40, inHand.first);
        c.Key(10, 13, inHand.first);
        c.Key(10, 39, inHand.first);
        c.Key(11, 13, inHand.second);
        c.Key(11, 39, inHand.second);
        c.Arms(22, rig.Compose({tilt, up, {}, Left::Low}));
        c.Arms(30, rig.Compose({tilt, up, {}, Left::BelowWell}));
        c.Arms(38, rig.Compose({tilt, up, {}, Left::Magazine}));
        c.Arms(40, rig.Compose({tilt, up, {}, Left::Magazine}));
        c.Sound(10, "wpn_magout");
        c.Sound(36, "wpn_magin");
        if (cls == Rifle || cls == Smg || cls == MachineGun) {
            // The right hand lets go to pull the bolt; the weapon floats in the arms' root from frame
            // 49 to 61, held where the hand left it and tilted towards the camera meanwhile.
            c.Arms(48, rig.Compose({}));
            const auto held = rig.WeaponInRoot();
            c.Unkey(13, 0);
            c.Key(13, 48, Vector3());
            c.Key(13, 62, Vector3());
            c.Key(8, 48, Round4(held.first));
            c.Key(9, 48, Round4(held.second));
            c.Arms(55, rig.Compose({Vector3(), Vector3(), Vector3(0, -6, -12), Left::Grip,
                                    Vector3(-0.06f, 0.08f, -0.12f)}));
            const auto tilted = rig.WeaponInRoot();
            c.Key(8, 55, Round4(tilted.first));
            c.Key(9, 55, Round4(Unwrap(tilted.second, held.second)));
            c.Key(8, 61, Round4(held.first));
            c.Key(9, 61, Round4(held.second));
            c.Arms(62, rig.Compose({}));
            c.Arms(72, rig.Compose({}));
            c.Sound(55, "wpn_boltpull");
        } else {
            c.Arms(52, rig.Compose({}));
            if (cls == Sniper) c.Sound(46, "wpn_boltpull");
        }
    } else if (cls == Shotgun) {
        const Vector3 tilt(-5, 0, 30);
        c.Arms(8, rig.Compose({tilt, {}, {}, Left::ShellPort}));
        for (int k = 0; k < 3; ++k) {
            c.Arms(14 + 16 * k, rig.Compose({tilt, {}, {}, Left::Low}));
            c.Arms(22 + 16 * k, rig.Compose({tilt, {}, {}, Left::ShellPort}));
            c.Sound(22 + 16 * k, "wpn_shellin");
        }
        c.Arms(62, rig.Compose({}));
        c.Arms(66, rig.Compose({Vector3(), Vector3(0, 0, -0.03f)}));
        c.Arms(74, rig.Compose({}));
        c.Sound(66, "wpn_pump");
    } else {
        c.Arms(12, rig.Compose({Vector3(-5, 10, 15), Vector3(0, 0.02f, 0)}));
        c.Arms(28, rig.Compose({}));
        c.Sound(4, "wpn_cloth");
    }
    return c;
}

bool WriteEvents(const fs::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const auto& l : lines) out << l << '\n';
    return static_cast<bool>(out.flush());
}

std::string Lower(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    // The tool uses the game as the client does, with every floor wired.
    RegisterGame();
    int exitCode = 0;
    const auto folder =
        tools::ResourcesArgument(argc, argv, "usage: make_weapon_anims <resources folder>\n", exitCode);
    if (!folder) return exitCode;
    const fs::path root = fs::absolute(*folder);
    if (!fs::is_regular_file(root / "Res" / "res.txt")) {
        std::fprintf(stderr, "%s has no item catalogue (Res/res.txt)\n", root.string().c_str());
        return 2;
    }

    engine::Engine eng(tools::HeadlessOptions("make_weapon_anims_user"));
    engine::Debug::SetMirrorToStderr(false);
    engine::Resources::SetRoot(root);
    Main::UseMeshCacheLoad = false;
    Main::UseBonesCacheLoad = false;
    Main::UseNewWeaponData = false;
    Items::Load();
    VCGen::CacheHandsTemplate();
    GameObject* cam = GameObject::Create("camera");

    std::error_code ec;
    fs::create_directories(root / "Res" / "adata" / "f", ec);
    const fs::path cwd = fs::current_path();
    fs::current_path(root);  // the animation writer saves relative to the working directory
    bool ok = true;
    int written = 0;
    for (const auto& it : Items::iteminfo) {
        if (!it || it->cat != 0) continue;
        const std::string code = Lower(it->codename);
        const Placement pl = ReadPlacement(root / "Res" / "wdata" / ("p_" + code + ".txt"));
        auto wo = FWeapon::Create(cam->transform(), it);
        if (!wo || !wo->goWeapon) {
            std::fprintf(stderr, "make_weapon_anims: %s has no model, skipped\n", code.c_str());
            ok = false;
            continue;
        }
        Rig rig(*wo, pl, it->subid);
        std::map<std::string, Clip> clips;
        clips.emplace("wield", Wield(rig, it->subid));
        clips.emplace("reload", Reload(rig, it->subid));
        clips.emplace("attack", Attack(rig, it->subid));
        clips.emplace("inspect", Inspect(rig, it->subid));
        if (it->subid == Melee) clips.emplace("attack2", Attack2(rig));
        for (auto& [name, clip] : clips) {
            clip.Bind(*wo);
            WAnim::Save("f", code, name, clip.lines());
            ok = WriteEvents(fs::path("Res/adata/f") / ("f_" + code + "_" + name + "_events.txt"),
                             clip.events()) &&
                 ok;
            ++written;
        }
        Object::DestroyImmediate(wo->go.get());
    }
    fs::current_path(cwd);
    std::printf("make_weapon_anims: wrote %d animations under %s\n", written,
                (root / "Res" / "adata" / "f").string().c_str());
    return ok ? 0 : 1;
}
