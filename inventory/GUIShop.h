// The shop: a screen of the main menu that sells prime status, four bundles and cases for the two
// currencies. The catalogue tab is a horizontal strip of tiles built from a fixed offer table; a tile
// opens a purchase pop-up on the blurred backdrop that checks the balance and sends the purchase to
// the master, whose reply marks it done and, for a case, offers one more. The prime tile opens a
// promotion on the preview hub; the money tab asks the master first and then shows the money page
// (GUIShopMoney.cpp). One component in the scene, on the GUI root; main thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/EngineNames.h"
#include "core/Hook.h"

namespace engine {
class Button;
class Image;
class Text;
class Texture2D;
}  // namespace engine

// The root component of a catalogue group; its references are set in the template.
class UIShopGroup : public Component {
public:
    std::string groupname;
    Ref<engine::Image> titleImage;
    Ref<engine::Text> titleText;
    Ref<GameObject> gridItems;  // the group's case tiles go here
    Ref<GameObject> bigsItems;
    bool isDestroy = false;
};

class GUIShop : public Component {
public:
    enum ITEM_CAT { PRIME = 0, WEAPONSKINS = 1, CASE = 2, BOOST = 3 };
    enum SHOP_TYPE { HARD = 0, SOFT = 1 };

    // One offer of the catalogue.
    struct BuyItemInfo {
        int buyid = 0;
        std::string n;
        int cat = 0;
        int itemid = 0;
        int shoptype = 0;
        int shopcost = 0;
        BuyItemInfo(int buyid, std::string n, int cat, int itemid, int shoptype, int shopcost);
    };

    static constexpr int MAX_ITEMS = 24;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static GUIShop* cs;
    static int show;
    static int menu;  // the selected tab; -1 none
    static Ref<GameObject> goShop;
    static Ref<GameObject> goCanvasMenu_Image;

    // Whether a dated event runs and its name; the events' floor fills them.
    static inline Hook<bool(int)> holidayIsActive;
    static inline Hook<std::string()> holidayName;

    std::array<std::optional<BuyItemInfo>, MAX_ITEMS> buyiteminfo;

    // tab bar
    std::array<Ref<GameObject>, 3> goMenu, goActive;
    std::array<Ref<engine::Image>, 3> imgMenu;
    std::array<Ref<engine::Button>, 3> bMenu;
    Ref<GameObject> goBackLine, goMenuActive;

    // catalogue
    Ref<GameObject> goBack, goBackPanel, goWip, goTradeMenu;
    Ref<engine::Text> tShopWip;
    std::array<Ref<GameObject>, MAX_ITEMS> goItems;
    std::array<Ref<UIShopGroup>, MAX_ITEMS> goGroup;

    // purchase pop-up
    Ref<GameObject> goBuy, goInfo, goInfoText, goDone;
    Ref<engine::Text> tBuy;
    int donecat = -1;
    int doneitem = -1;

    // coins
    Ref<GameObject> goMoney, goHardIcon, goSoftIcon;
    Ref<engine::Text> tHard, tSoft;
    std::shared_ptr<engine::Texture2D> tCoinHard, tCoinSoft;

    // prime promotion
    Ref<GameObject> go, goUI;

    void Awake() override;
    void OnDestroy() override;

    static void SetActive(int val);
    // 0 catalogue, 1 trade, 2 money (asks the master first); any other value only clears.
    void SelectMenu(int val);
    void SelectMenuFunc(int val);
    void InitShopItemsInfo();

    void CreateItems();
    void CreatePrime(int i);
    void CreateBundle(int i);
    void CreateItemGroup(int i, std::string_view grpName, Color colour);
    void CreateCase(int i, int soon, Transform* parent);
    void ClearItems();
    const BuyItemInfo* GetItemInfo(int cat, int item) const;

    void OpenPurchase(int i);
    void BuyItem(engine::Button* buy, engine::Button* back, int cat, int item);
    void DetailItem(int cat, int item);
    void ShowNoMoney();
    void ReturnShop();
    bool checkmoney(int cat, int item) const;
    void UpdateBuyButton(int cat, int item);
    void UpdateMoney(int hard, int soft);

    void DetailPrime();
    void PreviewPrime();
    void OpenPurchaseBack();
    void GUIPreviewBack_event();
    void OpenTrade();

    // The money page (GUIShopMoney.cpp).
    void CreateMoney();
    void OpenConvert(int i);
    void ConvertHard(int count);

private:
    // The pop-up from "prefabs/ui/UnlockBar" on a fresh backdrop over the menu canvas; none without.
    GameObject* OpenPopup();
};

// Shared by the shop's and the stand-alone money page.
namespace ShopUI {
// The conversion column of a money page: its label and three offers of 1, 10 and 50 hard coins.
void BuildConvertColumn(GameObject* page, const std::function<void(int)>& open);
// The common children of a conversion pop-up for `i` hard coins.
void FillConvertPopup(GameObject* popup, int i);
// The pop-up's opening: shown, flat, then unfolding.
void Unfold(GameObject* popup);
void SetText(GameObject* root, std::string_view path, const std::string& text);
void Show(GameObject* go, bool on);
}  // namespace ShopUI
