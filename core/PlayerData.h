// Records of one player of a match: the slot (`PlayerData`) with the scene objects of its body
// (`PlayerObject`) and its sound sources (`PlayerComponent`), the movement bits, the body kinds of
// ragdolls, one hit and one smoke cloud. The player table owns players and bodies; scene
// references here are non-owning handles.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/EngineNames.h"
#include "core/GameClassFwd.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class NMAMove;

namespace GameClass {

// Movement bits, one byte in position messages.
enum KeyBase : int {
    plus_x = 1,   // right
    minus_x = 2,  // left
    plus_z = 4,   // forward
    minus_z = 8,  // back
    inair = 16,
    inzoom = 32,
    induck = 64,  // crouch
    r3 = 128,
};

// Kind of body for the ragdoll pools.
enum class EntityTypes : int { Player = 0, Zombie = 1 };

// The scene objects of one body, filled by the body builders and the first-person arms generator.
class PlayerObject {
public:
    std::weak_ptr<PlayerData> pdata;
    Ref<GameObject> goHand_R, goSpine1, goHip_R;
    Ref<GameObject> go;
    Ref<engine::Rigidbody> rb;
    Ref<engine::CapsuleCollider> cc;
    Ref<GameObject> goModel;
    std::array<Ref<GameObject>, 2> goLArm, goRArm;  // upper and lower arm
    Ref<GameObject> goArmHelp, goLFinger;
    std::vector<Ref<engine::MeshRenderer>> mrLArm, mrRArm;
    Ref<engine::MeshRenderer> mrLFinger;
    Ref<engine::Rigidbody> rbBody, rbHead;
    std::array<Ref<engine::Rigidbody>, 2> rbLArm, rbRArm;
    std::array<Ref<engine::Rigidbody>, 3> rbLLeg, rbRLeg;
    Ref<engine::CharacterJoint> cjHead, cjLArm, cjRArm, cjLLeg, cjRLeg;
    Ref<Transform> tr;
    // The hit boxes by hit-box number 0-16; rays against players test these.
    std::array<Ref<Transform>, 17> trhb;
    Ref<engine::Animator> anim;
    Ref<GameObject> goHelmet, goArmor, goBackpack;
    Ref<engine::MeshRenderer> mrHelmet, mrArmor, mrBackpack;
    Ref<engine::Rigidbody> rbHelmet;
    int movestate = 0, prevmovestate = 0, leanstate = 0, prevleanstate = 0, movex = 0, movez = 0;
    bool updatemovestate = false;
    int lf = 1;
    float la = 0;
    std::array<Vector3, 2> vLLeg{}, vRLeg{};
    Vector3 vPosLLeg{-0.18f, -0.9f, 0.0f};
    Vector3 vPosRLeg{0.18f, -0.9f, 0.0f};
    Vector3 vBody, vHead, vHeadOffset;
    Vector3 vBodyPos{0.0f, -0.9f, 0.0f};
    std::array<Vector3, 2> vLArm{}, vRArm{};
    Ref<GameObject> pWeapon;
    Vector3 vWPos, vWRot;
    int weaponstate = 0;
    // Weight of the shooting animation layer: 1 on a shot, decaying each frame.
    float tShootValue = 0;
    int bShootSelector = 0;
    bool blayerdamage = false;
    float layerdamagetime = 0;
    // The dot on the radar. Rect transforms are held as transforms.
    Ref<GameObject> goDot;
    Ref<Transform> rtDot;
    Ref<engine::Image> imgDot;
    Ref<GameObject> goUI;  // overhead name label
    // The entry in the spectator bar.
    Ref<GameObject> goSB;
    Ref<Transform> rtSB;
    Ref<engine::Image> imgSB, imgSBBar;
    Ref<Transform> rtSBBar;
    Ref<engine::Text> tSBText;
    Ref<engine::Image> imgSBWeapon;
    Ref<Transform> rtSBWeapon;
    Ref<engine::Image> imgSBDeath;
    Ref<GameObject> goSBSelect;

    // Destroys the root object with everything under it, when there is one.
    void Destroy();
    // The whole body tree to the default layer, then the root alone to the clip layer.
    void SetDefaultLayers();
    // The whole body tree to the hidden layer, so a first-person spectator does not see it.
    void SetSpectateLayers();
};

// The sound holder of one body.
class PlayerComponent {
public:
    Ref<GameObject> go;
    Ref<Transform> tr;
    Ref<engine::AudioSource> afs;  // footsteps
    float tfs = 0;                 // walked distance at which the next footstep plays
    int rnd = 0;                   // last footstep clip, so that the next differs
    Ref<engine::AudioSource> ash;  // shots
};

// One player slot of a match.
class PlayerData {
public:
    int id = 0;  // slot 0-9
    std::string playername;
    bool localplayer = false;
    std::shared_ptr<PlayerObject> po;  // none while the player has no body
    std::shared_ptr<PlayerComponent> pc;
    int team = 0;
    int gid = 0;
    int avatar = 0;
    int skin = 0;
    int prime = 0;
    int health = 0;
    int armor = 0;
    int frags = 0, assists = 0, deaths = 0, money = 0;
    Vector3 ac_offset0;
    Vector3 prevPos, Pos;
    Vector3 lerpPos;
    std::array<int, 3> iPos{};
    std::array<int, 2> iRot{};
    // [0] pitch, [1] yaw, degrees.
    std::array<float, 2> prevRot{}, Rot{}, lerpRot{};
    float trx = 0, trxUnclamped = 0;
    Vector3 Dir;
    float AngleX = 0;
    bool inAir = false, inDuck = false;
    // [0] sideways, [1] forward; each -1, 0 or 1.
    std::array<int, 2> move{};
    float dist = 0;
    bool inLeanLeft = false, inLeanRight = false;
    bool updatepos = true, updaterot = true;
    int lh = 0;
    bool zombie = false;
    std::vector<std::shared_ptr<engine::Material>> orgmat, zombiemat;
    Ref<engine::SkinnedMeshRenderer> smr;
    std::shared_ptr<PlayerWeaponObject> currwpn;
    // By inventory slot: primary, secondary, melee, grenade, extra, block.
    std::array<std::shared_ptr<PlayerWeaponObject>, 6> wpn;
    bool bot = false;
    Ref<GameObject> botagent;
    Ref<NMAMove> botcs;
    int bulletcount = 0;
    bool SpectatingMode = false;
};

// Holder through which the posed-model builder of the end-of-match screen hands back its player.
class PlayerDataContainer {
public:
    std::shared_ptr<PlayerData> p;
};

class HitData {
public:
    HitData() = default;
    HitData(int id_, int hb_) : id(id_), hb(hb_) {}
    int id = 0;  // player slot hit
    int hb = 0;  // hit-box number
    Vector3 p;   // world point of the hit, set by the maker
};

// A smoke cloud, kept by the first-person weapons for visibility tests.
class FogSmoke {
public:
    static constexpr float kLifetime = 12.0f;
    explicit FogSmoke(Vector3 pos_);
    Vector3 pos;
    float t = 0;  // real time since start-up at which the cloud ends
};

}  // namespace GameClass
