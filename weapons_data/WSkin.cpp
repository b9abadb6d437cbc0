/*
 * Builds the list of weapon skins from a fixed table and puts their textures on weapon renderers.
 * Load walks the table and LoadSkin turns each usable row into an object stored at the index equal
 * to its id. The two apply functions then go from a skin id through Get to a texture, which Put
 * sets on up to three renderers. The weapon names must already resolve through Items when Load
 * runs, and a skin id looked up before Load finds an empty slot. All state is static and has no
 * locking here.
 */
#include "weapons_data/WSkin.h"

#include <string>

#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/TEX.h"
#include "engine/io/Debug.h"
#include "engine/render/Material.h"

// Indexed directly by skin id and filled with null from the start, so an id without a skin reads
// as null instead of running off the end.
std::vector<std::shared_ptr<GameClass::WeaponSkin>> WSkin::skin(WSkin::kMaxSkins);
// One past the highest id stored so far, not the number of skins held. It starts at 1 because
// LoadSkin refuses id 0. Slots below it can still be null where a row was rejected, so a loop up
// to it has to check each entry.
int WSkin::count = 1;

namespace {

// LoadSkin cuts the name into weapon and skin, so it needs exactly two underscores with text after
// each. A name that breaks this still compiles and is only logged and skipped at load. In the
// table below, caseid runs from 1 to 15 and rarity from 0 to 4.
struct Row {
    const char* name;
    int caseid, rarity;
};

// The built-in skins in id order, from id 1: row name, case, rarity.
constexpr Row kRows[] = {
    // 1-10
    {"w_ak47_confrontation", 1, 0},
    {"w_deagle_confrontation", 1, 0},
    {"w_nova_lastsunset", 1, 0},
    {"w_p2000_blizzard", 1, 0},
    {"w_p2000_coralreef", 1, 0},
    {"w_sscout_burningworms", 1, 0},
    {"w_sscout_coralreef", 1, 0},
    {"w_fiveseven_thespiritofvandalism", 1, 0},
    {"w_famas_leviathan", 1, 0},
    {"w_fiveseven_icescale", 1, 0},
    // 11-15
    {"w_nova_distortion", 1, 1},
    {"w_ak47_distortion", 1, 1},
    {"w_awp_icescale", 1, 1},
    {"w_galil_nightfrag", 1, 1},
    {"w_m4a4_warrior", 1, 1},
    // 16-18
    {"w_galil_octopus", 1, 2},
    {"w_m4a4_rage", 1, 2},
    {"w_nova_griffin", 1, 2},
    // 19-20
    {"w_awp_nightfrag", 1, 3},
    {"w_deagle_warrior", 1, 3},
    // 21-32
    {"w_ak47_thespiritofvandalism", 2, 1},
    {"w_glock18_chocolote", 2, 1},
    {"w_m4a1_digitalgoddess", 2, 1},
    {"w_mp5_oldschool", 2, 1},
    {"w_nova_grenze", 2, 1},
    {"w_p2000_icescale", 2, 1},
    {"w_qbz95_digitalgoddess", 2, 1},
    {"w_sv98_blazethrower", 2, 1},
    {"w_ump_chipset", 2, 1},
    {"w_usp_blazethrower", 2, 1},
    {"w_qbz95_shock", 2, 1},
    {"w_awp_digitalrain", 2, 1},
    // 33-35
    {"w_m4a1_shock", 2, 2},
    {"w_awp_void", 2, 2},
    {"w_deagle_digitalrain", 2, 2},
    // 36-38
    {"w_sv98_nightjungle", 2, 3},
    {"w_nova_ice", 2, 3},
    {"w_galil_warrior", 2, 3},
    // 39-40
    {"w_an94_brassbasilisk", 2, 4},
    {"w_awp_deusvult", 2, 4},
    // 41-50
    {"w_glock18_neonbax", 3, 0},
    {"w_glock18_stickysituation", 3, 0},
    {"w_m4a4_blizzard", 3, 0},
    {"w_m4a4_coralreef", 3, 0},
    {"w_awp_confrontation", 3, 0},
    {"w_neostead_neon", 3, 0},
    {"w_neostead_moon", 3, 0},
    {"w_knifect_snowcamo", 3, 0},
    {"w_famas_fernblooming", 3, 0},
    {"w_galil_thespiritofvandalism", 3, 0},
    // 51-55
    {"w_knifeter_goldotcopus", 3, 1},
    {"w_knifeter_waronsea", 3, 1},
    {"w_ump_dungeon", 3, 1},
    {"w_mp5_rage", 3, 1},
    {"w_deagle_neonbax", 3, 1},
    // 56-58
    {"w_karambit_leaves", 3, 2},
    {"w_knifect_mechhanist", 3, 2},
    {"w_knifeter_redstone", 3, 2},
    // 59-60
    {"w_knifect_blaze", 3, 3},
    {"w_knifeter_master", 3, 3},
    // 61-72
    {"w_usp_electronic", 4, 1},
    {"w_sig556_mramor", 4, 1},
    {"w_sig556_moonlord", 4, 1},
    {"w_sscout_mechanist", 4, 1},
    {"w_m4a4_mramor", 4, 1},
    {"w_glock18_valhalla", 4, 1},
    {"w_galil_freezer", 4, 1},
    {"w_famas_order", 4, 1},
    {"w_awp_neonbax", 4, 1},
    {"w_awp_mramor", 4, 1},
    {"w_aug_sport", 4, 1},
    {"w_aug_horizon", 4, 1},
    // 73-76
    {"w_m4a4_electronic", 4, 2},
    {"w_qbz95_elitesquad", 4, 2},
    {"w_aug_spacewar", 4, 2},
    {"w_ak47_ultrafrag", 4, 2},
    // 77-78
    {"w_butterfly_acid", 4, 3},
    {"w_butterfly_neonkiller", 4, 3},
    // 79-80
    {"w_butterfly_prototype", 4, 4},
    {"w_butterfly_technomage", 4, 4},
    // 81-88
    {"w_m4a4_gingerbread", 5, 0},
    {"w_ak47_tree", 5, 0},
    {"w_aug_tree", 5, 0},
    {"w_awp_icicle", 5, 0},
    {"w_deagle_caramel", 5, 0},
    {"w_glock18_cold", 5, 0},
    {"w_nova_caramel", 5, 0},
    {"w_sscout_icicle", 5, 0},
    // 89-90
    {"w_knifect_icebreaker", 5, 1},
    {"w_knifeter_snowpiercer", 5, 1},
    // 91-94
    {"w_awp_caramel", 6, 1},
    {"w_nova_cold", 6, 1},
    {"w_ump_snowman", 6, 1},
    {"w_usp_caramel", 6, 1},
    // 95
    {"w_karambit_snowball", 6, 2},
    // 96-105
    {"w_an94_lost", 7, 0},
    {"w_ak47_monochrome", 7, 0},
    {"w_hk416_redeye", 7, 0},
    {"w_mp5_scout", 7, 0},
    {"w_mp5_shield", 7, 0},
    {"w_neostead_darkghost", 7, 0},
    {"w_r8revolver_fire", 7, 0},
    {"w_r8revolver_oxid", 7, 0},
    {"w_tar21_combat", 7, 0},
    {"w_usp_purple", 7, 0},
    // 106-110
    {"w_ump_riot", 7, 1},
    {"w_r8revolver_markv", 7, 1},
    {"w_tar21_yellownight", 7, 1},
    {"w_hk416_cyborg", 7, 1},
    {"w_usp_match", 7, 1},
    // 111-113
    {"w_hk416_graffiti", 7, 2},
    {"w_tar21_retrowave", 7, 2},
    {"w_mp5_sport", 7, 2},
    // 114-115
    {"w_bayonetm9_one", 7, 3},
    {"w_bayonetm9_sport", 7, 3},
    // 116-125
    {"w_glock18_demoneye", 8, 0},
    {"w_mp5_cyberpumpkin", 8, 0},
    {"w_glock18_infected", 8, 0},
    {"w_hk416_redfox", 8, 0},
    {"w_mp5_bonesky", 8, 0},
    {"w_m4a1_redfox", 8, 0},
    {"w_nova_enfected", 8, 0},
    {"w_usp_zombie", 8, 0},
    {"w_tar21_snake", 8, 0},
    {"w_m4a4_firedemon", 8, 0},
    // 126-128
    {"w_ak47_nightpumpkin", 8, 1},
    {"w_deagle_halloween", 8, 1},
    {"w_m4a4_inferno", 8, 1},
    // 129
    {"w_gut_nightspider", 8, 2},
    // 130-133
    {"w_ak47_dungeon", 9, 1},
    {"w_awp_pumpkinsport", 9, 1},
    {"w_glock18_toxicfire", 9, 1},
    {"w_hk416_halloween", 9, 1},
    // 134
    {"w_karambit_witch", 9, 2},
    // 135-146
    {"w_ak47_modern", 10, 1},
    {"w_cz75auto_platoon", 10, 1},
    {"w_daewook2_bloodhunt", 10, 1},
    {"w_iwijericho941_steel", 10, 1},
    {"w_m60_danger", 10, 1},
    {"w_m249_armored", 10, 1},
    {"w_coltm1911_platoon", 10, 1},
    {"w_mp5sd_armored", 10, 1},
    {"w_mp7_monster", 10, 1},
    {"w_waltherp99_modern", 10, 1},
    {"w_sigp250_alpha", 10, 1},
    {"w_mgpk_soldier", 10, 1},
    // 147-151
    {"w_mgpk_combat", 10, 2},
    {"w_ssg08_bloodhound", 10, 2},
    {"w_krissvector_newera", 10, 2},
    {"w_tar21_gold", 10, 2},
    {"w_r8revolver_gold", 10, 2},
    // 152-153
    {"w_flip_protector", 10, 3},
    {"w_flip_glow", 10, 3},
    // 154
    {"w_flip_rainbow", 10, 4},
    // 155-164
    {"w_m4a4_toy", 11, 0},
    {"w_awp_cold", 11, 0},
    {"w_beretta92_glacier", 11, 0},
    {"w_cz75auto_glacier", 11, 0},
    {"w_galil_holiday", 11, 0},
    {"w_glock18_blaster", 11, 0},
    {"w_hk416_present", 11, 0},
    {"w_r8revolver_holiday", 11, 0},
    {"w_sscout_holiday", 11, 0},
    {"w_usp_greenshot", 11, 0},
    // 165-167
    {"w_an94_holiday", 11, 1},
    {"w_deagle_glacier", 11, 1},
    {"w_ak47_greenshot", 11, 1},
    // 168
    {"w_gut_crystal", 11, 2},
    // 169-178
    {"w_ak47_glacier", 12, 1},
    {"w_aug_wintertech", 12, 1},
    {"w_beretta92_led", 12, 1},
    {"w_cz75_led", 12, 1},
    {"w_m4a4_blaster", 12, 1},
    {"w_m4a4_wintergold", 12, 1},
    {"w_m60_holiday", 12, 1},
    {"w_m249_holiday", 12, 1},
    {"w_negev_wintergold", 12, 1},
    {"w_tec9_present", 12, 1},
    // 179-181
    {"w_deagle_holiday", 12, 2},
    {"w_awp_glacier", 12, 2},
    {"w_aug_iceflame", 12, 2},
    // 182
    {"w_bowie_zero", 12, 3},
    // 183-192
    {"w_cz75_reflect", 13, 0},
    {"w_fiveseven_other", 13, 0},
    {"w_glock18_suntime", 13, 0},
    {"w_vityaz_bluefire", 13, 0},
    {"w_mac10_scorpion", 13, 0},
    {"w_mp7_painted", 13, 0},
    {"w_tec9_purple", 13, 0},
    {"w_waltherp99_spy", 13, 0},
    {"w_sig550s_predator", 13, 0},
    {"w_microuzi_neon", 13, 0},
    // 193-197
    {"w_m4a4_sandstorm", 13, 1},
    {"w_nova_alien", 13, 1},
    {"w_p90_plazma", 13, 1},
    {"w_vintorez_monochrome", 13, 1},
    {"w_negev_technocamo", 13, 1},
    // 198-200
    {"w_deagle_underspace", 13, 2},
    {"w_m4a4_biohazard", 13, 2},
    {"w_awp_flora", 13, 2},
    // 201-202
    {"w_knifect_mech", 13, 3},
    {"w_knifeter_overheated", 13, 3},
    // 203-212
    {"w_daewook2_toxic", 14, 1},
    {"w_g3sg1_metro", 14, 1},
    {"w_ktecksg_danger", 14, 1},
    {"w_fmg9_breaker", 14, 1},
    {"w_mp5sd_alien", 14, 1},
    {"w_negev_lucky", 14, 1},
    {"w_p90_nitro", 14, 1},
    {"w_sig550s_nitro", 14, 1},
    {"w_krissvector_ore", 14, 1},
    {"w_vintorez_alien", 14, 1},
    // 213-217
    {"w_ump_mramor", 14, 2},
    {"w_deagle_rose", 14, 2},
    {"w_iwijericho941_master", 14, 2},
    {"w_sv98_darkside", 14, 2},
    {"w_ssg08_railgun", 14, 2},
    // 218-220
    {"w_awp_oni", 14, 3},
    {"w_m4a4_portal", 14, 3},
    {"w_nova_goldsteel", 14, 3},
    // 221-222
    {"w_bowie_destiny", 14, 4},
    {"w_karambit_goldrush", 14, 4},
    // 223-228
    {"w_ak47_bloodstrike", 15, 1},
    {"w_daewook2_angryrage", 15, 1},
    {"w_famas_hunter", 15, 1},
    {"w_mp9_redsun", 15, 1},
    {"w_waltherp99_mortalfire", 15, 1},
    {"w_scarssr_bloodtech", 15, 1},
    // 229
    {"w_nomad_maximum", 15, 2},
};
// Adding or removing a row stops the build until kTableRows is changed to match. Swapping two rows
// is not caught, although it exchanges their ids.
static_assert(std::size(kRows) == WSkin::kTableRows);

// Changes only the ASCII letters a to z, whatever the locale; digits and other bytes pass through,
// so "ak47" becomes "AK47".
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The sign is tested first because a negative id cast to size_t would become a huge number. The
// vector's real size is tested as well as the constant, since the vector could have been resized.
// Id 0 passes here; LoadSkin excludes it separately.
bool IsSkinId(int id) {
    return id >= 0 && id < WSkin::kMaxSkins && static_cast<size_t>(id) < WSkin::skin.size();
}

}  // namespace

// Restores the full length as well as the null entries, so Get and LoadSkin work straight
// afterwards. Skins still held through a shared_ptr elsewhere stay alive.
void WSkin::ResetStatic() {
    skin.assign(kMaxSkins, nullptr);
    count = 1;
}

// An id is simply the row's position counted from 1, so the 21st row,
// "w_ak47_thespiritofvandalism", becomes skin 21. The id advances even when LoadSkin rejects a
// row. New rows belong at the end: one inserted in the middle would shift every later id.
void WSkin::Load() {
    int id = 1;
    for (const Row& r : kRows) LoadSkin(id++, r.name, r.caseid, r.rarity);
}

// Checks the name, then the id, then the weapon, and logs and returns at the first failure.
// Nothing is written before all three pass, so a rejected row leaves both the slot and count as
// they were. Loading an id a second time replaces the earlier skin.
void WSkin::LoadSkin(int id, std::string_view skinname, int caseid, int rarity) {
    // "w_" + weapon + "_" + skin, with no further "_".
    const size_t a = skinname.find('_');
    const size_t b = a == std::string_view::npos ? a : skinname.find('_', a + 1);
    // The test for a missing second underscore comes first, so the position arithmetic after it
    // works on real indexes. The remaining tests refuse a prefix other than "w", an empty weapon
    // as in "w__x", an empty skin as in "w_ak47_", and a third underscore.
    if (b == std::string_view::npos || skinname.substr(0, a) != "w" || b == a + 1 ||
        b + 1 == skinname.size() || skinname.find('_', b + 1) != std::string_view::npos) {
        engine::Debug::Log("WSkin.Error load skin " + std::string(skinname) + " bad name");
        return;
    }
    // For "w_ak47_confrontation" a is 1 and b is 6, so this takes 4 characters from index 2,
    // "ak47", and the skin part starts at index 7.
    const std::string_view weapon = skinname.substr(a + 1, b - a - 1);
    if (id < 1 || !IsSkinId(id)) {
        engine::Debug::Log("WSkin.Error load skin " + std::string(skinname) + " id " + std::to_string(id));
        return;
    }
    // The table spells weapons in lower case while the look-up uses upper case. The pointer found
    // here serves for its id, which then picks the shared entry from Items::iteminfo that the skin
    // is built with.
    GameClass::BaseItemInfo* it = Items::GetItem(Upper(weapon));
    if (!it) {
        engine::Debug::Log("WSkin.Error load skin " + std::string(skinname) + " weapon not found " +
                           std::string(weapon));
        return;
    }
    // Stored at its id, so that a row left out does not move the later skins onto other ids.
    skin[static_cast<size_t>(id)] = std::make_shared<GameClass::WeaponSkin>(
        id, Items::iteminfo[static_cast<size_t>(it->id)], std::string(skinname.substr(b + 1)),
        std::string(skinname), caseid, rarity);
    // Only ever raises count, so loading order does not matter: id 5 followed by id 3 leaves it at
    // 6.
    if (id >= count) count = id + 1;
}

// Null covers both an id out of range and an empty slot, so callers need just one check.
std::shared_ptr<GameClass::WeaponSkin> WSkin::Get(int id) {
    return IsSkinId(id) ? skin[static_cast<size_t>(id)] : nullptr;
}

// The item id only chooses between the skin's two textures and is not compared with the weapon the
// skin was made for; passing a matching pair is up to the caller.
std::shared_ptr<engine::Texture2D> WSkin::SkinTexture(int itemid, int skinid, int scopeid) {
    auto s = Get(skinid);
    if (!s) return nullptr;
    // The alternative texture needs both item 34 and a scope id above 0; any other combination
    // gets the normal one.
    return itemid == 34 && scopeid > 0 ? s->GetAltTexture() : s->GetTexture();
}

// A null texture leaves the renderers showing what they had. Each renderer may be null, so a
// weapon without a separate stock or magazine can pass null for it.
void WSkin::Put(const std::shared_ptr<engine::Texture2D>& tex, engine::MeshRenderer* mr,
                engine::MeshRenderer* mrStock, engine::MeshRenderer* mrMagazine) {
    if (!tex) return;
    for (engine::MeshRenderer* r : {mr, mrStock, mrMagazine})
        if (r)
            if (auto m = r->material()) m->SetTexture("_MainTex", tex);
}

// Skin ids below 1 mean no skin: the renderers are left untouched and null is returned. A renderer
// that already shows another skin therefore keeps it; going back to the stock look takes
// ApplySkinMenu.
std::shared_ptr<engine::Texture2D> WSkin::ApplySkin(int itemid, int skinid, int scopeid,
                                                    engine::MeshRenderer* mr, engine::MeshRenderer* mrStock,
                                                    engine::MeshRenderer* mrMagazine) {
    if (skinid < 1) return nullptr;
    auto tex = SkinTexture(itemid, skinid, scopeid);
    Put(tex, mr, mrStock, mrMagazine);
    return tex;
}

// Unlike ApplySkin, an id below 1 actively puts the stock texture back, which suits a model that
// is reused while skins are switched. An id of 1 or more with an empty slot does not fall back to
// stock; it returns null and changes nothing.
std::shared_ptr<engine::Texture2D> WSkin::ApplySkinMenu(int itemid, int skinid, int scopeid,
                                                        engine::MeshRenderer* mr,
                                                        engine::MeshRenderer* mrStock,
                                                        engine::MeshRenderer* mrMagazine) {
    auto tex = skinid < 1 ? GetTextureStock(itemid) : SkinTexture(itemid, skinid, scopeid);
    Put(tex, mr, mrStock, mrMagazine);
    return tex;
}

// Falls back to the shared grey texture for an unknown item as well as for a failed load, so
// TEX::tGray has to be set before this is called for the result to be usable.
std::shared_ptr<engine::Texture2D> WSkin::GetTextureStock(int itemid) {
    GameClass::BaseItemInfo* it = Items::GetItem(itemid);
    if (!it) return TEX::tGray;
    // These four items load their texture under a name ending in "_full": with a texname of "abc",
    // item 69 reads "res/abc_full" and an item not listed reads "res/abc".
    const bool full = itemid == 69 || itemid == 76 || itemid == 78 || itemid == 79;
    auto tex = engine::Texture2D::Load("res/" + it->texname + (full ? "_full" : ""));
    return tex ? tex : TEX::tGray;
}
