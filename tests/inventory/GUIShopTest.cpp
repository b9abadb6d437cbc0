// The shop of the start scene against a scripted master on 127.0.0.1: the catalogue strip by event,
// the purchase pop-up's rules, the master's purchase replies, the prime promotion, the money tab and
// both money pages, pressed where a player presses; with pictures of the strip and the money page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Console.h"
#include "core/Main.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "inventory/GUIBuyMoney.h"
#include "inventory/GUIPreview.h"
#include "inventory/GUIShop.h"
#include "menus/GUIMain.h"
#include "menus/ScreenShotter.h"
#include "social/GUIDevEventsDate.h"
#include "tests/menus/MenuMaster.h"
#include "tests/support/PointerClick.h"

namespace {

// Sets the calendar day alone; the time fields keep their defaults.
engine::DateTime Day(int year, int month, int day) {
    engine::DateTime d;
    d.year = year;
    d.month = month;
    d.day = day;
    return d;
}

// The test plays the master: Open connects the client, Money pushes a balance, Expect takes a
// frame the client sent and Send answers it. OpenShop, ClickTile and Popup cover the player's
// side, and must come in that order because tiles exist only while the strip is built.
class Shop : public menutest::MenuMaster {
protected:
    void SetUp() override {
        MenuMaster::SetUp();
        // The fixed day lies inside the window CatalogueByEvent gives its events, so the strip
        // does not depend on the machine's clock.
        Time::SetLocalDateOverride(Day(2026, 3, 10));
    }
    void TearDown() override {
        // The override is global to the process and would otherwise reach the tests that run after
        // this one.
        Time::SetLocalDateOverride(std::nullopt);
        MenuMaster::TearDown();
    }
    void Open(bool picture = false) {
        // The picture engine is asked for only when a test wants pictures, and before the client
        // starts.
        pictures = picture && StartPictureEngine(1280, 720);
        StartWithMaster(master);
        StepSeconds(4.2f, 0.05f);  // the splash goes
        // Takes out what the client sent while starting, so a later Expect or All sees frames
        // caused by the test's own steps.
        while (NextFrame(master, 100)) {
        }
        ASSERT_NE(GUIShop::cs, nullptr);
        shop = GUIShop::cs;
    }
    void Money(int hard, int soft) {
        Send(master, 7, [=] {
            NET::WRITE_LONG(hard);
            NET::WRITE_LONG(soft);
        });
        // Waits until the client holds both numbers; a tile pressed earlier would be judged by the
        // old balance.
        ASSERT_TRUE(Until([=] { return GUIHome::client_hard == hard && GUIHome::cs->client_soft == soft; }));
    }
    void Shot(const char* file) {
        if (!pictures) return;
        StepSeconds(0.6f);
        auto shot = engine::Screenshot::CaptureScreen();
        ASSERT_TRUE(shot);
        SavePng(*shot, file);
    }
    void OpenShop() {
        Click("CanvasMenu/Menu/Shop");
        ASSERT_TRUE(GUIShop::show);
        StepSeconds(0.3f);  // the strip glides in
    }
    // The live groups of the strip: title text and number of case tiles.
    std::vector<std::pair<std::string, int>> Groups() const {
        std::vector<std::pair<std::string, int>> out;
        // Inactive groups are included, while those on their way out are skipped, since a rebuilt
        // strip can hold old and new ones in the same frame.
        for (auto* g : shop->goBackPanel->GetComponentsInChildren<UIShopGroup>(true))
            if (!g->isDestroy && !g->gameObject()->IsDestroyPending())
                out.emplace_back(g->titleText->text,
                                 static_cast<int>(g->gridItems->transform()->children().size()));
        return out;
    }
    int Tiles(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 is a starts-with test, and its result is added as 0 or 1. An empty
        // prefix matches any name, so Tiles("") counts the whole strip.
        for (Transform* t : shop->goBackPanel->transform()->children())
            n += t->gameObject()->name.rfind(prefix, 0) == 0 && !t->gameObject()->IsDestroyPending();
        return n;
    }
    // The open pop-up, none without.
    static GameObject* Popup() {
        ScreenShotter* shot = ScreenShotter::cs;
        // The pop-up hangs under the blur next to other children, such as the back button, so it
        // is known by its name prefix. A blur about to be destroyed counts as no pop-up.
        if (!shot || !shot->goBlur || shot->goBlur->IsDestroyPending()) return nullptr;
        for (Transform* t : shot->goBlur->transform()->children())
            if (t->gameObject()->name.rfind("unlockbar_", 0) == 0) return t->gameObject();
        return nullptr;
    }
    static std::string TextAt(GameObject* root, const char* path) {
        Transform* t = root ? root->transform()->Find(path) : nullptr;
        auto* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
        // The marker tells a missing path or text component from a text that is there but empty.
        return text ? text->text : "<none>";
    }
    static bool ShownAt(GameObject* root, const char* path) {
        Transform* t = root ? root->transform()->Find(path) : nullptr;
        // Asks for the whole chain of parents, so a button under a hidden panel is not shown. A
        // path that does not exist gives false too.
        return t && t->gameObject()->activeInHierarchy();
    }
    void ClickTile(int index) {
        ASSERT_TRUE(shop->goItems[index]) << "no tile " << index;
        GameObject* tile = shop->goItems[index].get();
        // Off an edge: the player drags the strip until the tile is in view.
        const float x = testsupport::WidgetPoint(tile).x;
        if (x < 300 || x > 1100) {
            // Leftover scrolling speed would carry the strip on after it is placed by hand.
            shop->goBack->GetComponent<engine::ScrollRect>()->StopMovement();
            // Shifts the strip so that the tile comes to x 700: a tile at 1300 moves 600 to the
            // left, one at 100 moves 600 to the right.
            shop->goBackPanel->GetComponent<engine::RectTransform>()->anchoredPosition.x -= x - 700;
            Step();
        }
        Click(tile);
        StepSeconds(0.4f);  // the pop-up unfolds
    }

    testsupport::ScriptedTcpPeer master;
    GUIShop* shop = nullptr;
    bool pictures = false;
};

}  // namespace

TEST_F(Shop, CatalogueByEvent) {
    struct Case {
        const char* event;  // none when empty
        std::vector<std::pair<std::string, int>> groups;
        float red;  // the last group's title tint
    };
    // The row without an event must come first, because the loop adds events and takes none away.
    // Later rows still expect just their own event's group: spring shows the cases alone although
    // halloween was added before it.
    const std::vector<Case> cases = {
        {"", {{"CASES", 6}}, 0},
        {"hw22", {{"CASES", 6}, {"HALLOWEEN", 3}}, 1},
        {"ny2021", {{"CASES", 6}, {"NEW YEAR", 4}}, 0},
        {"halloween", {{"CASES", 6}, {"HALLOWEEN", 2}}, 0},
        {"spring", {{"CASES", 6}}, 0},
    };
    Open(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        if (*c.event) GUIDevEventsDate::AddEvent(Day(2026, 3, 1), Day(2026, 4, 1), 0, 3, c.event, 14, 15);
        OpenShop();
        EXPECT_EQ(Groups(), c.groups);
        EXPECT_EQ(Tiles("prime_"), 1);
        EXPECT_EQ(Tiles("bundle_"), 4);
        EXPECT_EQ(shop->goBackPanel->transform()->children().front()->gameObject()->name.rfind("prime_", 0),
                  0u)
            << "the prime tile comes first";
        auto groups = shop->goBackPanel->GetComponentsInChildren<UIShopGroup>(true);
        ASSERT_FALSE(groups.empty());
        // Without an extra group the last one is CASES itself, so those rows check the tint of the
        // plain title.
        EXPECT_FLOAT_EQ(groups.back()->titleImage->color.r, c.red);
        EXPECT_NEAR(groups.back()->titleImage->color.a, 100.0f / 255.0f, 1e-4);
        if (!*c.event) Shot("shop_strip.png");
        if (std::string(c.event) == "hw22") Shot("shop_strip_hw22.png");
        Click("CanvasMenu/Menu/Profile");
        EXPECT_FALSE(GUIShop::show);
        EXPECT_EQ(Tiles(""), 0) << "hiding clears the strip";
    }
}

TEST_F(Shop, PurchaseRulesAndReplies) {
    Open();
    OpenShop();
    // Too few coins: the message, no buy button.
    struct Case {
        int index;
        int hard, soft;
        bool enough;
    };
    // Rows come in pairs, just below the price and exactly at it: 2499 and 2500 soft. The rows for
    // tile 2 also show that 99999 soft coins do not help with a price of 25 hard ones.
    const std::vector<Case> cases = {
        {1, 0, 2499, false},    {1, 0, 2500, true},    // soft case
        {2, 24, 99999, false},  {2, 25, 0, true},      // hard case
        {5, 49, 0, false},      {5, 50, 0, true},      // bundle 0, hard
        {18, 999, 9999, false}, {18, 0, 10000, true},  // bundle 3, soft
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Money(c.hard, c.soft);
        ClickTile(c.index);
        GameObject* popup = Popup();
        ASSERT_NE(popup, nullptr);
        // Buy and Info exclude each other: one of them is visible, never both.
        EXPECT_EQ(ShownAt(popup, "Buy"), c.enough);
        EXPECT_EQ(ShownAt(popup, "Info"), !c.enough);
        if (!c.enough) {
            EXPECT_EQ(TextAt(popup, "Info/Text"), "NOT ENOUGH COINS");
        }
        Click(popup->transform()->Find("Back")->gameObject());
        Step();
        EXPECT_EQ(Popup(), nullptr);
    }

    // A soft case bought: exact bytes, the button waits, the reply offers one more only at twice the cost.
    for (auto [balance, again] : {std::pair{4999, false}, {5000, true}}) {
        SCOPED_TRACE(balance);
        Money(0, balance);
        ClickTile(1);
        GameObject* popup = Popup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(TextAt(popup, "Buy/Text"), "BUY");
        Click(popup->transform()->Find("Buy")->gameObject());
        auto sent = Expect(master, 15);
        ASSERT_TRUE(sent);
        EXPECT_EQ(*sent, Frame(15, std::vector<uint8_t>{2, 1}));
        // Until the reply arrives the button takes no press, so a second click cannot send the
        // purchase twice.
        EXPECT_FALSE(shop->goBuy->GetComponent<engine::Button>()->interactable);
        // The reply repeats the two bytes of the request and adds a 0.
        Send(master, 15, [] {
            NET::WRITE_BYTE(2);
            NET::WRITE_BYTE(1);
            NET::WRITE_BYTE(0);
        });
        ASSERT_TRUE(Until([&] { return shop->goDone->activeSelf(); }));
        // The pop-up stays open through the reply and changes in place, so the pointer taken
        // before the purchase is still good.
        EXPECT_EQ(ShownAt(popup, "Buy"), again);
        if (again) {
            EXPECT_EQ(TextAt(popup, "Buy/Text"), "BUY +1");
            EXPECT_TRUE(shop->goBuy->GetComponent<engine::Button>()->interactable);
        } else {
            EXPECT_EQ(TextAt(popup, "Info/Text"), "NOT ENOUGH COINS");
        }
        shop->ReturnShop();
        Step();
    }

    // Prime status bought: the reply hides the button; once owned, a bundle's tile opens nothing.
    Money(100, 0);
    // The price is 50 and the balance 100, enough for two, yet the button must go: unlike a case,
    // this is not offered a second time.
    ClickTile(5);
    ASSERT_NE(Popup(), nullptr);
    Click(Popup()->transform()->Find("Buy")->gameObject());
    auto sent = Expect(master, 15);
    ASSERT_TRUE(sent);
    EXPECT_EQ(*sent, Frame(15, std::vector<uint8_t>{0, 1}));
    Send(master, 15, [] {
        NET::WRITE_BYTE(0);
        NET::WRITE_BYTE(1);
        NET::WRITE_BYTE(0);
    });
    ASSERT_TRUE(Until([&] { return !shop->goBuy->activeSelf(); }));
    shop->ReturnShop();
    Step();
    // Ownership is set straight in Main, as the reply above did not carry it. It is put back to 0
    // below because it is static.
    Main::bundle0 = 1;
    ClickTile(5);
    EXPECT_EQ(Popup(), nullptr) << "an owned bundle opens nothing";
    Main::bundle0 = 0;
    Main::prime = 1;
    // Called directly because pressing tile 0 opens the promotion preview, not the pop-up.
    shop->OpenPurchase(0);
    EXPECT_EQ(Popup(), nullptr) << "owned prime status opens nothing";
    Main::prime = 0;

    // SelectMenu(-1) clears and selects no tab.
    shop->SelectMenu(-1);
    Step();
    EXPECT_EQ(GUIShop::menu, -1);
    EXPECT_EQ(Tiles(""), 0);
    // The tab lines are switched off as well, so no tab looks chosen while menu is -1.
    for (const auto& line : shop->goActive) EXPECT_FALSE(line->activeSelf());
}

TEST_F(Shop, PrimePromotion) {
    Open();
    OpenShop();
    // 600 hard coins cover the price of 500, so the pop-up at the end can show its buy button.
    Money(600, 0);
    // The owned state runs first and leaves without buying; the second round buys, and ends with
    // Main::prime back at 0.
    for (int prime : {1, 0}) {
        SCOPED_TRACE(prime);
        Main::prime = prime;
        ClickTile(0);
        EXPECT_TRUE(GUIPreview::show);
        // The shop sets this after opening, since opening clears it; it tells the exit that
        // someone other than the inventory opened the preview.
        EXPECT_EQ(GUIPreview::returnstate, 1);
        ASSERT_TRUE(shop->goUI);
        ASSERT_TRUE(shop->go);
        EXPECT_EQ(TextAt(shop->goUI.get(), "Header/Text"), "PREMIUM");
        GameObject* buy = shop->goUI->transform()->Find("InfoPanel/Buy")->gameObject();
        EXPECT_EQ(buy->activeSelf(), prime == 0) << "no buy button with prime status";
        if (prime) {
            // Leaves the promotion by hand: the shop drops its own interface, then the preview
            // closes, then the menu returns.
            shop->GUIPreviewBack_event();
            GUIPreview::SetPreview(0, nullptr, -1);
            GUIPreview::ShowMenu();
            Step();
            EXPECT_FALSE(shop->goUI);
            continue;
        }
        // Buying from the promotion closes it and opens the prime pop-up on the shop.
        buy->GetComponent<engine::Button>()->onClick.Invoke();
        // One frame lets the promotion's objects go and the pop-up appear before both are checked.
        Step();
        EXPECT_FALSE(GUIPreview::show);
        EXPECT_FALSE(shop->goUI);
        EXPECT_TRUE(GUIShop::show);
        GameObject* popup = Popup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(TextAt(popup, "cost/text"), "500");
        EXPECT_TRUE(ShownAt(popup, "Buy"));
    }
}

TEST_F(Shop, MoneyTabAndPages) {
    Open(true);
    // Before the own profile has arrived the money tab takes no press.
    OpenShop();
    EXPECT_FALSE(shop->bMenu[2]->interactable);
    Click("CanvasMenu/Menu/Profile");
    // Stands for the profile's arrival. The shop is left first and opened again, because the
    // reopened page is where the tab is expected to take presses.
    GUIHome::cs->meAuth = 1;
    OpenShop();
    ASSERT_TRUE(shop->bMenu[2]->interactable);
    Click(shop->goMenu[2].get());
    auto ask = Expect(master, 99);
    ASSERT_TRUE(ask);
    // Pressing the tab asks with the byte 0, and the same byte in the answer fills the shop's tab;
    // an answer of 1 opens the stand-alone page further down.
    EXPECT_EQ(*ask, Frame(99, std::vector<uint8_t>{0}));
    Send(master, 99, [] { NET::WRITE_BYTE(0); });
    // The page is built by the answer, not by the press, so its object has to be waited for.
    ASSERT_TRUE(Until([&] { return static_cast<bool>(shop->goItems[0]); }));
    EXPECT_EQ(GUIShop::menu, 2);
    EXPECT_TRUE(shop->goActive[2]->activeSelf());
    GameObject* page = shop->goItems[0].get();
    EXPECT_EQ(page->name.rfind("buy_convert_", 0), 0u);
    EXPECT_EQ(TextAt(page, "ConText"), "EXCHANGE");

    // With 9 hard coins only the 1-coin offer can be confirmed.
    Money(9, 300);
    Shot("shop_money_tab.png");
    struct Case {
        int offer, hard;
        bool enough;
    };
    // One hard coin gives 100 soft ones, so the offers read 100, 1000 and 5000. A balance of 9
    // covers the first and is one short of the second.
    for (const auto& c : std::vector<Case>{{0, 1, true}, {1, 10, false}, {2, 50, false}}) {
        SCOPED_TRACE(c.hard);
        Click(page->transform()->Find(("Convert/Item" + std::to_string(c.offer)).c_str())->gameObject());
        StepSeconds(0.4f);
        GameObject* popup = Popup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(TextAt(popup, "primetext"), std::to_string(c.hard * 100));
        EXPECT_EQ(TextAt(popup, "cost/text"), std::to_string(c.hard));
        EXPECT_EQ(ShownAt(popup, "Buy"), c.enough);
        if (!c.enough) {
            EXPECT_EQ(TextAt(popup, "Info/Text"), "NOT ENOUGH COINS");
            // With the button hidden, the method is called directly to show that it refuses by
            // itself: no frame 13 may reach the master.
            shop->ConvertHard(c.hard);  // the confirm checks the balance again
            EXPECT_TRUE(All(master, 13, 150).empty());
            shop->ReturnShop();
            Step();
            continue;
        }
        Click(popup->transform()->Find("Buy")->gameObject());
        auto sent = Expect(master, 13);
        ASSERT_TRUE(sent);
        // The amount travels as four bytes, lowest first, so 1 is sent as 1, 0, 0, 0.
        EXPECT_EQ(*sent, Frame(13, std::vector<uint8_t>{1, 0, 0, 0}));
        Step();
        EXPECT_EQ(Popup(), nullptr) << "sending closes the pop-up";
    }
    // The shop's confirm checks only the balance.
    Money(100, 0);
    // 60 is none of the offers, but 100 coins cover it, so it is sent.
    shop->ConvertHard(60);
    auto big = Expect(master, 13);
    ASSERT_TRUE(big);
    EXPECT_EQ(*big, Frame(13, std::vector<uint8_t>{60, 0, 0, 0}));

    // The stand-alone page: the master's answer to the home screen's request opens it, once.
    Click("CanvasMenu/Menu/Profile");
    Send(master, 99, [] { NET::WRITE_BYTE(1); });
    // The balance text is awaited along with the page, because the checks below read it.
    ASSERT_TRUE(Until([] { return GUIBuyMoney::cs != nullptr && GUIBuyMoney::tHardBuy; }));
    GUIBuyMoney* money = GUIBuyMoney::cs;
    Console::Command("buymoney");
    Step();
    // The command arrives while the page is open and must not add a second component beside it.
    EXPECT_EQ(Console::cs->gameObject()->GetComponents<GUIBuyMoney>().size(), 1u);
    EXPECT_EQ(GUIBuyMoney::tHardBuy->text, "100");
    // One balance message has to reach the open page and the shop's own display alike. 45 is
    // chosen to cover the offer of 10 but not that of 50.
    Money(45, 1234);
    EXPECT_EQ(GUIBuyMoney::tHardBuy->text, "45");
    EXPECT_EQ(GUIBuyMoney::tSoftBuy->text, "1234");
    EXPECT_EQ(shop->tSoft->text, "1234");
    StepSeconds(0.3f);
    Shot("money_page.png");
    GameObject* panel = money->goPanel.get();
    ASSERT_NE(panel, nullptr);
    Click(panel->transform()->Find("Convert/Item2")->gameObject());
    StepSeconds(0.4f);
    ASSERT_TRUE(money->goPanelCon);
    EXPECT_FALSE(panel->activeSelf()) << "the pop-up takes the page's place";
    EXPECT_FALSE(ShownAt(money->goPanelCon.get(), "Buy"));
    EXPECT_EQ(TextAt(money->goPanelCon.get(), "Info/Text"), "NOT ENOUGH COINS");
    Click(money->goPanelCon->transform()->Find("Back")->gameObject());
    Step();
    // The page was only hidden behind the pop-up, so the pointer to it still holds and the page
    // comes back as it was.
    EXPECT_TRUE(panel->activeSelf());
    Click(panel->transform()->Find("Convert/Item1")->gameObject());
    StepSeconds(0.4f);
    Click(money->goPanelCon->transform()->Find("Buy")->gameObject());
    auto sent = Expect(master, 13);
    ASSERT_TRUE(sent);
    EXPECT_EQ(*sent, Frame(13, std::vector<uint8_t>{10, 0, 0, 0}));
    money->ConvertHard(51);  // above the page's offers
    // Any balance covers 0, so it takes a rule about the amount itself to stop this one.
    money->ConvertHard(0);
    EXPECT_TRUE(All(master, 13, 150).empty());
    // Back to the home tab; a fresh request builds a fresh page.
    GameObject* back = nullptr;
    // The back button is found by its name prefix among the blur's children.
    for (Transform* t : ScreenShotter::cs->goBlur->transform()->children())
        if (t->gameObject()->name.rfind("MenuBack", 0) == 0) back = t->gameObject();
    ASSERT_NE(back, nullptr);
    Click(back);
    Step();
    EXPECT_EQ(GUIBuyMoney::cs, nullptr);
    EXPECT_TRUE(GUIHome::show) << "back on the home tab";
    Send(master, 99, [] { NET::WRITE_BYTE(1); });
    ASSERT_TRUE(Until([] { return GUIBuyMoney::cs != nullptr; }));
    // The old pointer is merely compared here; its component went when the page closed.
    EXPECT_NE(GUIBuyMoney::cs, money);
}
