// Holder of the weapon data, added to the Core root at start-up and kept for the whole run: the
// parameter and placement records of every catalogue item (from the built-in binary cache, or
// collected from the texts when there is none), the text lines of the weapon and animation texts,
// and the routines that load weapon sounds without waiting. The stores are filled once by
// LoadAllWeaponsData and only read afterwards. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/EngineNames.h"
#include "core/GameClassFwd.h"

namespace GameClass {
class AnimSound;
}

class WeaponDataHandler : public Component {
public:
    // A parameter (PrefixType 2) or placement (PrefixType 1) record.
    struct WDataIO {
        int PrefixType = 0;
    };
    struct WDataIOPrefix1 : WDataIO {
        WDataIOPrefix1() { PrefixType = 1; }
        Vector3 camera_pos, lhand_pos, lhand_rot, rhand_pos, rhand_rot, weapon_pos, weapon_rot, vlhand_pos,
            vlhand_rot, alhand_pos, alhand_rot, weapon_scl;
    };
    struct WDataIOPrefix2 : WDataIO {
        WDataIOPrefix2() { PrefixType = 2; }
        float firerate = 0;
        int firemode = 0;
        float bulletspeed = 0, bulletweight = 0;
        int bullettype = 0, magazine = 0, magazine_ext = 0, mobility = 0, effectiverange = 0,
            damageoverrange = 0, damage = 0;
        float recoilvertical = 0, recoilhorizontal = 0, spread = 0, stability = 0, recoilpattern = 0,
              spreadpattern = 0, deadzoneleft = 0, deadzoneright = 0, weaponzoffset = 0, weaponxrotation = 0,
              camerazrotation = 0;
        int bulletvisible = 0, caliber = 0, muzzletype = 0;
        float muzzlescale = 0;
        std::vector<float> scopezoffset;
        std::vector<int> muzzleuse, foregripuse, magazineuse, scopeuse, stockuse;
        int defaultmuzzle = 0, defaultforegrip = 0, defaultmagazine = 0, defaultscope = 0, defaultstock = 0;
        float statsfragX = 0, statsfragY = 0, statsfragZ = 0;
        int maxLevel = 0;
    };
    struct WDataLines {
        std::string FileName;
        std::vector<std::string> Data;
    };

    // An asynchronous clip load: done once the platform has answered, with the clip or none.
    struct ClipRequest {
        bool isDone = false;
        std::shared_ptr<engine::AudioClip> asset;
        // The audio facility's load behind this request, when it came from there.
        std::shared_ptr<engine::AudioClipRequest> load;
        // Takes the facility's answer once it has come.
        void Poll();
    };
    using ClipLoader = std::function<std::shared_ptr<ClipRequest>(const std::string& path)>;
    // Issues the clip loads of the sound routines; the default asks the audio facility.
    static ClipLoader LoadClipAsync;

    static WeaponDataHandler* Instance;

    // Name ("p_" / "c_" + code name) -> record, and the names in the order they were added.
    std::map<std::string, std::shared_ptr<WDataIO>> m_MainData;
    std::vector<std::string> m_MainDataOrder;
    // Catalogue id -> parameter record; filled only from the binary cache.
    std::map<int, std::shared_ptr<WDataIOPrefix2>> m_MainDataById;
    std::map<std::string, WDataLines> m_DataLines;

    void Init();
    void OnDestroy() override;

    static void LoadAllWeaponsData();
    // Fresh record stores from ("itemscache", "wdatacache"); false when the cache is missing or
    // damaged (a damaged one is dropped whole, with a log line).
    bool LoadMainDataCache();
    // The same from the cache's bytes.
    bool ReadMainDataCache(std::span<const uint8_t> bytes);
    void LoadAndCollectMainData(const std::string& codename);
    // The cache bytes for the records in the order they were added.
    std::vector<uint8_t> WriteMainDataCache() const;
    void SaveMainDataCache() const;
    void LoadData(const std::string& resFolder, const std::string& fileName);

    // None when the handler does not exist or holds nothing under that name or id.
    static const WDataLines* GetDataLines(const std::string& fileName);
    static std::shared_ptr<WDataIO> GetMainData(const std::string& fileName);
    static std::shared_ptr<WDataIOPrefix2> GetMainData(int itemId);
    static void ApplyMainData(GameClass::WeaponObject& w, const std::string& fileName);

    void LoadAnimSoundAsync(const std::shared_ptr<GameClass::AnimSound>& animSound,
                            const std::string& animname);
    void LoadFireSoundAsync(const std::shared_ptr<GameClass::PlayerWeaponObject>& w,
                            const std::string& codename, const std::string& codenames);
    void LoadFireSoundAsync(const std::shared_ptr<GameClass::WeaponObject>& w, const std::string& codename,
                            const std::string& codenames);

    // Stores a loaded clip into step 0 or 1 of a target (sFire, sFireS; an animation sound has
    // only step 0); false when the target is gone.
    using ClipStore = std::function<bool(int step, const std::shared_ptr<engine::AudioClip>& clip)>;

    // Polls the pending sound loads once a frame.
    void Update() override;

private:
    // One sound routine: its clip paths in order, the step it waits on and that step's request.
    struct SoundLoad {
        ClipStore store;
        std::vector<std::string> paths;
        size_t step = 0;
        std::shared_ptr<ClipRequest> request;
    };
    std::vector<SoundLoad> m_SoundLoads;

    void StartSoundLoad(ClipStore store, std::vector<std::string> paths);
    void AddMainData(const std::string& name, std::shared_ptr<WDataIO> record);
};
