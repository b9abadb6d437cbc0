// What the master client hands to the inventory: currency for every screen that shows it, weapon
// levels, inventory entries and owned bundles, and the results of purchases, cases and crafting.
#include "engine/ui/Tween.h"
#include "hud/HUD.h"
#include "inventory/GUIBuyMoney.h"
#include "inventory/GUICraftSkin.h"
#include "inventory/GUIInv.h"
#include "inventory/GUIPrevCase.h"
#include "inventory/GUIPrevProgress.h"
#include "inventory/GUIPreview.h"
#include "inventory/GUIShop.h"
#include "inventory/InventoryModule.h"
#include "menus/GUIHome.h"
#include "net/MasterHooks.h"

namespace {

// The purchase mark pops when the item it waits for is bought; then the buy button shows the item
// as owned.
void ShopItemBought(int category, int item) {
    // A reply can arrive when there is no shop, so the pointer is tested first.
    GUIShop* shop = GUIShop::cs;
    if (!shop) return;
    // Compares the reply with what OpenPurchase stored. Bundle 2, for example, waits for category
    // 0 and item 3; a reply for something else leaves the mark hidden.
    if (shop->goDone && category == shop->donecat && item == shop->doneitem) {
        shop->goDone->SetActive(true);
        Transform* t = shop->goDone->transform();
        // Starts at double size and shrinks to normal within 0.3 seconds, which makes the pop.
        t->SetLocalScale(Vector3(2, 2, 2));
        engine::Tween::Scale(t, 1.0f, 0.3f);
    }
    shop->UpdateBuyButton(category, item);
}

}  // namespace

// The callbacks look up their screen each time they run, so they can be set before any screen
// exists, and a reply for a closed screen is dropped.
void InventoryModule::RegisterMaster() {
    using H = MasterHooks;

    // Every display is tested on its own, since the home screen, the shop and the stand-alone
    // money page need not exist together.
    H::money.Set([](int hard, int soft) {
        if (GUIHome::cs) GUIHome::cs->UpdateMoney(hard, soft);
        if (GUIShop::cs) GUIShop::cs->UpdateMoney(hard, soft);
        if (GUIBuyMoney::tHardBuy) GUIBuyMoney::tHardBuy->text = std::to_string(hard);
        if (GUIBuyMoney::tSoftBuy) GUIBuyMoney::tSoftBuy->text = std::to_string(soft);
    });
    // A writable view of the inventory's own array: the levels are filled in place, without a
    // copy, and weaponLevelsRead then marks them as loaded.
    H::weaponLevels.Set([] { return std::span<int>(GUIInv::wp); });
    // Stores the key that belongs to the levels just read; RegisterClient hands out the same key
    // together with them.
    H::weaponLevelsRead.Set([](const std::string& key) {
        GUIInv::wpkey = key;
        GUIInv::wpload = true;
        GUIInv::wplock = false;
    });
    H::unlockWeapons.Set([] { GUIInv::AddUWeapons(true); });
    // Closes from the top down, the progress view and then the preview, before the bought weapon
    // is selected in the inventory.
    H::weaponBought.Set([](int id) {
        if (GUIPrevProgress::cs) GUIPrevProgress::cs->ReturnAttach();
        if (GUIPreview::show) GUIPreview::SetPreview(0, nullptr, -1);
        GUIInv::SelectItem(id);
    });
    // The order matters: adding the default items first would have them wiped by the clear.
    H::inventoryReset.Set([] {
        GUIInv::ClearInvItems();
        GUIInv::AddDefaultItems();
    });
    H::addItem.Set([](int type, int id, int uid, int menu, const std::string& signature, int category) {
        GUIInv::AddItem(type, id, uid, menu, signature, category);
    });
    H::primeOwned.Set([] {
        GUIInv::AddPrimeItems();
        if (GUIHome::cs) GUIHome::cs->UpdatePlayerNameColor(HUD::color_yellow);
    });
    // Bundle numbers run from 0 to 3; any other number adds nothing.
    H::bundleOwned.Set([](int n) {
        switch (n) {
            case 0:
                GUIInv::AddBundle0Items();
                break;
            case 1:
                GUIInv::AddBundle1Items();
                break;
            case 2:
                GUIInv::AddBundle2Items();
                break;
            case 3:
                GUIInv::AddBundle3Items();
                break;
            default:
                break;
        }
    });
    H::addBundleItem.Set([](int type, int uid, int category, int item, const std::string& signature) {
        GUIInv::AddBundleItem(type, uid, category, item, signature);
    });
    H::shopItemBought.Set(ShopItemBought);
    H::caseOpened.Set([](int id) {
        if (GUIPreview::csPrevCase) GUIPreview::csPrevCase->StartRoll(id);
    });
    H::crafted.Set([](int skin) {
        if (GUICraftSkin::cs) GUICraftSkin::cs->FinishCraft(skin);
    });
    // Runs when the master allows the money tab. SelectMenu(-1) only clears; the tab is then set
    // through SelectMenuFunc, because SelectMenu(2) would ask the master again. CreateMoney comes
    // last, so that the clearing does not precede a page already built.
    H::openMoneyShop.Set([] {
        GUIShop::SetActive(true);
        if (GUIShop* shop = GUIShop::cs) {
            shop->SelectMenu(-1);
            shop->SelectMenuFunc(2);
            shop->CreateMoney();
        }
    });
}
