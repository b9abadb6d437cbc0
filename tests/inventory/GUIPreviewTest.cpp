// The 3D preview hub on the start scene: the stored weapon skin checked against what is owned, the
// start rotations and the spin-in, the default scope, the weapon panels on their frames, the case's
// drop and bounce, the character and weapon-skin views, the close order and the exit's return and
// message, host mode, the rollback of a case that cannot be shown, and hiding and restoring the menu.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "core/Items.h"
#include "core/Main.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "hud/HUD.h"
#include "hud/HUDInv.h"
#include "inventory/Case.h"
#include "inventory/GUIInv.h"
#include "inventory/GUIPrevAttach.h"
#include "inventory/GUIPrevCase.h"
#include "inventory/GUIPrevChar.h"
#include "inventory/GUIPrevProSkin.h"
#include "inventory/GUIPrevProgress.h"
#include "inventory/GUIPreview.h"
#include "match/ControllTouch.h"
#include "menus/GUIMain.h"
#include "tests/support/EngineFixture.h"
#include "weapons_data/WSkin.h"
#include "world/Map.h"

using GameClass::InvItem;

namespace {

// Counts the back messages that reach the GUI root.
class BackListener : public Component {
public:
    int backs = 0;
    void Awake() override {
        // The handler counts instead of setting a flag, so a message sent twice for one exit shows
        // up as a wrong total.
        AnswerMessage("GUIPreviewBack_event", [this] { ++backs; });
    }
};
engine::ComponentType<BackListener> kBackListenerType("BackListener");

// A channel may be off by less than 0.002. One 8-bit step is 1/255, about 0.0039, so a colour one
// step away already fails. Alpha is not compared.
bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 2e-3f && std::abs(a.g - b.g) < 2e-3f && std::abs(a.b - b.b) < 2e-3f;
}

// Tests open with SetPreview(1, item, n) and close with SetPreview(0, nullptr, -1) or the exit
// button. The hub keeps its state in statics, so a test with several rounds closes the preview and
// steps a frame before it opens the next one; checks for destroyed objects follow that step as
// well.
class PreviewHub : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(LoadScene("start"));
        Step();
        StepSeconds(4.5f);  // past the splash and the start sequence
        ASSERT_NE(GUIPreview::cs, nullptr);
        ASSERT_TRUE(Main::goCanvasMenu && Main::goCanvasMenu->activeSelf());
        // The listener sits on the GUI root because that is where the exit's message is expected
        // to arrive.
        listener = Main::goGUI->AddComponent<BackListener>();
        // The id ends the Prefs keys the tests read, such as qv_inv_1_1_42, so it must be set
        // before a preview opens.
        Main::gid = 42;
    }

    // The uid matters where a view passes it on: the case test gives 55 and expects to find it in
    // csPrevCase.
    static std::shared_ptr<InvItem> Item(int type, int id, int menu = 0, int uid = InvItem::kBuiltInUid) {
        auto it = std::make_shared<InvItem>(type, id, uid, menu, "_", 0);
        if (type == 0 && id >= 0 && id < Items::MAX_ITEMS)
            it->info = Items::iteminfo[static_cast<size_t>(id)];
        return it;
    }
    // Null when slot 0 is empty or its weapon has no object. The plain pointer must not be used
    // after the preview closes, since closing destroys the model.
    static GameObject* WeaponModel() {
        const auto& w = Shooter::weapon[0];
        return w && w->goWeapon ? w->goWeapon.get() : nullptr;
    }
    static float Turned(const Quaternion& from, const Quaternion& to) { return Quaternion::Angle(from, to); }
    // The menu as the start scene shows it: canvas, world, light and the camera's colour.
    static void ExpectMenuShown(const char* what) {
        // Expectations rather than assertions are used, so one run lists each part of the menu
        // that did not come back. The caller steps a frame first, which lets the canvas, the
        // backdrop and the model go.
        EXPECT_FALSE(GUIPreview::show) << what;
        EXPECT_TRUE(Main::goCanvasMenu->activeSelf()) << what;
        EXPECT_TRUE(GUIMain::show) << what;
        EXPECT_TRUE(GameObject::Find("vornmenu")) << what << ": the menu world is back";
        EXPECT_TRUE(Main::goDLight->activeSelf()) << what;
        EXPECT_TRUE(
            Near(Main::camMenuCamera->backgroundColor, Color(120 / 255.f, 144 / 255.f, 183 / 255.f, 1)))
            << what;
        EXPECT_FALSE(GUIPreview::goCanvasPreview->activeSelf()) << what;
        EXPECT_FALSE(GameObject::Find("preview_back")) << what << ": the backdrop is gone";
    }

    BackListener* listener = nullptr;
};

}  // namespace

TEST_F(PreviewHub, AStoredWeaponSkinCountsOnlyWhileOwned) {
    const std::string key = "qvx_inv_weaponskin_wid1_42";
    // An owned skin of another weapon: ownership is all the test looks at.
    GUIInv::invitemlist.push_back(Item(2, 9));
    struct Case {
        const char* what;
        int stored;  // -1: no key
        bool keeps;
        int shown;
    };
    // A stored 0 and a stored 7 that nobody owns are both expected to lose their key on opening
    // and show skin 0; the owned 9 keeps its key and is shown.
    for (const Case& c : {Case{"no key", -1, false, 0}, Case{"skin 0", 0, false, 0},
                          Case{"not owned", 7, false, 0}, Case{"owned", 9, true, 9}}) {
        // The key is cleared first, so what the previous row left behind cannot decide this one.
        Prefs::DeleteKey(key);
        if (c.stored >= 0) Prefs::SetInt(key, c.stored);
        GUIPreview::SetPreview(1, Item(0, 1), -1);
        // No frame has passed yet: the stored skin is checked inside SetPreview itself, before the
        // panels start.
        EXPECT_EQ(Prefs::HasKey(key), c.keeps) << c.what;
        if (c.keeps) {
            EXPECT_EQ(Prefs::GetInt(key, 0), c.stored) << c.what;
        }
        ASSERT_TRUE(GUIPreview::csPrevProSkin) << c.what;
        EXPECT_EQ(GUIPreview::csPrevProSkin->prefSkinId, c.shown) << c.what;
        GUIPreview::SetPreview(0, nullptr, -1);
        Step();
    }
}

TEST_F(PreviewHub, ModelsStartAtTheirAnglesAndSpin45DegreesAt150PerSecond) {
    // The left-hand setting is switched on so that the scale check below means something: the
    // preview must show the model unmirrored and still leave the setting at 1.
    Shooter::lefthand = 1;
    struct Case {
        int item;
        Vector3 start;
        bool scope;
    };
    // The usual weapon, item 3 (also of the knife class), another knife, a rifle with a default scope.
    for (const Case& c : {Case{1, {0, 135, 0}, false}, Case{3, {180, -45, 45}, false},
                          Case{42, {0, -45, 135}, false}, Case{34, {0, 135, 0}, true}}) {
        GUIPreview::SetPreview(1, Item(0, c.item), -1);
        GameObject* model = WeaponModel();
        ASSERT_TRUE(model) << c.item;
        EXPECT_EQ(model->transform()->parent(), nullptr) << "out of the first-person rig";
        EXPECT_EQ(model->name, fmt::format("preview_{}", model->GetInstanceID()));
        EXPECT_EQ(model->transform()->position(), GUIPreview::kWeaponPos);
        const Quaternion start = Quaternion::Euler(c.start);
        EXPECT_LT(Turned(model->transform()->rotation(), start), 0.01f) << c.item;
        EXPECT_GT(model->transform()->lossyScale().x, 0) << c.item << ": never mirrored";
        EXPECT_EQ(Shooter::lefthand, 1) << "the setting is kept";
        EXPECT_FALSE(ControllTouch::active);
        EXPECT_EQ(Shooter::weapon[0]->goScope != nullptr, c.scope) << c.item << ": the default scope";

        Step(6);  // 0.1 s: 15 degrees on the way
        const float early = Turned(start, model->transform()->rotation());
        // The tolerance of 3 degrees covers one frame more or less: at 150 degrees per second a
        // sixtieth of a second turns 2.5 degrees.
        EXPECT_NEAR(early, 15, 3) << c.item;
        // The whole turn takes 45 / 150 = 0.3 s, so after a further second the model must have
        // stopped. A spin that ran on would be far past 45 degrees.
        StepSeconds(1);
        // The turn is multiplied from the left, which makes it a turn about the world's up axis.
        // For the knives, whose start is tilted, a turn about their own axis would end elsewhere.
        const Quaternion end = Quaternion::AngleAxis(45, Vector3(0, 1, 0)) * start;
        EXPECT_LT(Turned(model->transform()->rotation(), end), 0.05f) << c.item << ": 45 degrees on the yaw";
        EXPECT_EQ(GUIPreview::pyoffset, 0);
        GUIPreview::SetPreview(0, nullptr, -1);
        Step();
        EXPECT_FALSE(Shooter::weapon[0]);
        EXPECT_FALSE(HUDInv::wpn[0]);
    }
    // The start yaw of 135 plus the 45 of the spin gives 180.
    const Quaternion usualEnd = Quaternion::Euler(0, 180, 0);
    GUIPreview::SetPreview(1, Item(0, 1), -1);
    StepSeconds(1);
    EXPECT_LT(Turned(WeaponModel()->transform()->rotation(), usualEnd), 0.05f)
        << "the usual weapon ends at 180";
}

TEST_F(PreviewHub, WeaponPanelsStartOnTheFirstSecondAndThirdFrame) {
    const auto item = Item(0, 1);
    GUIPreview::SetPreview(1, item, -1);
    ASSERT_TRUE(GUIPreview::csPrevProgress && GUIPreview::csPrevAttach && GUIPreview::csPrevProSkin);
    EXPECT_EQ(GUIPreview::csPrevProgress->gameObject(), GUIPreview::goCanvasPreview.get());
    struct Frame {
        bool progress, attach, skins;
    };
    // The loop checks before it steps, so the first row is the state straight after SetPreview.
    // One frame later the progress panel has its item, then the attachments, then the skins.
    for (const Frame& f : {Frame{false, false, false}, Frame{true, false, false}, Frame{true, true, false},
                           Frame{true, true, true}}) {
        // This compares pointers, not contents: an item left from an earlier preview is a
        // different object and reads as not started.
        EXPECT_EQ(GUIPrevProgress::stored_item == item, f.progress);
        EXPECT_EQ(GUIPrevAttach::stored_item == item, f.attach);
        EXPECT_EQ(GUIPrevProSkin::stored_item == item, f.skins);
        Step();
    }
}

TEST_F(PreviewHub, ExitClosesEverythingStoresTheAttachmentsAndReturns) {
    struct Case {
        const char* what;
        int returnstate;
        bool optimized;
        int tab;  // the inventory tab afterwards
    };
    // The count runs on over the rounds because the same listener stays on the GUI root; each exit
    // must add exactly one.
    int backs = 0;
    // The tab falls from 2 to 0 in one row, where the simple builder is on and returnstate is 0.
    // With returnstate 1 the tab stays at 2 although the simple builder is on.
    for (const Case& c : {Case{"paced builder", 0, true, 2}, Case{"simple builder", 0, false, 0},
                          Case{"opener set returnstate", 1, false, 2}}) {
        Main::OptimizedInventory = c.optimized;
        GUIInv::menu = 2;
        const auto item = Item(0, 1);
        item->attcfg = std::make_shared<GameClass::AttachConfig>();
        GUIPreview::SetPreview(1, item, -1);
        EXPECT_EQ(GUIPreview::returnstate, 0) << "cleared on opening";
        // This has to come after SetPreview, which resets the value to 0; set earlier, it would be
        // lost.
        GUIPreview::returnstate = c.returnstate;
        // Four frames take all three panels past their start, which is spread over the first
        // three.
        Step(4);
        // The choice is made on the item while the preview is open. Closing has to carry it to
        // Prefs, where it is read back under slot 1 as 123.
        item->attcfg->aid[1] = 123;
        // The reference turns false once the object is destroyed, which is how the check after the
        // exit sees it; a plain pointer would still look set.
        Ref<GameObject> model = WeaponModel();
        ASSERT_TRUE(model);

        Click("CanvasPreview/Exit");
        // Checked before the next step, so the message and the tab change belong to the click
        // itself, not to a later frame.
        EXPECT_EQ(listener->backs, ++backs) << c.what << ": the message goes out in every case";
        EXPECT_EQ(GUIInv::menu, c.tab) << c.what;
        Step();
        ExpectMenuShown(c.what);
        EXPECT_FALSE(GUIPreview::csPrevProgress || GUIPreview::csPrevAttach || GUIPreview::csPrevProSkin)
            << c.what;
        GameObject* canvas = GUIPreview::goCanvasPreview.get();
        EXPECT_FALSE(canvas->GetComponent<GUIPrevProgress>() || canvas->GetComponent<GUIPrevAttach>() ||
                     canvas->GetComponent<GUIPrevProSkin>())
            << c.what << ": the panels are destroyed";
        EXPECT_EQ(Prefs::GetInt("qv_inv_1_1_42", 0), 123) << c.what << ": the editor stored its choices";
        EXPECT_FALSE(model) << c.what;
        EXPECT_FALSE(HUDInv::wpn[0] || Shooter::weapon[0]) << c.what;
        // Removing the key makes the next round prove its own store instead of finding this one's
        // 123.
        Prefs::DeleteKey("qv_inv_1_1_42");
    }
}

TEST_F(PreviewHub, CasesDropToTheirStandAndBounce) {
    struct Drop {
        int menu;
        float land, peak;
    };
    // With menu 0 the case falls from 3 to 1.5, rises to 1.55 and settles at 1.5. With menu -1,
    // the shop's view, the stand is lower: 1.2, 1.25, 1.2.
    for (const Drop& c : {Drop{0, 1.5f, 1.55f}, Drop{-1, 1.2f, 1.25f}}) {
        GUIPreview::SetPreview(1, Item(3, 1, c.menu, 55), -1);
        ASSERT_TRUE(GUIPreview::show);
        ASSERT_TRUE(GUIPreview::goChar);
        Transform* t = GUIPreview::goChar->transform();
        EXPECT_NEAR(t->position().y, 3, 1e-3f);
        EXPECT_EQ(GUIPreview::tText->text, "SIMPLE CASE");
        ASSERT_TRUE(GUIPreview::csPrevCase);
        EXPECT_EQ(GUIPreview::csPrevCase->box, ::Case::box[1]);
        EXPECT_EQ(GUIPreview::csPrevCase->uid, 55);
        EXPECT_EQ(GUIPreview::csPrevCase->hideopen, c.menu < 0) << "no open button from the shop";
        // Frames of 0.01 s hit the moments closely: landing at 0.25 s, the peak at 0.35 s, rest by
        // 0.55 s. With long frames the short bounce could fall between two of them.
        StepSeconds(0.25f, 0.01f);
        // The tolerance of 0.02 stays below the bounce of 0.05, so landing and peak cannot be
        // mistaken for one another.
        EXPECT_NEAR(t->position().y, c.land, 0.02f) << c.menu;
        StepSeconds(0.1f, 0.01f);
        EXPECT_NEAR(t->position().y, c.peak, 0.02f) << c.menu;
        EXPECT_NEAR(t->localScale().x, 1.05f, 0.02f);
        StepSeconds(0.2f, 0.01f);
        EXPECT_NEAR(t->position().y, c.land, 0.01f) << c.menu << ": back on the stand";
        EXPECT_NEAR(t->localScale().x, 1, 0.01f);
        GUIPreview::SetPreview(0, nullptr, -1);
        Step();
        EXPECT_FALSE(GUIPreview::goChar);
        EXPECT_FALSE(GUIPreview::csPrevCase);
    }
}

TEST_F(PreviewHub, ACaseThatCannotBeShownRollsBack) {
    // No such kind: id 0, an empty slot of the table, and ids past its end.
    for (int id : {0, 19, 20, 300, -1}) {
        // The preview is not closed by the test: the opening call must undo what it has already
        // changed. Going through several ids in a row also shows that one failure does not spoil
        // the next attempt.
        GUIPreview::SetPreview(1, Item(3, id), -1);
        Step();
        ExpectMenuShown(std::to_string(id).c_str());
        EXPECT_FALSE(GUIPreview::goChar);
    }
}

TEST_F(PreviewHub, CharacterAndWeaponSkinViews) {
    // Switched on beforehand, so that finding it off proves that opening did it.
    ControllTouch::active = true;
    GUIPreview::SetPreview(1, Item(1, 3), -1);
    EXPECT_FALSE(ControllTouch::active) << "the touch controls stay off while open";
    ASSERT_TRUE(GUIPreview::goChar);
    EXPECT_EQ(GUIPreview::goChar->transform()->position(), GUIPreview::kCharPos);
    EXPECT_NEAR(GUIPreview::goChar->transform()->eulerAngles().y, 155, 0.01f);
    EXPECT_EQ(GUIPreview::tText->text, GUIInv::GetItemName(Item(1, 3).get()));
    ASSERT_TRUE(GUIPreview::csPrevChar);
    EXPECT_FALSE(GUIPreview::csPrevChar->weaponskin);
    EXPECT_EQ(GUIPreview::csPrevChar->skin, 3);
    EXPECT_EQ(GUIPreview::csPrevChar->team, GUIInv::skinteam[3]);
    // The colour band belongs to the weapon skin view; a character must not show it.
    EXPECT_FALSE(GUIPreview::cs->goFillSkinColor->activeSelf());
    GUIPreview::SetPreview(0, nullptr, -1);
    Step();
    EXPECT_FALSE(GUIPreview::goChar);

    const auto skin = WSkin::Get(1);
    ASSERT_TRUE(skin && skin->it);
    // The third argument is 4 here instead of the usual -1, so its way into
    // csPrevChar->checkopenagain can be followed.
    GUIPreview::SetPreview(1, Item(2, 1), 4);
    ASSERT_TRUE(WeaponModel());
    std::string upper = skin->localname;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for letters outside ASCII.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // The title is the weapon's name as it stands, a space, and the skin's name in capitals.
    EXPECT_EQ(GUIPreview::tText->text, skin->it->localname + " " + upper);
    GameObject* band = GUIPreview::cs->goFillSkinColor.get();
    ASSERT_TRUE(band->activeSelf());
    EXPECT_TRUE(Near(band->GetComponent<engine::Image>()->color, HUD::color_case[skin->rarity]));
    ASSERT_TRUE(GUIPreview::csPrevChar);
    EXPECT_TRUE(GUIPreview::csPrevChar->weaponskin);
    // The item carries just the skin id 1; the weapon shown is found through the skin's own entry.
    EXPECT_EQ(GUIPreview::csPrevChar->wid, skin->it->id);
    EXPECT_EQ(GUIPreview::csPrevChar->skin, 1);
    EXPECT_EQ(GUIPreview::csPrevChar->checkopenagain, 4);
    GUIPreview::SetPreview(0, nullptr, -1);
    Step();
    // The band was fetched before closing and is still usable here, since closing hides it and
    // does not destroy it.
    EXPECT_FALSE(band->activeSelf());
}

TEST_F(PreviewHub, HostModeAndAWeaponThatBuildsNothing) {
    auto broken = std::make_shared<InvItem>(0, 1, 777, 0, "_", 0);
    // This info names no real model, so no weapon object comes of it. Unlike a case that cannot be
    // shown, the preview stays open and waits for the exit.
    broken->info = std::make_shared<GameClass::BaseItemInfo>(1, 0, "nomodel");
    // The null item is host mode: backdrop, canvas and camera are set up with an empty title and
    // no model.
    for (const auto& item : {std::shared_ptr<InvItem>(), broken}) {
        const char* what = item ? "no weapon object" : "host mode";
        GUIPreview::SetPreview(1, item, -1);
        EXPECT_TRUE(GUIPreview::show) << what;
        EXPECT_TRUE(GUIPreview::goCanvasPreview->activeSelf()) << what;
        if (!item) {
            EXPECT_EQ(GUIPreview::tText->text, "") << what;
        }
        EXPECT_TRUE(GameObject::Find("preview_back")) << what;
        EXPECT_FALSE(Main::goCanvasMenu->activeSelf()) << what;
        EXPECT_FALSE(GameObject::Find("vornmenu")) << what;
        EXPECT_FALSE(Main::goDLight->activeSelf()) << what;
        EXPECT_TRUE(
            Near(Main::camMenuCamera->backgroundColor, Color(100 / 255.f, 110 / 255.f, 130 / 255.f, 1)));
        // While open the camera stands at menu_camera_pos_def; after the exit it must be back at
        // menu_camera_pos.
        EXPECT_EQ(Main::goMenuCamera->transform()->position(), Map::cs->menu_camera_pos_def) << what;
        // Half a second of frames makes sure the hub's updates cope with an empty stand before the
        // exit is pressed.
        Step(30);
        Click("CanvasPreview/Exit");
        Step();
        ExpectMenuShown(what);
        EXPECT_EQ(Main::goMenuCamera->transform()->position(), Map::cs->menu_camera_pos) << what;
    }
}

TEST_F(PreviewHub, ASecondHideMenuKeepsTheMenuWorldAndShowMenuRestoresTheCharacter) {
    ASSERT_TRUE(Map::cs && Map::cs->goChar);
    GUIPreview::HideMenu();
    // By now the menu world is hidden and Find no longer returns it. The second call must keep the
    // reference from the first, or ShowMenu would have nothing to show again.
    GUIPreview::HideMenu();
    EXPECT_FALSE(GameObject::Find("vornmenu"));
    EXPECT_FALSE(Map::cs->goChar->activeSelf());
    // Calls are not counted: one ShowMenu undoes both HideMenu calls.
    GUIPreview::ShowMenu();
    EXPECT_TRUE(GameObject::Find("vornmenu")) << "found by the first call, shown again";
    ASSERT_TRUE(Map::cs->goChar->activeSelf());
    auto* anim = Map::cs->goChar->GetComponent<engine::Animator>();
    ASSERT_TRUE(anim);
    // The character was switched off meanwhile, so its animation has to be put back into the Menu
    // state.
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Menu"));
    EXPECT_LT(Quaternion::Angle(Main::goMenuCamera->transform()->rotation(),
                                Quaternion::Euler(Map::cs->menu_camera_rot)),
              0.01f);
}
