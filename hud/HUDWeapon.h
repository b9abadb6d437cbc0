// The buy menu on the weapon canvas: a grid of 35 tiles built for the local player's team, an
// alternate grid of the same shape for the weapons the account owns or has skins for, the places of
// the chosen primary, secondary, knife, grenade and armour, the predicted money and the purchase
// (one buy message online, the give-weapon console command offline). In the voxel kind the grids are
// never built; the canvas shows a selector of random five-weapon loadouts instead.
//
// Also sends, once per inventory item and game-server connection, what the server needs to know
// about the player's copy of a weapon (item data, skin choice, attachments); the team choice calls
// that too. One component on the always-active "HUD" root that shows and hides "CanvasWeapon" (start-up
// hides that canvas, and a component on it would neither wake nor keep its timed set-up running); the
// open state and the armour flag are static so that the network handlers reach them without it.
// Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/EngineNames.h"
#include "core/GameClassFwd.h"
#include "core/WeaponProgress.h"

namespace engine {
class Image;
class RectTransform;
class Text;
class Texture2D;
}  // namespace engine

class HUDWeapon : public Component {
public:
    // One grid tile or one choice place. Choice places carry the slots 0 primary, 1 secondary,
    // 2 knife, 3 grenade and 4 armour.
    struct SlotItem {
        SlotItem() = default;
        SlotItem(int s, std::shared_ptr<GameClass::BaseItemInfo> item) : slot(s), it(std::move(item)) {}
        int slot = 0;
        std::shared_ptr<GameClass::BaseItemInfo> it;
        Ref<GameObject> go;
        Ref<engine::Image> back;
        Ref<engine::Image> img;
        Ref<engine::RectTransform> rt;
    };

    static constexpr int kSlots = 35;
    static constexpr int kArmorCost = 1000;

    static HUDWeapon* cs;
    static bool show;
    // The local player already wears full armour.
    static inline bool fullarmor = false;
    // The team the grids were last asked for; -1 before the first.
    static inline int defaultteam = -1;

    std::array<SlotItem, kSlots> si, si2;
    std::array<SlotItem, 3> swpn;
    std::array<SlotItem, 3> sgrn;
    std::array<SlotItem, 1> sarm;
    Ref<engine::Text> tMoney;
    std::shared_ptr<engine::Texture2D> tArmor;
    Ref<engine::Image> imgButtonArmor;
    bool swapkey = false;
    // The weapon canvas: "CanvasWeapon", or this component's own object where there is none.
    Ref<GameObject> goCanvasWeapon;
    Ref<GameObject> pgoItem, pgoItemNull, goCanvasBack;
    Ref<GameObject> goBuy, goClear, goClose, goSwap, goArmor, goSwapIcon;
    Color color_default, color_selected, color_blocked, color_armor;
    Ref<GameObject> goSelector, pgoSlot;
    std::vector<Ref<GameObject>> goPreset;
    std::vector<GameClass::WeaponPreset> wpArr;
    bool bGenerated = false, bHaste = false;

    void Awake() override;
    void OnDestroy() override;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();

    static void Show(bool val);
    static void Toggle();
    static void Clear();
    static void SetDefaultWeapons(int team);
    static void SendWeaponFullData(int wid);
    static void OnSelectorCreate(int count);

    // The grid position of a slot on the panel.
    static Vector2 SlotPosition(int slot);

    // Button handlers.
    void SelectBuy();
    void ClearBuy();
    void SelectClear() { ClearBuy(); }
    void SelectClose();
    void ClearSlot(SlotItem& place);
    void SelectSlot(engine::Image* icon, const std::shared_ptr<GameClass::BaseItemInfo>& item);
    void SwapSlots();
    void BuyArmor(engine::Image* icon);
    void SelectWeaponPreset(const GameClass::WeaponPreset& preset);

    // Affordability and the money left after the chosen purchase.
    bool CanBuy(const GameClass::BaseItemInfo& item) const;
    bool CanBuyArmor(int cost) const;
    int PredictMoney() const;
    void UpdatePredictMoney();
    void UpdateBuyAccess();
    void UpdateArmorButton();

    bool ArmorChosen() const;

private:
    Routine SetUp();
    void FindPlace(SlotItem& place, int slot, const std::string& path);
    void BuildGrids(int team);
    void SetBaseDefaultWeapons(int team);
    void SetSkinWeapons(int team);
    void SetAlternateWeapons(int team);
    void SetAccountKnives();
    void PlaceOwned(int team, int wid, bool skin);
    void SetWeapon(int grid, const std::shared_ptr<GameClass::BaseItemInfo>& item, int slot);
    void SetEmpty(int grid, int slot, bool active);
    GameObject* MakeButtonTile(int slot, const std::string& name, const std::string& cost);
    void MakeSwapButton();
    void MakeArmorButton();
    void PlaceAt(GameObject* go, int slot);
    SlotItem* PlaceFor(const GameClass::BaseItemInfo& item);
    int ChosenCost(const SlotItem* except) const;
    void PlayAnimationSelect(engine::Image* source, SlotItem& place);
    void CreateSelectWeapon(size_t index);
};
