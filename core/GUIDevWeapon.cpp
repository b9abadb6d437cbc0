/*
 * Connects the weapon editor to the running game and fits item icons into UI images.
 * CreateDevWeapon has the selectSlotWeapon hook build the weapon and, if one comes back, copies
 * its parameters into the editor's own record. UpdateItemIcon is static and needs no editor
 * instance; it works only on the image, rectangle and item passed in.
 */
#include "core/GUIDevWeapon.h"

#include "core/BaseItemInfo.h"
#include "core/GUIM.h"
#include "core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr int kKnifeClass = 6;
constexpr int kBorderedItem = 21;
constexpr float kSmallIconWidth = 38;
constexpr float kPadFactor = 0.6f;

}  // namespace

GUIDevWeapon* GUIDevWeapon::cs = nullptr;
Hook<std::shared_ptr<GameClass::WeaponObject>(const std::shared_ptr<GameClass::BaseItemInfo>&)>
    GUIDevWeapon::selectSlotWeapon;

static engine::ComponentType<GUIDevWeapon> kGUIDevWeaponType("GUIDevWeapon");

void GUIDevWeapon::Awake() {
    cs = this;
}

void GUIDevWeapon::OnDestroy() {
    // Only the current instance clears the pointer; if a newer one has already taken cs in its
    // Awake, destroying the older one leaves it alone.
    if (cs == this) cs = nullptr;
}

void GUIDevWeapon::CreateDevWeapon(const std::shared_ptr<GameClass::BaseItemInfo>& it) {
    const std::shared_ptr<GameClass::WeaponObject> w = selectSlotWeapon(it);
    if (!w) {
        Log::Add("<color=red>ERROR</color>");
        return;
    }
    LoadEditFields(*w);
}

void GUIDevWeapon::LoadEditFields(const GameClass::WeaponObject& w) {
    GameClass::WeaponObject& e = edit;
    // Fields are copied one by one, so the placement vectors in edit keep their values. A new
    // parameter has to be added here as well as to the key tables and ParameterText.
    e.firerate = w.firerate;
    e.firemode = w.firemode;
    e.bulletspeed = w.bulletspeed;
    e.bulletweight = w.bulletweight;
    e.bullettype = w.bullettype;
    e.magazine = w.magazine;
    e.magazine_ext = w.magazine_ext;
    e.mobility = w.mobility;
    e.effectiverange = w.effectiverange;
    e.damageoverrange = w.damageoverrange;
    e.damage = w.damage;
    e.recoilvertical = w.recoilvertical;
    e.recoilhorizontal = w.recoilhorizontal;
    e.spread = w.spread;
    e.stability = w.stability;
    e.recoilpattern = w.recoilpattern;
    e.spreadpattern = w.spreadpattern;
    e.deadzoneleft = w.deadzoneleft;
    e.deadzoneright = w.deadzoneright;
    e.weaponzoffset = w.weaponzoffset;
    e.weaponxrotation = w.weaponxrotation;
    e.camerazrotation = w.camerazrotation;
    e.bulletvisible = w.bulletvisible;
    e.caliber = w.caliber;
    e.muzzletype = w.muzzletype;
    e.muzzlescale = w.muzzlescale;
    e.blockdamage = w.blockdamage;
    e.scopezoffset = w.scopezoffset;
    e.muzzleuse = w.muzzleuse;
    e.foregripuse = w.foregripuse;
    e.magazineuse = w.magazineuse;
    e.scopeuse = w.scopeuse;
    e.stockuse = w.stockuse;
    e.defaultmuzzle = w.defaultmuzzle;
    e.defaultforegrip = w.defaultforegrip;
    e.defaultmagazine = w.defaultmagazine;
    e.defaultscope = w.defaultscope;
    e.defaultstock = w.defaultstock;
    e.statsfragX = w.statsfragX;
    e.statsfragY = w.statsfragY;
    e.statsfragZ = w.statsfragZ;
}

void GUIDevWeapon::UpdateItemIcon(engine::Image* img, engine::RectTransform* rt,
                                  const GameClass::BaseItemInfo* it, float w, float h, bool color, float cb) {
    if (!img || !rt || !it) return;
    img->sprite = color ? it->icon : it->icon_gs;
    img->color = Color::white();

    float b = 0;
    if (it->vIcon.x <= kSmallIconWidth || it->subid == kKnifeClass || it->id == kBorderedItem) {
        if (cb > 0) {
            b = cb;
        } else if (cb == 0) {
            b = 48;
        } else {
            // Worked cases for a negative cb: a 40 x 20 box starts at 24 and, being lower than
            // that, ends at 12; a 100 x 40 box goes from 48 to 24.
            b = w < 48 ? 24 : 48;
            if (h < b) b /= 2;
        }
    }

    // The opaque part of an icon is its upper-left vIcon; without a texture there is nothing to cut.
    img->spriteRect = engine::Rect(0, 0, 1, 1);
    if (const auto& tex = img->sprite; tex && tex->width() > 0 && tex->height() > 0) {
        const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        // The rectangle is in fractions of the texture with y counted from the bottom, hence the 1
        // - y. A 128 x 64 icon in a 256 x 128 texture gives (0, 0.5, 0.5, 0.5).
        img->spriteRect = engine::Rect(0, 1 - it->vIcon.y / th, it->vIcon.x / tw, it->vIcon.y / th);
    }

    // An entry without a measured icon gets no size rather than a division by zero.
    float width = 0, height = 0;
    if (it->vProp > 0 && it->vIcon.x > 0) {
        // vProp acts as width over height. With w 200, h 100 and no border, vProp 4 needs a height
        // of 50, so the full width 200 is used; vProp 1 would need 200, so the height limits the
        // width to 100.
        width = (w - b) / it->vProp > h - b ? (h - b) * it->vProp : w - b;
        height = width * it->vIcon.y / it->vIcon.x;
    }
    if (GUIM::isPad()) {
        width *= kPadFactor;
        height *= kPadFactor;
    }
    rt->sizeDelta = Vector2(width, height);
}
