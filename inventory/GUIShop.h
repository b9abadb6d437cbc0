// The shop. So far what the master's answers reach: the amounts of both currencies, the purchase
// mark with the purchase it waits for, opening the shop on a tab and its currency page, and the buy
// button. The tabs' widgets come with the rest of the screen.
#pragma once

#include "core/EngineNames.h"

class GUIShop : public Component {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static GUIShop* cs;
    static bool show;

    Ref<GameObject> goDone;  // the purchase mark
    int donecat = -1;        // the purchase the mark waits for
    int doneitem = -1;
    int hard = 0;  // the amounts shown
    int soft = 0;
    int menu = -1;      // the selected tab; -1 none
    int menufunc = -1;  // the active function page
    bool moneypage = false;

    void Awake() override;
    void OnDestroy() override;

    static void SetActive(bool val);
    void UpdateMoney(int hard, int soft);
    // -1 selects no tab; tab 2 asks the master to open the purchase flow from the shop.
    void SelectMenu(int val);
    void SelectMenuFunc(int val);
    void CreateMoney();
    void UpdateBuyButton(int category, int item);
};
