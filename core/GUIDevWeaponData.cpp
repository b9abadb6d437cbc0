// The weapon parameter and placement texts: reading into a weapon object and writing the
// parameter file.
#include <fmt/format.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "core/GUIDevWeapon.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/WeaponText.h"

std::vector<std::string> GUIDevWeapon::d;
bool GUIDevWeapon::show = false;
Hook<void(GameClass::WeaponObject&, const std::string&)> GUIDevWeapon::applyPreparedData;
Hook<const std::vector<std::string>*(const std::string&)> GUIDevWeapon::keptDataLines;

namespace {

using GameClass::WeaponObject;

// Ties a key of the text to the field it fills. Exactly one of f and i is set, and that choice
// also picks the parser. The pointers lead into the weapon object, which must outlive the table.
struct ScalarKey {
    const char* name;
    float* f;
    int* i;
};

// A placement key and the vector it fills, inside the weapon object being read.
struct VectorKey {
    const char* name;
    Vector3* v;
};

// One of the six attachment arrays: its key stem and its entries.
struct ArrayRow {
    const char* name;
    // As in ScalarKey, one of f and i is set; it points at the first entry of the array.
    float* f;
    int* i;
    size_t size;
};

// Keys that stand before the attachment arrays in the text ParameterText writes. ReadParameters
// tries this table first.
std::vector<ScalarKey> LeadingScalars(WeaponObject& w) {
    return {{"firerate", &w.firerate, nullptr},
            {"firemode", nullptr, &w.firemode},
            {"bulletspeed", &w.bulletspeed, nullptr},
            {"bulletweight", &w.bulletweight, nullptr},
            {"bullettype", nullptr, &w.bullettype},
            {"magazine", nullptr, &w.magazine},
            {"magazine_ext", nullptr, &w.magazine_ext},
            {"mobility", nullptr, &w.mobility},
            {"effectiverange", nullptr, &w.effectiverange},
            {"damageoverrange", nullptr, &w.damageoverrange},
            {"damage", nullptr, &w.damage},
            {"recoilvertical", &w.recoilvertical, nullptr},
            {"recoilhorizontal", &w.recoilhorizontal, nullptr},
            {"spread", &w.spread, nullptr},
            {"stability", &w.stability, nullptr},
            {"recoilpattern", &w.recoilpattern, nullptr},
            {"spreadpattern", &w.spreadpattern, nullptr},
            {"deadzoneleft", &w.deadzoneleft, nullptr},
            {"deadzoneright", &w.deadzoneright, nullptr},
            {"weaponzoffset", &w.weaponzoffset, nullptr},
            {"weaponxrotation", &w.weaponxrotation, nullptr},
            {"camerazrotation", &w.camerazrotation, nullptr},
            {"bulletvisible", nullptr, &w.bulletvisible},
            {"caliber", nullptr, &w.caliber},
            {"muzzletype", nullptr, &w.muzzletype},
            {"muzzlescale", &w.muzzlescale, nullptr}};
}

// Keys that follow the arrays. The statsfrag keys are lower case in the text although the fields
// end in a capital letter; the comparison is exact, so the spelling here must match the one in
// ParameterText.
std::vector<ScalarKey> TrailingScalars(WeaponObject& w) {
    return {
        {"defaultmuzzle", nullptr, &w.defaultmuzzle},     {"defaultforegrip", nullptr, &w.defaultforegrip},
        {"defaultmagazine", nullptr, &w.defaultmagazine}, {"defaultscope", nullptr, &w.defaultscope},
        {"defaultstock", nullptr, &w.defaultstock},       {"statsfragx", &w.statsfragX, nullptr},
        {"statsfragy", &w.statsfragY, nullptr},           {"statsfragz", &w.statsfragZ, nullptr}};
}

// The lengths come from the arrays themselves, so the reader follows a change of size without an
// edit here.
std::array<ArrayRow, 6> ArrayRows(WeaponObject& w) {
    return {{{"scopezoffset", w.scopezoffset.data(), nullptr, w.scopezoffset.size()},
             {"muzzleuse", nullptr, w.muzzleuse.data(), w.muzzleuse.size()},
             {"foregripuse", nullptr, w.foregripuse.data(), w.foregripuse.size()},
             {"magazineuse", nullptr, w.magazineuse.data(), w.magazineuse.size()},
             {"scopeuse", nullptr, w.scopeuse.data(), w.scopeuse.size()},
             {"stockuse", nullptr, w.stockuse.data(), w.stockuse.size()}}};
}

std::vector<VectorKey> PlacementKeys(WeaponObject& w) {
    return {{"camera_pos", &w.camera_pos}, {"lhand_pos", &w.lhand_pos},   {"lhand_rot", &w.lhand_rot},
            {"rhand_pos", &w.rhand_pos},   {"rhand_rot", &w.rhand_rot},   {"weapon_pos", &w.weapon_pos},
            {"weapon_rot", &w.weapon_rot}, {"vlhand_pos", &w.vlhand_pos}, {"vlhand_rot", &w.vlhand_rot},
            {"alhand_pos", &w.alhand_pos}, {"alhand_rot", &w.alhand_rot}, {"weapon_scl", &w.weapon_scl}};
}

// Tries the still unread keys in order; the first that matches takes the line.
bool TryScalars(const std::vector<ScalarKey>& keys, std::vector<bool>& read) {
    for (size_t k = 0; k < keys.size(); ++k) {
        // Skipping keys already read makes the first line of a key count: after "damage 30" a
        // later "damage 50" changes nothing. The flags run parallel to keys and must have the same
        // length.
        if (read[k]) continue;
        const bool hit = keys[k].f ? GUIDevWeapon::ParsFloat(keys[k].name, *keys[k].f)
                                   : GUIDevWeapon::ParsInt(keys[k].name, *keys[k].i);
        if (hit) {
            read[k] = true;
            return true;
        }
    }
    return false;
}

// Reads lines of a key and three numbers into the placement vectors. Keys without a matching line
// keep the value the weapon already had.
void ReadPlacement(WeaponObject& w, const std::vector<std::string>& lines) {
    const auto keys = PlacementKeys(w);
    std::vector<bool> read(keys.size(), false);
    for (const auto& line : lines) {
        // The Pars functions take no line argument; they look at d, so it must be filled before
        // they are called.
        GUIDevWeapon::d = WeaponText::SplitTokens(line);
        if (GUIDevWeapon::d.size() < 2) continue;
        for (size_t k = 0; k < keys.size(); ++k) {
            // A line with the right key but too few or too many numbers does not match, so the key
            // stays open for a later, complete line.
            if (!read[k] && GUIDevWeapon::ParsVector3(keys[k].name, *keys[k].v)) {
                read[k] = true;
                break;
            }
        }
    }
}

// Reads the parameter text line by line: leading keys, then array entries, then trailing keys. The
// order of lines in the text does not matter, since each line is tried against every key still
// open. Lines with an unknown key are passed over, and fields without a line keep their values.
void ReadParameters(WeaponObject& w, const std::vector<std::string>& lines) {
    const auto leading = LeadingScalars(w);
    const auto trailing = TrailingScalars(w);
    const auto rows = ArrayRows(w);
    std::vector<bool> leadRead(leading.size(), false), trailRead(trailing.size(), false);
    // Key names and read flags of the array keys, one row per array.
    std::array<std::vector<std::string>, 6> names;
    std::array<std::vector<bool>, 6> rowRead;
    for (size_t r = 0; r < rows.size(); ++r) {
        // The numbered names, such as scopezoffset0 and scopezoffset1, are built once before the
        // loop instead of again for each line.
        for (size_t n = 0; n < rows[r].size; ++n) names[r].push_back(rows[r].name + std::to_string(n));
        rowRead[r].assign(rows[r].size, false);
    }
    for (const auto& line : lines) {
        GUIDevWeapon::d = WeaponText::SplitTokens(line);
        // Blank lines and lines holding just a key carry no value and are skipped before any key
        // is tried.
        if (GUIDevWeapon::d.size() < 2) continue;
        // Keys are compared whole, so "magazine" does not take a line meant for "magazine_ext" or
        // "magazineuse0".
        if (TryScalars(leading, leadRead)) continue;
        bool done = false;
        for (size_t r = 0; r < rows.size() && !done; ++r) {
            for (size_t n = 0; n < rows[r].size && !done; ++n) {
                if (rowRead[r][n]) continue;
                // On a match done becomes true and ends both loops; the flag set below then closes
                // this entry to later lines.
                done = rows[r].f ? GUIDevWeapon::ParsFloat(names[r][n], rows[r].f[n])
                                 : GUIDevWeapon::ParsInt(names[r][n], rows[r].i[n]);
                if (done) rowRead[r][n] = true;
            }
        }
        if (!done) TryScalars(trailing, trailRead);
    }
}

std::string IntText(int v) {
    return std::to_string(v);
}

}  // namespace

bool GUIDevWeapon::ParsFloat(std::string_view n, float& f) {
    // Nothing is written to the target unless both the token count and the key fit, which lets
    // callers try one key after another on the same line.
    if (d.size() != 2 || d[0] != n) return false;
    // An unreadable value still counts as a match: "firerate abc" stores 0 and returns true, so
    // the readers mark the key as read and ignore a later line for it.
    f = WeaponText::ParseFloat(d[1]).value_or(0.0f);
    return true;
}

bool GUIDevWeapon::ParsInt(std::string_view n, int& ii) {
    if (d.size() != 2 || d[0] != n) return false;
    ii = WeaponText::ParseInt(d[1]).value_or(0);
    return true;
}

bool GUIDevWeapon::ParsVector3(std::string_view n, Vector3& v) {
    if (d.size() != 4 || d[0] != n) return false;
    // Each component falls back to 0 by itself, so one bad number leaves the other two intact.
    v.x = WeaponText::ParseFloat(d[1]).value_or(0.0f);
    v.y = WeaponText::ParseFloat(d[2]).value_or(0.0f);
    v.z = WeaponText::ParseFloat(d[3]).value_or(0.0f);
    return true;
}

void GUIDevWeapon::WriteFloat(std::string& fs, std::string_view n, std::string_view v) {
    // Key, one space and value on a line of its own is the two-token form that ParsFloat and
    // ParsInt accept.
    fs.append(n);
    fs.push_back(' ');
    for (char c : v) fs.push_back(c == ',' ? '.' : c);
    fs.push_back('\n');
}

void GUIDevWeapon::LoadWeaponData(WeaponObject& w, std::string_view prefix, std::string_view codename,
                                  bool parseFromResources) {
    const std::string name = fmt::format("{}_{}", prefix, codename);
    std::vector<std::string> lines;
    // Picks one of three sources: the resource text when the new weapon data is off or the caller
    // insists on it, else the prepared record, else the lines the handler keeps. The first and
    // last end in lines that are parsed below.
    if (!Main::UseNewWeaponData || parseFromResources) {
        const std::string path = "Res/wdata/" + name;
        // A weapon without a data file is left unchanged with no message; the log line below is
        // for a file that was found but gave no text.
        if (!Resources::Resolve(path, {".txt", ".json", ".bytes", ".csv", ".xml", ".cfg"})) return;
        auto text = Resources::LoadText(path);
        if (!text) {
            Log::Add("error load weapon data " + std::string(codename));
            return;
        }
        lines = WeaponText::SplitLines(*text);
    } else if (Main::UseWDataCacheLoad) {
        // The hook writes into w directly, so there are no lines left to parse. The prefix travels
        // inside the name, as in "c_ak47".
        applyPreparedData(w, name);
        return;
    } else {
        const auto* kept = keptDataLines(name);
        if (!kept) return;
        // Works on a copy, leaving the handler's own lines as they are.
        lines = *kept;
    }
    if (prefix == "p") {
        ReadPlacement(w, lines);
    } else if (prefix == "c") {
        ReadParameters(w, lines);
    }
}

// Builds the text in a fixed order, one key per line. The key names must equal those in the
// reader's tables, as a line whose key differs is ignored on loading.
std::string GUIDevWeapon::ParameterText(const WeaponObject& v) {
    std::string fs;
    auto F = [](float f) { return WeaponText::FormatFloat(f); };
    WriteFloat(fs, "firerate", F(v.firerate));
    WriteFloat(fs, "firemode", IntText(v.firemode));
    WriteFloat(fs, "bulletspeed", F(v.bulletspeed));
    WriteFloat(fs, "bulletweight", F(v.bulletweight));
    WriteFloat(fs, "bullettype", IntText(v.bullettype));
    WriteFloat(fs, "magazine", IntText(v.magazine));
    WriteFloat(fs, "magazine_ext", IntText(v.magazine_ext));
    WriteFloat(fs, "mobility", IntText(v.mobility));
    WriteFloat(fs, "effectiverange", IntText(v.effectiverange));
    WriteFloat(fs, "damageoverrange", IntText(v.damageoverrange));
    WriteFloat(fs, "damage", IntText(v.damage));
    WriteFloat(fs, "recoilvertical", F(v.recoilvertical));
    WriteFloat(fs, "recoilhorizontal", F(v.recoilhorizontal));
    WriteFloat(fs, "spread", F(v.spread));
    WriteFloat(fs, "stability", F(v.stability));
    WriteFloat(fs, "recoilpattern", F(v.recoilpattern));
    WriteFloat(fs, "spreadpattern", F(v.spreadpattern));
    WriteFloat(fs, "deadzoneleft", F(v.deadzoneleft));
    WriteFloat(fs, "deadzoneright", F(v.deadzoneright));
    WriteFloat(fs, "weaponzoffset", F(v.weaponzoffset));
    WriteFloat(fs, "weaponxrotation", F(v.weaponxrotation));
    WriteFloat(fs, "camerazrotation", F(v.camerazrotation));
    WriteFloat(fs, "bulletvisible", IntText(v.bulletvisible));
    WriteFloat(fs, "caliber", IntText(v.caliber));
    WriteFloat(fs, "muzzletype", IntText(v.muzzletype));
    WriteFloat(fs, "muzzlescale", F(v.muzzlescale));
    WriteFloat(fs, "blockdamage", IntText(v.blockdamage));
    // The counts 16 and 32 are written out here, whereas the reader takes them from the arrays.
    // Changing the length of an array means changing its loop too, since a shorter array would be
    // read past its end.
    for (size_t n = 0; n < 16; ++n) WriteFloat(fs, "scopezoffset" + std::to_string(n), F(v.scopezoffset[n]));
    for (size_t n = 0; n < 16; ++n) WriteFloat(fs, "muzzleuse" + std::to_string(n), IntText(v.muzzleuse[n]));
    for (size_t n = 0; n < 16; ++n)
        WriteFloat(fs, "foregripuse" + std::to_string(n), IntText(v.foregripuse[n]));
    for (size_t n = 0; n < 32; ++n)
        WriteFloat(fs, "magazineuse" + std::to_string(n), IntText(v.magazineuse[n]));
    for (size_t n = 0; n < 16; ++n) WriteFloat(fs, "scopeuse" + std::to_string(n), IntText(v.scopeuse[n]));
    for (size_t n = 0; n < 16; ++n) WriteFloat(fs, "stockuse" + std::to_string(n), IntText(v.stockuse[n]));
    WriteFloat(fs, "defaultmuzzle", IntText(v.defaultmuzzle));
    WriteFloat(fs, "defaultforegrip", IntText(v.defaultforegrip));
    WriteFloat(fs, "defaultmagazine", IntText(v.defaultmagazine));
    WriteFloat(fs, "defaultscope", IntText(v.defaultscope));
    WriteFloat(fs, "defaultstock", IntText(v.defaultstock));
    WriteFloat(fs, "statsfragx", F(v.statsfragX));
    WriteFloat(fs, "statsfragy", F(v.statsfragY));
    WriteFloat(fs, "statsfragz", F(v.statsfragZ));
    return fs;
}

bool GUIDevWeapon::SaveWeaponData(const WeaponObject& w, std::string_view prefix,
                                  std::string_view codename) const {
    (void)w;  // the editor saves its own values
    const std::filesystem::path path =
        std::filesystem::path("Res/wdata") / fmt::format("{}_{}.txt", prefix, codename);
    // Binary mode keeps the line ends as a bare newline on every platform. The stream creates no
    // folders, so Res/wdata must already exist or the open fails and false is returned.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const std::string text = ParameterText(edit);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}
