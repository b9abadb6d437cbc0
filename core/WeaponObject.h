// The local first-person weapon with all its parameters (also the weapon shown for a spectated
// player). The first-person weapon view creates and owns these and fills them from the weapon data;
// the values below hold where the data has no entry. Scene references are non-owning handles.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/EngineNames.h"
#include "core/GameClassFwd.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

class VisualCounterOnMesh;

namespace GameClass {

class WeaponObject {
public:
    std::shared_ptr<BaseItemInfo> it;
    // Fitted attachments by kind: [0] muzzle, [1] foregrip, [2] magazine, [3] scope, [4] stock.
    std::array<std::shared_ptr<BaseItemInfo>, 5> ait;
    int uid = 0;
    Ref<GameObject> go;
    Ref<Transform> tr;
    Ref<GameObject> goWeapon;
    std::array<Ref<GameObject>, 2> goLArm, goRArm;
    std::array<Ref<GameObject>, 2> goMuzzle;
    std::array<Ref<Transform>, 2> trMuzzle;
    float muzzletime = 0;
    bool bMuzzle = false;
    std::array<Ref<engine::MeshRenderer>, 2> mrRArm;
    Ref<engine::MeshRenderer> mrWeapon;
    bool show = true;
    Ref<GameObject> goMagazine, goStock;
    Vector3 vMagazinePos, vMagazineRot, vStockPos, vStockRot;
    std::shared_ptr<engine::Texture2D> fBaseAttack, fBase, fDot;
    std::shared_ptr<engine::AudioClip> sFire, sFireS;
    std::shared_ptr<engine::Texture2D> fScopeBase, fScopeBaseAttack, fScopeDot;
    int ScopeID = 0;  // 0 = none
    float ScopeFov = 45;
    float ScopeSpeed = 100;
    Ref<VisualCounterOnMesh> StatsFrag;
    Ref<GameObject> goScope, goMuzzleAtt, goForegrip, goMagazineAtt, goStockAtt, goStatsFrag;
    Ref<Transform> trBoneMuzzle, trBoneScope, trBoneForegrip, trBoneMagazine, trBoneStock;

    float firerate = 0.1f;
    int firemode = 0;
    float bulletspeed = 0;
    float bulletweight = 500;
    int bullettype = 0;
    int magazine = 0, magazine_ext = 0;
    int mobility = 0, effectiverange = 0, damageoverrange = 0, damage = 0;
    float recoilvertical = 0, recoilhorizontal = 0, spread = 0, stability = 0, recoilpattern = 0,
          spreadpattern = 0;
    float deadzoneleft = 0, deadzoneright = 0;
    float weaponzoffset = 0, weaponxrotation = 0, camerazrotation = 0;
    int bulletvisible = 0, caliber = 0, muzzletype = 0;
    float muzzlescale = 0.1f;
    int blockdamage = 0;
    int defaultmuzzle = 0, defaultforegrip = 0, defaultmagazine = 0, defaultscope = 0, defaultstock = 0;
    float statsfragX = 0, statsfragY = 0, statsfragZ = 0;
    int maxLevel = 0;

    Vector3 camera_pos{0.4f, -0.4f, 0.8f};
    Vector3 lhand_pos{-0.599f, -0.387f, 0.024f};
    Vector3 lhand_rot{358.0f, 318.0f, 206.0f};
    Vector3 rhand_pos{-0.039f, -0.137f, -0.986f};
    Vector3 rhand_rot{270.0f, 270.0f, 0.0f};
    Vector3 weapon_pos{11.75f, -0.98f, 3.58f};
    Vector3 weapon_rot{90.0f, 0.0f, 0.0f};
    Vector3 weapon_scl{0.7407364f, 0.7407364f, 0.7407364f};
    Vector3 vlhand_pos{-0.599f, -0.387f, 0.024f};
    Vector3 vlhand_rot{358.0f, 318.0f, 206.0f};
    Vector3 alhand_pos{-0.599f, -0.387f, 0.024f};
    Vector3 alhand_rot{324.0f, 299.0f, 208.0f};
    std::array<float, 16> scopezoffset{};
    std::array<int, 16> scopeuse{}, muzzleuse{}, foregripuse{}, stockuse{};
    std::array<int, 32> magazineuse{};

    int _mode = 0;  // current fire mode
    int _clip = 0;
    int _backpack = 0;
    std::shared_ptr<Anim> anim_wield, anim_reload, anim_attack, anim_inspect, anim_attack2;
    std::shared_ptr<engine::Texture2D> icon;  // used by the developer editors
    int _slot = 0;

    // The default fire mode of the weapon's family; families outside 0-4 leave the mode.
    void ResetMode();
    // The next fire mode of the family; false when the family has nothing to switch.
    bool ToggleMode();
    // A full magazine (the extended one when a magazine of sub-kind 2 or 3 is fitted) and four
    // magazines in reserve.
    void Refill();
    void SetAmmo(int clip, int backpack);
    // The magazine and stock parts back to their rest placements.
    void RestoreAnimation();
};

}  // namespace GameClass
