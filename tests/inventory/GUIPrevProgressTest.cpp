// The weapon level track on the start scene's preview: the tiles a level table makes (states, rows,
// placeholders, the featured tile, the content's width), the unlock bar a tile opens when pressed
// (what it offers by state, sign-in, prime and balances; the gear selector), and buying: the exact
// frames a scripted master on 127.0.0.1 receives, and its reply reopening the preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "engine/io/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "inventory/GUIInv.h"
#include "inventory/GUIPrevProgress.h"
#include "inventory/GUIPreview.h"
#include "menus/GUIHome.h"
#include "menus/ScreenShotter.h"
#include "net/MasterClient.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScriptedTcpPeer.h"

using GameClass::InvItem;
using GameClass::ProgressContent;
using GameClass::WeaponProgress;
using testsupport::ScriptedTcpPeer;

namespace {

constexpr int kWeapon = 1;

// One row of a level table in short form: what the level requires, how much of it, and the ids of
// the free and the prime reward, 0 for none. Type 0 is paid in hard currency, type 1 in soft. An
// fcType of 2 makes the free tile the featured one.
struct Level {
    int type, count, fc, pc;
    int fcType = 0;
};

// An id of 0 or less gives null, which is how a level without that reward is told apart. The item
// info is looked up here because the tiles take their label from it.
std::shared_ptr<ProgressContent> Content(int id, int type) {
    if (id <= 0) return nullptr;
    auto c = std::make_shared<ProgressContent>();
    c->unlock_id = id;
    c->unlock_type = type;
    c->unlock_item = Items::iteminfo[static_cast<size_t>(id)];
    return c;
}

// A row's place in the list is its level index and its id, counting from 0. wpcount says how many
// entries are filled.
GUIPrevProgress::LevelTable Table(const std::vector<Level>& levels) {
    GUIPrevProgress::LevelTable t;
    for (size_t i = 0; i < levels.size(); ++i) {
        auto wp = std::make_shared<WeaponProgress>();
        wp->id = static_cast<int>(i);
        wp->require_type = levels[i].type;
        wp->require_count = levels[i].count;
        wp->fc = Content(levels[i].fc, levels[i].fcType);
        wp->pc = Content(levels[i].pc, 0);
        t.wp[i] = wp;
    }
    t.wpcount = static_cast<int>(levels.size());
    return t;
}

// Null goes in and comes out: a missing object or path gives nullptr, so checks can be chained
// without testing each step. Paths may go deeper, as in "cost/text".
GameObject* Child(GameObject* go, std::string_view path) {
    Transform* t = go ? go->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// Looks at the whole chain of parents, so an active child of a hidden object does not count as
// shown; nor does a missing one.
bool Shown(GameObject* go) {
    return go && go->activeInHierarchy();
}

std::string TextOf(GameObject* go, std::string_view path) {
    GameObject* c = Child(go, path);
    auto* t = c ? c->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
}

Vector2 Pos(GameObject* go) {
    auto* rt = go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
    return rt ? rt->anchoredPosition : Vector2(-1, -1);
}

// Runs the track on the start scene with two things replaced: the level loader, which returns the
// test's own table, and the master server, which is a scripted peer inside the test.
class LevelTrack : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The peer is a member and so exists before SetUp; its port is put into the settings
        // before the scene loads, so that the client finds the peer and no other host.
        engine::Settings::Set(MasterClient::kHostSetting, "127.0.0.1:" + std::to_string(master.Port()));
        // Saved before the first ASSERT here, because TearDown runs even when SetUp fails and
        // would otherwise put back an empty loader.
        savedLoader = GUIPrevProgress::loadLevels;
        ASSERT_TRUE(LoadScene("start"));
        Step();
        StepSeconds(4.5f);
        ASSERT_TRUE(GUIPreview::cs && GUIHome::cs);
        Main::gid = 42;
        Main::prime = 0;
        GUIHome::cs->client_gear = 0;
    }
    void TearDown() override {
        // The loader is static and would outlive the test, so the table of one test would
        // otherwise leak into the next.
        GUIPrevProgress::loadLevels = savedLoader;
        EngineFixture::TearDown();
    }

    // The preview of the weapon at `current` over the table, the track built.
    void Open(const std::vector<Level>& levels, int current) {
        // The table is captured by value, so it lives as long as the hook does. Both arguments are
        // ignored: whatever is asked for, this table is the answer.
        GUIPrevProgress::loadLevels.Set(
            [t = Table(levels)](std::string_view, std::string_view) { return t; });
        GUIInv::wpload = true;
        // The number of levels owned: those with a lower index are owned, the one with this index
        // is next, and those above it are locked.
        GUIInv::wp[kWeapon] = current;
        // An open preview is closed first, so that the track is built anew from the table just
        // set.
        if (GUIPreview::show) GUIPreview::SetPreview(0, nullptr, -1);
        auto it = std::make_shared<InvItem>(0, kWeapon, InvItem::kBuiltInUid, 0, "_", 0);
        it->info = Items::iteminfo[kWeapon];
        GUIPreview::SetPreview(1, it, -1);
        Step(4);
        // Leaves Open but not the calling test, which goes on with the failure recorded.
        ASSERT_TRUE(GUIPrevProgress::cs && GUIPrevProgress::cs->goPanel);
    }
    // The shown tiles, by (x, y).
    static std::vector<GameObject*> Tiles() {
        std::vector<GameObject*> out;
        // Null for a weapon without levels; the list is then empty.
        GameObject* content = GUIPrevProgress::cs->goPanelParent.get();
        if (!content) return out;
        for (int k = 0; k < content->transform()->childCount(); ++k) {
            GameObject* t = content->transform()->GetChild(k)->gameObject();
            if (t->activeSelf()) out.push_back(t);
        }
        // By column, then by row, with the free tile before the prime one. While every level has
        // two tiles, index 2 * L is the free tile of level L and 2 * L + 1 its prime tile or
        // placeholder.
        std::sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) {
            return Pos(a).x != Pos(b).x ? Pos(a).x < Pos(b).x : Pos(a).y < Pos(b).y;
        });
        return out;
    }
    // The unlock bar open on the preview canvas.
    static GameObject* Bar() {
        // The bar hangs under the backdrop that the preview's ScreenShotter puts up. Without a
        // backdrop there is no bar, and null is returned.
        auto* shot = GUIPreview::goCanvasPreview->GetComponent<ScreenShotter>();
        if (!shot || !shot->goBlur) return nullptr;
        for (int k = 0; k < shot->goBlur->transform()->childCount(); ++k) {
            GameObject* c = shot->goBlur->transform()->GetChild(k)->gameObject();
            // A prefix test: the rest of the name varies.
            if (c->name.rfind("unlockbar_", 0) == 0) return c;
        }
        return nullptr;
    }
    GameObject* PressTile(size_t index) {
        auto tiles = Tiles();
        EXPECT_LT(index, tiles.size());
        // The EXPECT above records the failure but does not stop, so this return keeps the index
        // from running past the end.
        if (index >= tiles.size()) return nullptr;
        Click(tiles[index]);
        StepSeconds(0.3f);  // the bar's opening stretch
        return Bar();
    }
    // The next frame of `id` the master receives, pumping the client meanwhile.
    std::optional<std::vector<uint8_t>> FrameOf(uint8_t id) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < deadline) {
            // Frames pass with no game time, so the client can send and receive while animations
            // and timers stand still.
            Step(1, 0.0f);
            // Byte 1 of a frame is its message id. Frames with another id are dropped, so ask for
            // messages in the order in which they are sent.
            if (auto f = master.ReceiveFrame(20); f && f->size() >= 2 && (*f)[1] == id) return f;
        }
        return std::nullopt;
    }
    bool Connected() {
        if (!MasterClient::cs) return false;
        // The client has to start connecting before the peer can accept. Tests that expect frames
        // call this first.
        MasterClient::cs->Connect();
        return master.Accept();
    }

    ScriptedTcpPeer master;
    Hook<GUIPrevProgress::LevelTable(std::string_view, std::string_view)> savedLoader;
};

}  // namespace

// Weapon level 1 means that level 0 is owned, level 1 is next and the rest are locked.
TEST_F(LevelTrack, TilesFollowTheLevelsStatesAndRows) {
    // Owned with a prime reward; next (soft); one without free content; a featured one.
    Open({{0, 10, 101, 121}, {1, 99, 102, 0}, {2, 2, 0, 0}, {3, 5, 110, 0, 2}}, 1);
    auto* content = dynamic_cast<engine::RectTransform*>(GUIPrevProgress::cs->goPanelParent->transform());
    // Four columns of 100, then 10 and another 100 because the last tile is wider: 510 in all.
    EXPECT_EQ(content->sizeDelta, Vector2(4 * 100 + 10 + 100, 200)) << "widened for the featured tile";
    const auto tiles = Tiles();
    // Two tiles for each of the first three levels and one for the featured level: 3 * 2 + 1 = 7.
    ASSERT_EQ(tiles.size(), 7u);
    struct Expect {
        Vector2 pos;
        bool icon, lock, curr, line;
        const char* lvl;  // the placeholder's number, "" for a real tile
    };
    // In the order of Tiles. A placeholder shows the level number counted from 1, so level index 2
    // reads "3" in both rows. The connecting line appears on the free tiles of levels 0 and 1
    // alone.
    const Expect want[] = {
        {{0, 0}, true, false, false, true, ""},         // owned free tile
        {{0, 100}, true, true, false, false, ""},       // owned prime tile, no prime status: locked
        {{100, 0}, true, true, true, true, ""},         // next: the current mark
        {{100, 100}, false, false, false, false, "2"},  // no prime content: placeholder
        {{200, 0}, false, false, false, false, "3"},    // no free content: placeholder, not featured
        {{200, 100}, false, false, false, false, "3"},
        {{300, 0}, true, true, false, false, ""},  // featured, last: no line, no prime tile
    };
    for (size_t k = 0; k < tiles.size(); ++k) {
        GameObject* t = tiles[k];
        EXPECT_EQ(Pos(t), want[k].pos) << k;
        EXPECT_EQ(Child(t, "icon") != nullptr, want[k].icon) << k;
        EXPECT_EQ(Child(t, "lock") != nullptr, want[k].lock) << k;
        EXPECT_EQ(Child(t, "curr") != nullptr, want[k].curr) << k;
        EXPECT_EQ(Child(t, "line") != nullptr, want[k].line) << k;
        // A non-empty string marks a placeholder, whose number is compared; on a real tile the
        // number object exists but is switched off.
        if (*want[k].lvl) {
            EXPECT_EQ(TextOf(t, "lvl"), want[k].lvl) << k;
        } else {
            EXPECT_FALSE(Child(t, "lvl")->activeSelf()) << k;
        }
    }
    auto* featured = dynamic_cast<engine::RectTransform*>(tiles[6]->transform());
    EXPECT_EQ(featured->sizeDelta, Vector2(190, 190));
    EXPECT_EQ(TextOf(tiles[6], "label"), Lang::GetString(Items::iteminfo[110]->codename));
    EXPECT_FALSE(Child(tiles[0], "label")) << "only the featured tile keeps its label";
    // The next level's tile shows its price, the 99 from the table.
    EXPECT_EQ(TextOf(tiles[2], "cost/text"), "99");

    // A weapon without levels: the empty rect is the content, no tiles.
    Open({}, 0);
    // With no levels there is no tile parent at all, and the scroll view is given a stand-by rect
    // so that its content is never left unset.
    EXPECT_FALSE(GUIPrevProgress::cs->goPanelParent);
    EXPECT_EQ(GUIPrevProgress::cs->srContent->content.get(), GUIPrevProgress::cs->rtScrollNull.get());
}

TEST_F(LevelTrack, TheUnlockBarOffersWhatTheStateAndBalancesAllow) {
    const std::vector<Level> levels{{0, 10, 101, 121}, {1, 99, 102, 0}, {2, 1, 110, 0}, {3, 1, 111, 0}};
    struct Case {
        const char* what;
        int current, tile, gid, prime, hard, soft;
        bool buy, info;
        const char* infoText;
        bool primeLine;
    };
    // Tiles by (x, y): 0 L0 free, 1 L0 prime, 2 L1 free, 3 L1 placeholder, 4 L2 free, ...
    for (const Case& c : {
             // Having exactly the price is enough: 99 soft buys the level at 99 and 98 does not,
             // and 1000 hard cannot fill in. Being signed out outweighs any balance, and a level
             // of type 2 is not for sale even with 1000 of both. In rows with buy set, infoText is
             // not compared, as no info is shown.
             Case{"owned", 1, 0, 42, 0, 0, 0, false, false, "", true},
             Case{"owned prime without prime", 1, 1, 42, 0, 0, 0, false, true, "NEED_OPEN_PREV", true},
             Case{"next, soft paid", 1, 2, 42, 0, 0, 99, true, false, "NOT_COINS", false},
             Case{"next, soft short", 1, 2, 42, 0, 1000, 98, false, true, "NOT_COINS", false},
             Case{"next, hard paid", 0, 0, 42, 1, 10, 0, true, false, "NOT_COINS", false},
             Case{"next, signed out", 1, 2, 0, 0, 1000, 1000, false, true, "NEED_AUTH", false},
             Case{"next, weapon level", 2, 4, 42, 0, 1000, 1000, false, true, "NOT_COINS", false},
             Case{"locked", 0, 2, 42, 0, 1000, 1000, false, true, "NEED_OPEN_PREV", false},
         }) {
        Open(levels, c.current);
        // Set after the track is built and before the tile is pressed, so the offer must come from
        // the values at the time of the press.
        Main::gid = c.gid;
        Main::prime = c.prime;
        GUIHome::client_hard = c.hard;
        GUIHome::cs->client_soft = c.soft;
        GameObject* bar = PressTile(static_cast<size_t>(c.tile));
        ASSERT_TRUE(bar) << c.what;
        // Shown is false for a missing child as well, so it makes no difference here whether the
        // bar hides the button or leaves it out.
        EXPECT_EQ(Shown(Child(bar, "Buy")), c.buy) << c.what;
        EXPECT_EQ(Shown(Child(bar, "Info")), c.info) << c.what;
        if (c.info) {
            EXPECT_EQ(TextOf(bar, "Info/Text"), Lang::GetString(c.infoText)) << c.what;
        }
        if (c.buy) {
            EXPECT_EQ(TextOf(bar, "Buy/Text"), Lang::GetString("BUY_ATTACH")) << c.what;
        }
        // Only level 0 has prime content; the line shows only without prime status.
        const bool primeShown = c.primeLine && c.prime == 0;
        EXPECT_EQ(Shown(Child(bar, "primetext")) && !TextOf(bar, "primetext").empty(), primeShown) << c.what;
        EXPECT_TRUE(Shown(Child(bar, "cost/text"))) << c.what << ": no gear, no selector";
        // The back button closes the bar and its backdrop.
        Click(Child(bar, "Back"));
        // The bar is gone after the next frame, not within the click itself.
        Step();
        EXPECT_FALSE(Bar()) << c.what;
        // The signed-out case leaves 0 behind; the next preview is opened as account 42 again.
        Main::gid = 42;
    }
}

// The client may change nothing on its own: the click sends the order, the bar waits, and the
// reply closes it and opens the preview again.
TEST_F(LevelTrack, BuyingSendsTheLevelAndTheReplyReopensThePreview) {
    ASSERT_TRUE(Connected());
    GUIHome::cs->client_soft = 500;
    Open({{0, 10, 101, 0}, {1, 99, 102, 0}}, 1);
    GameObject* bar = PressTile(2);
    ASSERT_TRUE(bar);
    GameObject* buy = Child(bar, "Buy");
    Click(buy);
    // Keeps a second press from sending the same order twice.
    EXPECT_FALSE(buy->GetComponent<engine::Button>()->interactable) << "disabled until the reply";
    const auto frame = FrameOf(11);
    ASSERT_TRUE(frame);
    // The payload is the weapon id followed by the level's index from 0, so the tile numbered 2 is
    // sent as 1.
    EXPECT_EQ(*frame, testsupport::MakeFrame(MasterClient::kMarker, 11, std::vector<uint8_t>{kWeapon, 1}));
    Step(5);
    EXPECT_TRUE(Bar()) << "nothing changes before the reply";

    // The reply carries the weapon and the level but no new weapon level, so the test raises it to
    // 2 itself before the track is rebuilt.
    GUIInv::wp[kWeapon] = 2;
    // Kept for comparison and never followed: the reply replaces the track, and the old object may
    // be gone by then.
    auto* before = GUIPrevProgress::cs;
    const auto reply = testsupport::MakeFrame(MasterClient::kMarker, 11, std::vector<uint8_t>{kWeapon, 1});
    ASSERT_TRUE(master.Send(reply));
    // The reply comes through a real socket, so the wait is bounded by the clock and not by a
    // number of frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (GUIPrevProgress::cs == before && std::chrono::steady_clock::now() < deadline) Step(1, 0.0f);
    Step(3);
    EXPECT_FALSE(Bar());
    ASSERT_TRUE(GUIPreview::show && GUIPreview::item);
    EXPECT_EQ(GUIPreview::item->id, kWeapon) << "the weapon is shown again";
    ASSERT_TRUE(GUIPrevProgress::cs && GUIPrevProgress::cs != before);
    // Index 2 is the free tile of level 1. With weapon level 2 it counts as owned and has lost its
    // lock.
    EXPECT_TRUE(Child(Tiles()[2], "lock") == nullptr) << "level 1 now owned";
}

// The gear price is the soft price divided by 25 and rounded down: 99 / 25 gives 3, so 3 gear is
// enough and 2 is not, while 24 / 25 gives 0.
TEST_F(LevelTrack, GearPaysSoftLevelsAtOneTwentyFifth) {
    ASSERT_TRUE(Connected());
    struct Case {
        int price, gear;
        const char* gearCost;
        bool gearButton;
    };
    for (const Case& c : {Case{99, 3, "3", true}, Case{99, 2, "3", false}, Case{24, 1, "0", true}}) {
        Open({{1, c.price, 101, 0}}, 0);
        GUIHome::cs->client_gear = c.gear;
        // Without soft currency the ordinary buy button cannot appear, so whatever is offered
        // comes from the gear side.
        GUIHome::cs->client_soft = 0;
        GameObject* bar = PressTile(0);
        ASSERT_TRUE(bar);
        GameObject* sel = nullptr;
        for (int k = 0; k < bar->transform()->childCount(); ++k)
            if (bar->transform()->GetChild(k)->gameObject()->name.rfind("ub_selector_", 0) == 0)
                sel = bar->transform()->GetChild(k)->gameObject();
        ASSERT_TRUE(sel) << c.price;
        // The selector carries both prices, soft in cost0 and gear in cost1, and takes the place
        // of the single price.
        EXPECT_FALSE(Shown(Child(bar, "cost/text")));
        EXPECT_EQ(TextOf(sel, "cost0/text"), std::to_string(c.price));
        EXPECT_EQ(TextOf(sel, "cost1/text"), c.gearCost);
        // The gear button is made even when the gear is too little, but stays hidden until the
        // selector is switched to gear.
        ASSERT_TRUE(GUIPrevProgress::cs->goBuyGear);
        EXPECT_FALSE(Shown(GUIPrevProgress::cs->goBuyGear.get()));
        Click(sel);
        Step();
        EXPECT_EQ(GUIPrevProgress::cs->selectstate, 1);
        EXPECT_EQ(Shown(GUIPrevProgress::cs->goBuyGear.get()), c.gearButton) << c.price << "/" << c.gear;
        // Exactly one of the two shows once gear is selected: the button if the gear suffices, the
        // info line if not.
        EXPECT_EQ(Shown(GUIPrevProgress::cs->goInfo.get()), !c.gearButton);
        EXPECT_FALSE(Shown(GUIPrevProgress::cs->goBuy.get()));
        if (c.gearButton) {
            Click(GUIPrevProgress::cs->goBuyGear.get());
            // Paying with gear has a message of its own, 40 instead of 11, with the same payload
            // of weapon id and level index.
            const auto frame = FrameOf(40);
            ASSERT_TRUE(frame);
            EXPECT_EQ(*frame,
                      testsupport::MakeFrame(MasterClient::kMarker, 40, std::vector<uint8_t>{kWeapon, 0}));
        }
    }
    // A locked level gets the selector but no gear button; so does a signed-out player.
    for (int gid : {42, 0}) {
        // Index 2 is the free tile of level 1 both times. For account 42 the weapon level is 0,
        // which leaves that level locked; for account 0 it is 1, so the level is next and the
        // missing sign-in is the reason.
        Open({{1, 99, 101, 0}, {1, 99, 102, 0}}, gid ? 0 : 1);
        Main::gid = gid;
        GUIHome::cs->client_gear = 9;
        ASSERT_TRUE(PressTile(2)) << gid;
        EXPECT_TRUE(GUIPrevProgress::cs->goSelect) << gid;
        EXPECT_FALSE(GUIPrevProgress::cs->goBuyGear) << gid;
        Main::gid = 42;
    }
    // Gear chosen on a hard-currency level: nothing to press, nothing to read.
    Open({{0, 10, 101, 0}}, 0);
    GUIHome::cs->client_gear = 9;
    GUIHome::client_hard = 100;
    ASSERT_TRUE(PressTile(0));
    // The selector state is set directly, with 1 for gear. The 100 hard would cover the price of
    // 10, yet the ordinary button must go too, since gear does not pay for a level of type 0.
    GUIPrevProgress::cs->ChangeSelector(GUIPrevProgress::levels.wp[0], 1);
    EXPECT_FALSE(Shown(GUIPrevProgress::cs->goBuy.get()));
    EXPECT_FALSE(Shown(GUIPrevProgress::cs->goBuyGear.get()));
    EXPECT_FALSE(Shown(GUIPrevProgress::cs->goInfo.get()));
}
