// Writes the built-in weapon data of every weapon in a resources folder's catalogue ("Res/res"):
// the parameter texts "Res/wdata/c_<code>", the placement texts "Res/wdata/p_<code>", the
// progress texts "Res/pdata/progress_<code>" (code in lower case, as the editors save them), and
// then the binary weapon data cache "itemscache/wdatacache" collected from those texts. Run by hand
// after changing a weapon:
//   make_weapon_data <resources folder>
// Every value follows from the weapon's class and id, so a run always writes the same bytes. The
// parameter and progress texts go through the editors' writers, the cache through the handler's.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessEngine.h"
#include "ToolCommandLine.h"
#include "app/GameSetup.h"
#include "core/BaseItemInfo.h"
#include "core/GUIDevWeapon.h"
#include "core/Items.h"
#include "core/Main.h"
#include "core/WeaponText.h"
#include "devtools/GUIDevProgress.h"
#include "engine/io/Debug.h"
#include "engine/scene/Engine.h"
#include "weapons_data/WeaponDataHandler.h"

namespace fs = std::filesystem;
using GameClass::WeaponObject;

namespace {

enum Class { kPistol, kShotgun, kSmg, kRifle, kSniper, kMachineGun, kKnife, kBlock, kThrown, kExtra };

struct Entry {
    int id = 0, cat = 0, subid = 0, cost = 0;
    std::string code;
};

// The catalogue lines "item id cat code texture subid [cost]".
std::vector<Entry> ReadCatalogue(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<Entry> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ss(line);
        std::string word, tex;
        Entry e;
        if (!(ss >> word) || word != "item" || !(ss >> e.id >> e.cat >> e.code >> tex >> e.subid)) continue;
        ss >> e.cost;
        out.push_back(e);
    }
    return out;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Small steady variation between weapons of one class: 0..n-1.
int Vary(int id, int n) {
    return (id * 7 + 3) % n;
}

// Attachment index ranges (1-based within their category) that fit a class.
void Fit(std::array<int, 16>& use, int first, int last) {
    for (int n = first; n <= last; ++n) use[static_cast<size_t>(n)] = 1;
}

// Recoil: every shot of a spray after the first kicks the view up by recoilvertical (growing with
// the pattern), and nothing gives it back until the trigger is let go; so a full magazine climbs
// the view by about (magazine - 1) x recoilvertical: some 12 degrees for a rifle's 30 rounds, enough
// to pull down against, never into the sky.
WeaponObject Parameters(const Entry& e) {
    WeaponObject w;
    const int v = Vary(e.id, 5);
    auto set = [&](float rate, int mode, int mag, int dmg, int range, int mob, int cal, int muzzle) {
        w.firerate = rate;
        w.firemode = mode;
        w.magazine = mag;
        w.damage = dmg + v;
        w.effectiverange = range;
        w.damageoverrange = (dmg + v) / 2;
        w.mobility = mob;
        w.caliber = cal;
        w.muzzletype = muzzle;
    };
    w.bulletspeed = 300;
    w.bulletweight = 500;
    switch (e.subid) {
        case kPistol:
            set(0.15f, 1, 12 + 2 * v, 28, 30, 100, 1, 3);
            w.recoilvertical = 0.8f;
            w.spread = 0.02f;
            Fit(w.muzzleuse, 1, 1);
            Fit(w.scopeuse, 1, 2);
            break;
        case kShotgun:
            set(0.9f, 1, 7 + v % 2, 18, 12, 90, 2, 2);
            w.bullettype = 1;
            w.recoilvertical = 6;
            w.spread = 0.12f;
            break;
        case kSmg:
            set(0.07f, 0, 30, 22, 35, 95, 3, 1);
            w.magazine_ext = 45;
            w.recoilvertical = 0.3f;
            w.recoilhorizontal = 0.2f;
            w.spread = 0.035f;
            Fit(w.muzzleuse, 1, 3);
            Fit(w.scopeuse, 1, 2);
            w.magazineuse[1] = 1;
            break;
        case kRifle:
            set(0.1f, 3, 30, 32, 60, 85, 5, 0);
            w.magazine_ext = 40;
            w.recoilvertical = 0.4f;
            w.recoilhorizontal = 0.25f;
            w.spread = 0.025f;
            w.bulletvisible = 1;
            Fit(w.muzzleuse, 1, 3);
            Fit(w.foregripuse, 1, 4);
            Fit(w.scopeuse, 1, 5);
            Fit(w.stockuse, 1, 2);
            w.magazineuse[1] = w.magazineuse[2] = 1;
            w.statsfragX = 0.05f;
            w.statsfragY = 0.12f;
            w.statsfragZ = -0.3f;
            break;
        case kSniper:
            set(1.4f, 1, 5 + v, 90, 150, 80, 4, 0);
            w.recoilvertical = 8;
            w.spread = 0.001f;
            w.bulletvisible = 1;
            Fit(w.scopeuse, 6, 7);
            w.defaultscope = 6;
            for (size_t n = 0; n < 8; ++n) w.scopezoffset[n] = 0.05f * static_cast<float>(n);
            break;
        case kMachineGun:
            set(0.08f, 0, 100, 30, 70, 70, 6, 0);
            w.recoilvertical = 0.25f;
            w.recoilhorizontal = 0.2f;
            w.spread = 0.04f;
            Fit(w.foregripuse, 4, 4);
            break;
        case kKnife:
            set(0.5f, 1, 0, 50, 2, 110, 0, 6);
            break;
        case kBlock:
            set(0.25f, 1, 0, 0, 6, 100, 0, 6);
            w.blockdamage = 0;
            break;
        case kThrown:
        case kExtra:
        default:
            set(1.0f, 1, 1, 0, 25, 100, 0, 6);
            break;
    }
    w.stability = 0.2f + 0.05f * static_cast<float>(v);
    w.recoilpattern = static_cast<float>(v);
    w.spreadpattern = static_cast<float>(Vary(e.id, 3));
    w.deadzoneleft = w.deadzoneright = e.subid <= kMachineGun ? 0.5f : 0;
    w.weaponzoffset = e.subid <= kMachineGun ? 0.04f : 0;
    w.weaponxrotation = e.subid <= kMachineGun ? 2 : 0;
    w.camerazrotation = e.subid <= kMachineGun ? 0.5f : 0;
    w.muzzlescale = e.subid == kShotgun ? 0.15f : 0.1f;
    return w;
}

std::string PlacementText(const Entry& e) {
    WeaponObject w;
    const float v = static_cast<float>(Vary(e.id, 4));
    switch (e.subid) {
        case kPistol:
            w.camera_pos = Vector3(0.3f, -0.35f, 0.7f);
            w.weapon_scl = Vector3(0.6f, 0.6f, 0.6f);
            break;
        case kKnife:
            w.camera_pos = Vector3(0.35f, -0.45f, 0.6f);
            w.weapon_rot = Vector3(90, 0, 20);
            break;
        case kBlock:
        case kThrown:
            w.camera_pos = Vector3(0.35f, -0.4f, 0.65f);
            w.weapon_scl = Vector3(0.5f, 0.5f, 0.5f);
            break;
        default:
            w.camera_pos = Vector3(0.4f, -0.4f, 0.8f + 0.05f * v);
            break;
    }
    w.weapon_pos.x += 0.25f * v;
    std::string out;
    auto put = [&](const char* key, const Vector3& p) {
        out += std::string(key) + " " + WeaponText::FormatFloat(p.x) + " " + WeaponText::FormatFloat(p.y) +
               " " + WeaponText::FormatFloat(p.z) + "\n";
    };
    put("camera_pos", w.camera_pos);
    put("lhand_pos", w.lhand_pos);
    put("lhand_rot", w.lhand_rot);
    put("rhand_pos", w.rhand_pos);
    put("rhand_rot", w.rhand_rot);
    put("weapon_pos", w.weapon_pos);
    put("weapon_rot", w.weapon_rot);
    put("vlhand_pos", w.vlhand_pos);
    put("vlhand_rot", w.vlhand_rot);
    put("alhand_pos", w.alhand_pos);
    put("alhand_rot", w.alhand_rot);
    put("weapon_scl", w.weapon_scl);
    return out;
}

// Bought weapons level up; every other level unlocks a scope for premium players, each level
// something for everyone.
void FillProgress(const Entry& e) {
    GUIDevProgress::ResetStatic();
    if (e.cost <= 0) return;
    const int levels = 3 + Vary(e.id, 4);
    for (int k = 0; k < levels; ++k) {
        auto p = std::make_shared<GameClass::WeaponProgress>();
        p->id = k;
        p->require_type = k == 0 ? 1 : 2;
        p->require_count = 100 * (k + 1);
        if (k % 2 == 1) {
            p->pc = std::make_shared<GameClass::ProgressContent>();
            p->pc->unlock_id = 120 + (k / 2) % 7;
            p->pc->unlock_type = 1;
        }
        p->fc = std::make_shared<GameClass::ProgressContent>();
        p->fc->unlock_id = e.id;
        p->fc->unlock_type = 2;
        GUIDevProgress::wp[static_cast<size_t>(k)] = p;
    }
}

bool WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    // The tool uses the game as the client does, with every floor wired.
    RegisterGame();
    int exitCode = 0;
    const auto folder =
        tools::ResourcesArgument(argc, argv, "usage: make_weapon_data <resources folder>\n", exitCode);
    if (!folder) return exitCode;
    const fs::path root = fs::absolute(*folder);
    const auto catalogue = ReadCatalogue(root / "Res" / "res.txt");
    if (catalogue.empty()) {
        std::fprintf(stderr, "%s has no item catalogue (Res/res.txt)\n", root.string().c_str());
        return 2;
    }

    engine::Engine eng(tools::HeadlessOptions("make_weapon_data_user"));
    engine::Debug::SetMirrorToStderr(false);
    engine::Resources::SetRoot(root);

    std::error_code ec;
    fs::create_directories(root / "Res" / "wdata", ec);
    fs::create_directories(root / "Res" / "pdata", ec);
    const fs::path cwd = fs::current_path();
    fs::current_path(root);  // the editors save relative to the working directory
    GUIDevWeapon weaponEditor;
    GUIDevProgress progressEditor;
    bool ok = true;
    for (const auto& e : catalogue) {
        if (e.cat != 0) continue;
        const std::string code = Lower(e.code);
        weaponEditor.edit = Parameters(e);
        ok = weaponEditor.SaveWeaponData(weaponEditor.edit, "c", code) && ok;
        ok = WriteText(root / "Res" / "wdata" / ("p_" + code + ".txt"), PlacementText(e)) && ok;
        FillProgress(e);
        ok = progressEditor.SaveWeaponData("progress", code) && ok;
    }
    fs::current_path(cwd);

    // The cache, collected from the texts just written over the whole catalogue.
    for (const auto& e : catalogue)
        if (e.id >= 0 && e.id < Items::MAX_ITEMS)
            Items::iteminfo[static_cast<size_t>(e.id)] =
                std::make_shared<GameClass::WeaponInfo>(e.id, e.cat, e.code);
    auto* handler = engine::GameObject::Create("Core")->AddComponent<WeaponDataHandler>();
    handler->Init();
    Main::UseNewWeaponData = true;
    Main::UseWDataCacheLoad = true;
    fs::remove(root / "itemscache" / "wdatacache.txt", ec);  // collect from the texts, not an old cache
    WeaponDataHandler::LoadAllWeaponsData();
    handler->SaveMainDataCache();
    ok = fs::exists(root / "itemscache" / "wdatacache.txt") && ok;
    if (!ok) {
        std::fprintf(stderr, "could not write every file under %s\n", root.string().c_str());
        return 1;
    }
    std::printf("wrote the weapon data of %zu catalogue items under %s\n", catalogue.size(),
                root.string().c_str());
    return 0;
}
