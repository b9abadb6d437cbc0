/*
 * Fills the handler's stores and serves them to the rest of the game. LoadAllWeaponsData either
 * decodes the binary cache into records, collects records by loading the weapon texts into a
 * temporary WeaponObject, or, with the cache switched off, keeps only the raw text lines; the
 * animation texts are loaded as lines in each case. ApplyMainData later copies a record back onto
 * a weapon. Init must run first, since the static entry points go through Instance, and the item
 * catalogue must be filled, since loading walks it.
 */
#include "weapons_data/WeaponDataHandler.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "core/Anim.h"
#include "core/BaseItemInfo.h"
#include "core/GUIDevWeapon.h"
#include "core/Items.h"
#include "core/Main.h"
#include "core/PlayerWeaponObject.h"
#include "core/WeaponObject.h"
#include "core/WeaponText.h"
#include "engine/audio/AudioClip.h"
#include "weapons_data/BinaryReaderWriterExtensions.h"
#include "weapons_data/ResourcesCacheIO.h"
#include "weapons_data/WeaponsDataHooks.h"

WeaponDataHandler* WeaponDataHandler::Instance = nullptr;

// The request is polled once right away, so a load that has already finished is handed back as
// done instead of pending.
WeaponDataHandler::ClipLoader WeaponDataHandler::LoadClipAsync = [](const std::string& path) {
    auto r = std::make_shared<ClipRequest>();
    r->load = engine::AudioClip::LoadAsync(path);
    r->Poll();
    return r;
};

// Once done, the request stays done and its clip is not fetched again, so further polls are
// harmless. A request without a facility load behind it is left as it is; a replacement loader has
// to set isDone and asset itself.
void WeaponDataHandler::ClipRequest::Poll() {
    if (isDone || !load || !load->isDone()) return;
    isDone = true;
    asset = load->asset();
}

static engine::ComponentType<WeaponDataHandler> kWeaponDataHandlerType("WeaponDataHandler");

namespace {

using BRW = BinaryReaderWriterExtensions;
using Prefix1 = WeaponDataHandler::WDataIOPrefix1;
using Prefix2 = WeaponDataHandler::WDataIOPrefix2;

template <typename T, size_t N>
std::vector<T> ToVector(const std::array<T, N>& a) {
    return std::vector<T>(a.begin(), a.end());
}

// The record's array in place of the object's; entries the record lacks read 0.
template <typename T, size_t N>
void FromVector(std::array<T, N>& a, const std::vector<T>& v) {
    // Clearing first keeps a shorter record from leaving old values in the tail. The copy is
    // capped at N, so five recorded entries put into an array of three give the first three and
    // cannot run past its end.
    a.fill(T{});
    std::copy_n(v.begin(), std::min(N, v.size()), a.begin());
}

// The list order is the byte layout of a placement body, twelve vectors in a row. It must stay the
// same as the list in WritePrefix1, or values land in the wrong fields without any read error.
void ReadPrefix1(BinaryReader& r, Prefix1& p) {
    for (Vector3* v :
         {&p.camera_pos, &p.lhand_pos, &p.lhand_rot, &p.rhand_pos, &p.rhand_rot, &p.weapon_pos, &p.weapon_rot,
          &p.vlhand_pos, &p.vlhand_rot, &p.alhand_pos, &p.alhand_rot, &p.weapon_scl})
        *v = BRW::ReadVector3(r);
}

void WritePrefix1(BinaryWriter& w, const Prefix1& p) {
    for (const Vector3* v :
         {&p.camera_pos, &p.lhand_pos, &p.lhand_rot, &p.rhand_pos, &p.rhand_rot, &p.weapon_pos, &p.weapon_rot,
          &p.vlhand_pos, &p.vlhand_rot, &p.alhand_pos, &p.alhand_rot, &p.weapon_scl})
        BRW::Write(w, *v);
}

// Visits the parameter body's fields in their cache order.
template <typename P, typename F, typename I, typename FA, typename IA>
void VisitPrefix2(P& p, F&& f, I&& i, FA&& fa, IA&& ia) {
    // The callbacks split the fields by type: f for floats, i for ints, fa for float lists, ia for
    // int lists. Reading and writing both run through this one sequence, so they cannot drift
    // apart, but adding or moving a field here makes existing cache bytes unreadable or misread
    // until the cache is written again.
    f(p.firerate);
    i(p.firemode);
    f(p.bulletspeed);
    f(p.bulletweight);
    for (auto* v : {&p.bullettype, &p.magazine, &p.magazine_ext, &p.mobility, &p.effectiverange,
                    &p.damageoverrange, &p.damage})
        i(*v);
    for (auto* v :
         {&p.recoilvertical, &p.recoilhorizontal, &p.spread, &p.stability, &p.recoilpattern, &p.spreadpattern,
          &p.deadzoneleft, &p.deadzoneright, &p.weaponzoffset, &p.weaponxrotation, &p.camerazrotation})
        f(*v);
    for (auto* v : {&p.bulletvisible, &p.caliber, &p.muzzletype}) i(*v);
    f(p.muzzlescale);
    fa(p.scopezoffset);
    for (auto* v : {&p.muzzleuse, &p.foregripuse, &p.magazineuse, &p.scopeuse, &p.stockuse}) ia(*v);
    for (auto* v :
         {&p.defaultmuzzle, &p.defaultforegrip, &p.defaultmagazine, &p.defaultscope, &p.defaultstock})
        i(*v);
    for (auto* v : {&p.statsfragX, &p.statsfragY, &p.statsfragZ}) f(*v);
    i(p.maxLevel);
}

void ReadPrefix2(BinaryReader& r, Prefix2& p) {
    VisitPrefix2(
        p, [&](float& v) { v = r.ReadSingle(); }, [&](int& v) { v = r.ReadInt32(); },
        [&](std::vector<float>& v) { v = BRW::ReadSingleArray(r); },
        [&](std::vector<int>& v) { v = BRW::ReadInt32Array(r); });
}

// The record is only read here; it is taken as non-const because the visitor's callbacks bind to
// plain references, which the reader needs.
void WritePrefix2(BinaryWriter& w, Prefix2& p) {
    VisitPrefix2(
        p, [&](float& v) { w.Write(v); }, [&](int& v) { w.Write(static_cast<int32_t>(v)); },
        [&](std::vector<float>& v) { BRW::Write(w, std::span<const float>(v)); },
        [&](std::vector<int>& v) { BRW::Write(w, std::span<const int32_t>(v)); });
}

// Catalogue id of the item whose code name is exactly `code`, or -1.
int ItemIdByCode(std::string_view code) {
    // Empty catalogue slots are passed over, and the first item with the code name wins.
    for (const auto& it : Items::iteminfo)
        if (it && it->codename == code) return it->id;
    return -1;
}

}  // namespace

void WeaponDataHandler::Init() {
    Instance = this;
}

void WeaponDataHandler::OnDestroy() {
    // Cleared only while it still points here, so that destroying an older handler does not unhook
    // a newer one.
    if (Instance == this) Instance = nullptr;
}

void WeaponDataHandler::AddMainData(const std::string& name, std::shared_ptr<WDataIO> record) {
    // The first record of a name stays, as for a text loaded twice.
    if (m_MainData.count(name)) {
        Debug::Log("Weapon data for '" + name + "' alrady loaded!");
        return;
    }
    // The map sorts by name, so the order of arrival is kept beside it for the cache writer. Both
    // are extended together and cleared together, which keeps each name in the list exactly once
    // and present in the map.
    m_MainData.emplace(name, std::move(record));
    m_MainDataOrder.push_back(name);
}

void WeaponDataHandler::LoadAllWeaponsData() {
    WeaponDataHandler* h = Instance;
    if (!h) return;
    // LoadData refuses a name it already holds, so without this a second run would keep the old
    // texts.
    h->m_DataLines.clear();
    // The body runs when the cache is switched off and also when it is missing or damaged. The
    // stores are cleared again inside because LoadMainDataCache, which clears them itself, is not
    // called when the switch is off.
    if (!(Main::UseWDataCacheLoad && h->LoadMainDataCache())) {
        h->m_MainData.clear();
        h->m_MainDataOrder.clear();
        h->m_MainDataById.clear();
        for (const auto& it : Items::iteminfo) {
            if (!it) continue;
            if (Main::UseWDataCacheLoad) {
                // Stands in for the failed cache: the same named records are built from the texts,
                // but the lookup by item id stays empty on this path.
                h->LoadAndCollectMainData(it->codename);
            } else {
                // With the cache switched off no records are made, so GetMainData finds nothing
                // and users have to go through GetDataLines.
                h->LoadData("Res/wdata/", "p_" + it->codename);
                h->LoadData("Res/wdata/", "c_" + it->codename);
            }
        }
    }
    for (const auto& it : Items::iteminfo) {
        if (!it) continue;
        // Done whichever way the weapon data came, as the cache holds no animation texts. For code
        // name x and animation y the names are f_x_y and f_x_y_events.
        for (const auto& anim : WeaponsDataHooks::animationNames()) {
            const std::string name = "f_" + it->codename + "_" + anim;
            h->LoadData("Res/adata/f/", name);
            h->LoadData("Res/adata/f/", name + "_events");
        }
    }
}

bool WeaponDataHandler::LoadMainDataCache() {
    m_MainData.clear();
    m_MainDataOrder.clear();
    m_MainDataById.clear();
    auto bytes = ResourcesCacheIO::LoadBytes("itemscache", "wdatacache");
    if (!bytes) return false;
    return ReadMainDataCache(*bytes);
}

bool WeaponDataHandler::ReadMainDataCache(std::span<const uint8_t> bytes) {
    // Cleared here as well as in LoadMainDataCache, because this can be called directly with
    // bytes.
    m_MainData.clear();
    m_MainDataOrder.clear();
    m_MainDataById.clear();
    BinaryReader r(bytes);
    // The count is checked before the loop so that a damaged one is caught at once. With 23 bytes
    // left after it, at most 23 / 5 = 4 records can follow, so a count of 5 marks the reader as
    // failed and the loop never starts.
    const int32_t count = r.ReadInt32();
    // Every record needs at least a name length byte and its kind.
    if (count < 0 || static_cast<size_t>(count) > r.remaining() / 5) r.Fail();
    for (int32_t k = 0; k < count && !r.error(); ++k) {
        const std::string name = r.ReadString();
        const int32_t kind = r.ReadInt32();
        if (r.error()) break;
        // A kind other than 1 or 2 adds no record and reads no body, which matches the writer, who
        // puts out no body for it.
        if (kind == 2) {
            auto p = std::make_shared<Prefix2>();
            ReadPrefix2(r, *p);
            if (r.error()) break;
            // Has to be asked before AddMainData, after which the name is always present. It makes
            // the id map keep the first record of a repeated name, just as the name map does.
            const bool fresh = !m_MainData.count(name);
            AddMainData(name, p);
            if (fresh && name.starts_with("c_")) {
                const int id = ItemIdByCode(std::string_view(name).substr(2));
                // An item the catalogue lacks is still reachable by name. Otherwise both maps
                // share the same record object.
                if (id >= 0) m_MainDataById[id] = p;
            }
        } else if (kind == 1) {
            auto p = std::make_shared<Prefix1>();
            ReadPrefix1(r, *p);
            if (r.error()) break;
            AddMainData(name, p);
        }
    }
    // All or nothing: records read before the damage are dropped too, so the caller never mixes
    // half a cache with texts.
    if (r.error()) {
        Debug::LogWarning(fmt::format(
            "weapon data cache is damaged ({} bytes); reading the weapon texts instead", bytes.size()));
        m_MainData.clear();
        m_MainDataOrder.clear();
        m_MainDataById.clear();
        return false;
    }
    return true;
}

// Loads both texts into one temporary weapon and copies its fields into a placement and a
// parameter record. A field added to either record must be copied here, in ApplyMainData and in
// the cache field lists, or it is lost on one of the paths.
void WeaponDataHandler::LoadAndCollectMainData(const std::string& codename) {
    GameClass::WeaponObject w;
    GUIDevWeapon::LoadWeaponData(w, "p", codename, true);
    GUIDevWeapon::LoadWeaponData(w, "c", codename, true);
    const int levels = WeaponsDataHooks::loadProgress(codename);

    auto p1 = std::make_shared<Prefix1>();
    p1->camera_pos = w.camera_pos;
    p1->lhand_pos = w.lhand_pos;
    p1->lhand_rot = w.lhand_rot;
    p1->rhand_pos = w.rhand_pos;
    p1->rhand_rot = w.rhand_rot;
    p1->weapon_pos = w.weapon_pos;
    p1->weapon_rot = w.weapon_rot;
    p1->vlhand_pos = w.vlhand_pos;
    p1->vlhand_rot = w.vlhand_rot;
    p1->alhand_pos = w.alhand_pos;
    p1->alhand_rot = w.alhand_rot;
    p1->weapon_scl = w.weapon_scl;
    AddMainData("p_" + codename, p1);

    auto p2 = std::make_shared<Prefix2>();
    p2->firerate = w.firerate;
    p2->firemode = w.firemode;
    p2->bulletspeed = w.bulletspeed;
    p2->bulletweight = w.bulletweight;
    p2->bullettype = w.bullettype;
    p2->magazine = w.magazine;
    p2->magazine_ext = w.magazine_ext;
    p2->mobility = w.mobility;
    p2->effectiverange = w.effectiverange;
    p2->damageoverrange = w.damageoverrange;
    p2->damage = w.damage;
    p2->recoilvertical = w.recoilvertical;
    p2->recoilhorizontal = w.recoilhorizontal;
    p2->spread = w.spread;
    p2->stability = w.stability;
    p2->recoilpattern = w.recoilpattern;
    p2->spreadpattern = w.spreadpattern;
    p2->deadzoneleft = w.deadzoneleft;
    p2->deadzoneright = w.deadzoneright;
    p2->weaponzoffset = w.weaponzoffset;
    p2->weaponxrotation = w.weaponxrotation;
    p2->camerazrotation = w.camerazrotation;
    p2->bulletvisible = w.bulletvisible;
    p2->caliber = w.caliber;
    p2->muzzletype = w.muzzletype;
    p2->muzzlescale = w.muzzlescale;
    p2->scopezoffset = ToVector(w.scopezoffset);
    p2->muzzleuse = ToVector(w.muzzleuse);
    p2->foregripuse = ToVector(w.foregripuse);
    p2->magazineuse = ToVector(w.magazineuse);
    p2->scopeuse = ToVector(w.scopeuse);
    p2->stockuse = ToVector(w.stockuse);
    p2->defaultmuzzle = w.defaultmuzzle;
    p2->defaultforegrip = w.defaultforegrip;
    p2->defaultmagazine = w.defaultmagazine;
    p2->defaultscope = w.defaultscope;
    p2->defaultstock = w.defaultstock;
    p2->statsfragX = w.statsfragX;
    p2->statsfragY = w.statsfragY;
    p2->statsfragZ = w.statsfragZ;
    // The level count comes from the progress hook, not from the temporary weapon.
    p2->maxLevel = levels;
    AddMainData("c_" + codename, p2);
}

// Layout: an int32 record count, then for each record its name, an int32 kind and the body of that
// kind. ReadMainDataCache expects exactly this sequence.
std::vector<uint8_t> WeaponDataHandler::WriteMainDataCache() const {
    BinaryWriter w;
    w.Write(static_cast<int32_t>(m_MainDataOrder.size()));
    for (const auto& name : m_MainDataOrder) {
        const auto& rec = m_MainData.at(name);
        w.Write(name);
        w.Write(static_cast<int32_t>(rec->PrefixType));
        // WDataIO has no virtual functions, so PrefixType, set by the derived constructors, is all
        // that tells which cast is valid.
        if (rec->PrefixType == 1) WritePrefix1(w, static_cast<const Prefix1&>(*rec));
        if (rec->PrefixType == 2) WritePrefix2(w, static_cast<Prefix2&>(*rec));
    }
    // The bytes are a member of the writer, so without the explicit move the return would copy
    // them.
    return std::move(w.bytes);
}

void WeaponDataHandler::SaveMainDataCache() const {
    const auto bytes = WriteMainDataCache();
    ResourcesCacheIO::SaveBytes("itemscache", "wdatacache", bytes);
}

// Lines are keyed by file name without the folder, so the same name from another folder counts as
// already loaded. A missing text stores nothing and leaves no log line.
void WeaponDataHandler::LoadData(const std::string& resFolder, const std::string& fileName) {
    if (m_DataLines.count(fileName)) {
        Debug::Log("Weapon data for '" + fileName + "' alrady loaded!");
        return;
    }
    auto text = Resources::LoadText(resFolder + fileName);
    if (!text) return;
    m_DataLines.emplace(fileName, WDataLines{fileName, WeaponText::SplitLines(*text)});
}

// The pointer leads into the map; adding other texts leaves it valid, but it dies when
// LoadAllWeaponsData clears the store or the handler is destroyed.
const WeaponDataHandler::WDataLines* WeaponDataHandler::GetDataLines(const std::string& fileName) {
    if (!Instance) return nullptr;
    auto f = Instance->m_DataLines.find(fileName);
    return f == Instance->m_DataLines.end() ? nullptr : &f->second;
}

std::shared_ptr<WeaponDataHandler::WDataIO> WeaponDataHandler::GetMainData(const std::string& fileName) {
    if (!Instance) return nullptr;
    auto f = Instance->m_MainData.find(fileName);
    return f == Instance->m_MainData.end() ? nullptr : f->second;
}

std::shared_ptr<WeaponDataHandler::WDataIOPrefix2> WeaponDataHandler::GetMainData(int itemId) {
    if (!Instance) return nullptr;
    auto f = Instance->m_MainDataById.find(itemId);
    return f == Instance->m_MainDataById.end() ? nullptr : f->second;
}

// Overwrites every field of the record's kind, and an unknown name leaves the weapon untouched.
// The two kinds share no fields, so a full weapon needs both its p_ and c_ records, applied in
// either order.
void WeaponDataHandler::ApplyMainData(GameClass::WeaponObject& w, const std::string& fileName) {
    const auto rec = GetMainData(fileName);
    if (!rec) return;
    if (rec->PrefixType == 2) {
        const auto& p = static_cast<const Prefix2&>(*rec);
        w.firerate = p.firerate;
        w.firemode = p.firemode;
        w.bulletspeed = p.bulletspeed;
        w.bulletweight = p.bulletweight;
        w.bullettype = p.bullettype;
        w.magazine = p.magazine;
        w.magazine_ext = p.magazine_ext;
        w.mobility = p.mobility;
        w.effectiverange = p.effectiverange;
        w.damageoverrange = p.damageoverrange;
        w.damage = p.damage;
        w.recoilvertical = p.recoilvertical;
        w.recoilhorizontal = p.recoilhorizontal;
        w.spread = p.spread;
        w.stability = p.stability;
        w.recoilpattern = p.recoilpattern;
        w.spreadpattern = p.spreadpattern;
        w.deadzoneleft = p.deadzoneleft;
        w.deadzoneright = p.deadzoneright;
        w.weaponzoffset = p.weaponzoffset;
        w.weaponxrotation = p.weaponxrotation;
        w.camerazrotation = p.camerazrotation;
        w.bulletvisible = p.bulletvisible;
        w.caliber = p.caliber;
        w.muzzletype = p.muzzletype;
        w.muzzlescale = p.muzzlescale;
        FromVector(w.scopezoffset, p.scopezoffset);
        FromVector(w.muzzleuse, p.muzzleuse);
        FromVector(w.foregripuse, p.foregripuse);
        FromVector(w.magazineuse, p.magazineuse);
        FromVector(w.scopeuse, p.scopeuse);
        FromVector(w.stockuse, p.stockuse);
        w.defaultmuzzle = p.defaultmuzzle;
        w.defaultforegrip = p.defaultforegrip;
        w.defaultmagazine = p.defaultmagazine;
        w.defaultscope = p.defaultscope;
        w.defaultstock = p.defaultstock;
        w.statsfragX = p.statsfragX;
        w.statsfragY = p.statsfragY;
        w.statsfragZ = p.statsfragZ;
        w.maxLevel = p.maxLevel;
    } else if (rec->PrefixType == 1) {
        const auto& p = static_cast<const Prefix1&>(*rec);
        w.camera_pos = p.camera_pos;
        w.lhand_pos = p.lhand_pos;
        w.lhand_rot = p.lhand_rot;
        w.rhand_pos = p.rhand_pos;
        w.rhand_rot = p.rhand_rot;
        w.weapon_pos = p.weapon_pos;
        w.weapon_rot = p.weapon_rot;
        w.vlhand_pos = p.vlhand_pos;
        w.vlhand_rot = p.vlhand_rot;
        w.alhand_pos = p.alhand_pos;
        w.alhand_rot = p.alhand_rot;
        w.weapon_scl = p.weapon_scl;
    }
}
