// Catalogue entries: every item (`BaseItemInfo`), attachments with their mask and model parts
// (`AttachInfo`) and weapons with their separate parts and attachment points (`WeaponInfo`). The
// item catalogue owns them and hands out shared handles; the catalogue keeps entries of all three
// kinds in one table, so they can be told apart at run time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/EngineNames.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace GameClass {

class BaseItemInfo {
public:
    // Takes the display name from the texts of the language current now.
    BaseItemInfo(int id, int cat, std::string codename);
    virtual ~BaseItemInfo() = default;

    int id = 0;
    int cat = 0;  // 0 weapon, 1 muzzle, 2 foregrip, 3 magazine, 4 scope, 5 stock
    std::string codename;
    std::string localname;
    std::string texname;
    Ref<GameObject> pgo;  // model template
    Vector3 prot;         // display rotation of the model
    std::shared_ptr<engine::Texture2D> tex;
    // Weapon class 0-9 for weapons; the sub-kind for attachments (magazines 2 and 3 are extended).
    int subid = 0;
    int cost = 0;
    std::shared_ptr<engine::Mesh> mesh, altmesh;
    std::shared_ptr<engine::Texture2D> alttex;
    std::shared_ptr<engine::Texture2D> icon;
    Vector2 vIcon;  // opaque size of the icon
    float vProp = 0;
    std::shared_ptr<engine::Texture2D> icon_gs;
};

// An entry of categories 1, 2, 3 and 5.
class AttachInfo : public BaseItemInfo {
public:
    AttachInfo(int id, int cat, std::string codename);

    std::shared_ptr<engine::Texture2D> mask;
    std::vector<Ref<GameObject>> pgoc;  // the attachment's model parts
};

// An entry of category 0.
class WeaponInfo : public BaseItemInfo {
public:
    WeaponInfo(int id, int cat, std::string codename);

    std::string shortname;
    std::shared_ptr<engine::Texture2D> mask;
    std::shared_ptr<engine::Texture2D> magazine_tex, magazine_mask, stock_tex, stock_mask;
    Ref<GameObject> goMagazine, goStock;
    Ref<GameObject> goBoneMagazine, goBoneStock, goBoneMuzzle, goBoneScope, goBoneForegrip;
};

}  // namespace GameClass
