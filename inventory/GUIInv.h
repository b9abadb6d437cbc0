// The inventory: the client's own copy of what the signed-in player owns. Weapons and character
// skins are granted by the client itself (the built-in set, premium and bundle contents, variants a
// weapon level unlocks); weapon skins, cases, premium and bundles come one entry at a time from the
// master's inventory answers. Owned weapon skins are also grouped into stacks (one per case and
// rarity) for crafting, and the weapon levels of the master are kept here. The lists are static and
// live for the whole run; choices about items (skins, attachments, weapon levels) are stored in the
// preferences under per-account keys. The same component is the inventory screen on the menu
// canvas: four tabs (weapons, skins, cases, craft) over a scrolling grid of tiles, listed by class,
// filtered, grouped and sorted, and made a few per frame. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EngineNames.h"
#include "core/InvItem.h"

namespace engine {
class Button;
class GridLayoutGroup;
class Image;
class RectTransform;
class Scrollbar;
class Text;
class Texture2D;
}  // namespace engine
class UIInvFilterButton;
class UIInvItem;

class GUIInv : public Component {
public:
    enum MenuCategory { Weapons = 0, Skins = 1, Cases = 2, Craft = 3 };

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static GUIInv* cs;
    static std::vector<std::shared_ptr<GameClass::InvItem>> invitemlist;  // every owned item
    static std::vector<std::shared_ptr<GameClass::InvStackItem>>
        invstacklist;                                                       // weapon skins by case, rarity
    static std::vector<std::shared_ptr<GameClass::InvItem>> invbundlelist;  // premium and bundle records
    static std::array<int, 80> wp;                                          // weapon levels by weapon id
    static std::string wpkey;  // the signature that came with them
    static bool wpload;        // the levels have arrived
    static bool wplock;        // a request for them is pending
    static bool show;          // the inventory screen is shown
    static int menu;           // the current tab (MenuCategory)
    static bool m_ItemsAscendingOrder;
    static bool m_ItemsGrouping;
    static int m_ItemsRarityOrder;
    static const std::array<const char*, 16> skinname;  // character skin names by skin id
    static const std::array<int, 16> skinteam;          // the team of each character skin
    // The weapon classes each tab lists, in order.
    static const std::vector<int> kWeaponClasses;
    static const std::vector<int> kSkinClasses;

    // The screen. Found on the menu canvas at creation; any may be missing.
    static Ref<GameObject> goCanvasMenu_Image;
    static Ref<GameObject> goInventory;
    static std::shared_ptr<engine::Texture2D> m_IronhawkIcon, m_StormjayIcon;
    static std::optional<std::vector<int>> m_SpecifyClasses;  // the class list of the last listing
    static std::vector<Ref<UIInvItem>> m_MenuItems;           // every paced tile made
    Ref<GameObject> goMenuActive;
    std::array<Ref<GameObject>, 4> goMenu, goActive, goMenuLabel;
    std::array<Ref<engine::Image>, 4> imgMenu;
    std::array<Ref<engine::Button>, 4> bMenu;
    Ref<GameObject> goInvBack, goInvPanel, goScrollbar, goWip;
    Ref<engine::RectTransform> rtInvBack, rtInvPanel;
    Ref<engine::GridLayoutGroup> glgInvPanel;
    Ref<engine::Scrollbar> m_Scrollbar;
    Ref<engine::Text> tWip;
    // Tile templates: the whole tile of the scene, the empty paced tile and the parts copied into it.
    Ref<GameObject> pgoItem, pgoItemBase;
    Ref<GameObject> goBaseItemIcon, goBaseItemBack, goBaseItemLabel, goBaseItemTeam, goBaseItemSelect,
        goBaseItemProgress, goBaseItemNew, goBaseItemCount, goBaseItemFill;
    std::shared_ptr<Template> pgoItemStack, pgoCraftPanel, buttonFilter, pgoMenuLabel;
    Ref<GameObject> goCraftPanel;
    Ref<UIInvFilterButton> entFilterMenu;

    // Finds the screen's objects and prepares the tile templates; the screen starts closed.
    void Awake() override;
    // The built-in items are there from the first frame, before any sign-in.
    void Start() override;
    void OnDestroy() override;

    // Opens the screen (asking the master for the inventory, and once a run for the weapon levels)
    // on the weapons tab with a new filter widget, or closes it and drops its tiles.
    static void SetActive(bool val);
    // Selects a tab and lists it; with resetSelectedCategory the filter goes back to all classes.
    static void SelectMenu(int val, bool resetSelectedCategory);
    // The current tab again, keeping the filter's class.
    static void SelectLastMenu();

    // Adds an owned item unless one of the same type, id and uid is listed (a weapon listed again
    // after sign-in then has its stored attachments read once under the account). A weapon needs a
    // catalogue entry and a weapon skin a skin entry; the new item, or none.
    static std::shared_ptr<GameClass::InvItem> AddItem(int type, int wid, int uid, int menu,
                                                       std::string_view sign, int cat);
    // Files a weapon skin into the stack of its case and rarity (a new stack when there is none).
    static void AddItemToStack(const std::shared_ptr<GameClass::InvItem>& item);
    // Records a premium or bundle purchase unless one of the same type, id and uid is listed.
    static std::shared_ptr<GameClass::InvItem> AddBundleItem(int type, int uid, int cat, int itemid,
                                                             std::string_view sign);
    static std::shared_ptr<GameClass::InvItem> GetBundle(int cat, int itemid);
    // The item data of every bundle record, each once per game-server connection.
    static void SendBundles();
    static void AddDefaultItems();
    static void AddPrimeItems();
    static void AddBundle0Items();
    static void AddBundle1Items();
    static void AddBundle2Items();
    static void AddBundle3Items();
    // The master's list starts again: weapon skins, cases and stacks go; weapons, character skins
    // and bundle records stay.
    static void ClearInvItems();
    // Clears every item's, attachment setup's and skin choice's mark, so that all of them go to the
    // next game server again.
    static void ClearItemGameSend();
    // The first item of that category and id, or none.
    static std::shared_ptr<GameClass::InvItem> GetItem(int cat, int itemid);
    // The first weapon item (category 0) with that item id, or the first skin item (category 1)
    // for the weapon with that item id; none for other categories.
    static std::shared_ptr<GameClass::InvItem> GetItemWeapon(int cat, int itemid);
    // The owned skin item chosen for the item's weapon, or none. The stored choice is written into
    // the item's skin setup (made when missing) even when that skin is not owned.
    static std::shared_ptr<GameClass::InvItem> GetItemSkin(GameClass::InvItem* item);
    // The display name of an item.
    static std::string GetItemName(const GameClass::InvItem* item);
    // The item id of the variant weapon `wid` unlocks at its stored level, or -1.
    static int GetUnlockedWeapon(int wid);
    // Adds the weapons that the weapon levels unlock (also those of variants added on the way).
    static void AddUWeapons(bool createitems);
    // Previews the item, or the first inventory weapon of that catalogue id.
    static void SelectItem(std::shared_ptr<GameClass::InvItem> item);
    static void SelectItem(int itemid);

    // Drops every tile (both forms, the stacks' too) and the open craft panel.
    static void ClearItemsUI();
    // The listing: paced while Main::OptimizedInventory is on, else the simple builder (every item
    // of the tab in list order, no filter, grouping or order).
    static void AutoCreateItems_Legacy(int menu, const std::vector<int>* specifyClasses, bool ascendingSort,
                                       bool removeDuplicates, int orderByRarity);
    // The paced listing: the tab's items by class (none: one group), like ids grouped into one tile
    // when asked, each group sorted, every tile made at once and filled over the next frames.
    static void AutoCreateItems(int menu, const std::vector<int>* specifyClasses, bool ascendingSort,
                                bool removeDuplicates, int orderByRarity);
    // An empty paced tile at a slot of the grid, filled at once when addContent.
    static UIInvItem* CreateItemBase(const std::shared_ptr<GameClass::InvItem>& item, int pos, float scale,
                                     Transform* parent, bool addContent);
    // A whole tile from the scene's tile; none (the copy left unfilled) for a weapon skin that is not
    // in the skin table.
    static std::shared_ptr<GameClass::InvItem> CreateItem(const std::shared_ptr<GameClass::InvItem>& item,
                                                          int pos, Transform* parent, float scale);
    // Where slot `slot` lies in the grid when no layout places it.
    static Vector2 GetSlotPosition(int slot);
    // The craft tab: one tile per stack of weapon skins; a click opens the craft panel on it.
    static void CreateItemsSkinCraft();
    static GameObject* CreateStackItem(const std::shared_ptr<GameClass::InvStackItem>& stack,
                                       Transform* parent, float scale);
    static void SelectStackItem(const std::shared_ptr<GameClass::InvStackItem>& stack);
    // Order, grouping and filters of the shown list; each lists the open tab again.
    static void SetItemsAscendingOrder(bool val);
    static void SetItemsGrouping(bool val);
    static void SetItemsRarityOrder(int val);
    static void ItemsSortTest(int val);

private:
    // A tile at the end of the open weapons tab for an item added while it shows.
    static void CreateLateItemTile(const std::shared_ptr<GameClass::InvItem>& item, int slot);
    void InitPGOItem();
    static void SimpleCreateItems(int menu);
    // The grid's cells: as many 240-unit columns as fit, each tile 23 by 14.
    static void SetCellSize();
    // Clears the tiles and lists the tab again when the screen shows (the console's sort switches).
    static void Relist();
    Routine ItemDelayActivate(Ref<UIInvItem> tile, std::shared_ptr<GameClass::InvItem> item, int frames);
    Routine cDelayActivate(Ref<GameObject> tile);
};
