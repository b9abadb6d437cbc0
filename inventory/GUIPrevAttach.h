// The attachment editor of the weapon preview: five slot panels (muzzle, foregrip, magazine, scope,
// stock) in an arc over the weapon, each joined to its bone by a connector line, opening into the
// attachments the weapon accepts (locked ones marked by the weapon's level track); a stats panel and
// an equip bar. One finger dragged over the upper screen turns the weapon. The preview adds it to its
// canvas and starts it two frames after opening (after the level track, whose levels the lock rule
// reads). The choices live in the previewed item's record from the first change and reach the
// preferences store, per weapon and per account, on closing. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/EngineNames.h"
#include "core/InvItem.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "inventory/UIWeaponAttachPanel.h"

class GUIPrevAttach : public Component {
public:
    static GUIPrevAttach* cs;
    static std::shared_ptr<GameClass::InvItem> stored_item;  // the previewed weapon while open

    // One stat bar of the stats panel.
    struct barttx {
        Ref<GameObject> go;
        Ref<engine::Text> tLabel, tStat;
        Ref<engine::Slider> slider, addSlider, delSlider;
        void UpdateData(const std::string& key, float value, float max);
    };

    static constexpr std::array<Vector2, 5> catposition{
        Vector2(-440, 140), Vector2(-220, 160), Vector2(0, 180), Vector2(220, 160), Vector2(440, 140)};
    static constexpr float posTopTTX = 256, posDownTTX = 26;
    // Touches above this many reference lines from the bottom turn the weapon.
    static constexpr float kTurnZone = 230;

    std::shared_ptr<GameClass::WeaponObject> w;
    std::array<Ref<UIWeaponAttachPanel>, 5> panel;  // by slot; empty when the slot offers nothing
    std::shared_ptr<Template> goPanelAttach;
    Ref<GameObject> goPanelTTX, goBarExample, goEquip;
    std::vector<barttx> barttxline;
    Ref<engine::RectTransform> equipRT, sliderFill;
    Ref<engine::Slider> equipSlider;
    bool show = true;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Waits `frameskip` ends of frame, then SetActive(val, item).
    Routine cSetActive(int val, std::shared_ptr<GameClass::InvItem> item, int frameskip);
    void SetActiveDelay(int val, std::shared_ptr<GameClass::InvItem> item, int frameskip);
    // Opens the editor for `item` (val != 0), or stores the item's choices and closes (val 0).
    void SetActive(int val, std::shared_ptr<GameClass::InvItem> item);

    // Locked unless a step of the weapon's levels that the weapon has passed rewards the item (the
    // last matching step counts; a prime reward without prime status locks at once). `level` is the
    // step that decided, -1 for none.
    static bool IsLockedAttach(const GameClass::BaseItemInfo* it, int& level);
    // Fits `itemInfo` in the panel's slot, or with none empties it (the default scope for the scope
    // slot), stores the choice in the item's record and refreshes the panel and equip bar.
    static void ApplyAttach(UIWeaponAttachPanel* p, UIWeaponAttachPanelElement* subPanel,
                            const GameClass::BaseItemInfo* itemInfo);
    // Closes every other panel and toggles panel i, moving the level strip and stats panel aside.
    void OpenHideButtonHolder(int i);
    void CalcEquip();
    // Turns the weapon by one moving touch (the editor's drag), for the frame's touches.
    void TurnWeapon(const std::vector<engine::Touch>& touches);

    // A new record whose aid[k] is the stored attachment id of slot k for weapon `itemid` (0 when
    // nothing is stored); with `localid` set a positive id becomes its 1-based position within its
    // category (slot k is category k + 1).
    static GameClass::AttachConfig LocalLoadConfig(int itemid, int localid);
    // The stored ids into the item's record (made when missing), and the looked-at mark written when
    // the weapon has none yet.
    static void LocalLoad(GameClass::InvItem* item);
    // The five ids of the item's record under the weapon's keys; nothing without an item or record.
    static void LocalSave(const GameClass::InvItem* item);

private:
    void FindAttach();
    void CreatePanelAttach(const std::string& name, int slot, int category, Transform* bone, int place);
    void InitTTX();
    void ApplyAttConfig();
    void Close();
};
