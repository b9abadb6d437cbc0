// The master connection badge: its text, icon and colour for each state, and its placement.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "menus/GUIHome.h"
#include "menus/UIMasterStatus.h"
#include "tests/support/EngineFixture.h"

namespace {

// Wires up the badge's text, image and icons by hand, since nothing here loads a prefab. The two
// icons have to be separate textures: the sprite checks below tell connected from disconnected
// only by which of the two is set.
class Badge : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        go = GameObject::Create("MasterStatus(Clone)");
        rt = go->AddComponent<engine::RectTransform>();
        badge = go->AddComponent<UIMasterStatus>();
        badge->tStatus = GameObject::Create("Text")->AddComponent<engine::Text>();
        badge->iconStatus = GameObject::Create("Icon")->AddComponent<engine::Image>();
        badge->iconConnect = engine::Texture2D::Create(2, 2);
        badge->iconDisconnect = engine::Texture2D::Create(2, 2);
    }
    GameObject* go = nullptr;
    engine::RectTransform* rt = nullptr;
    UIMasterStatus* badge = nullptr;
};

}  // namespace

TEST_F(Badge, EachStateSetsTextIconAndColour) {
    struct Case {
        int val, online;
        const char* text;
        bool connectIcon;
        Color colour;
    };
    for (auto c : std::vector<Case>{{0, 5, "CONNECTING", true, Color::yellow()},
                                    {1, 5, "NET_OK (5)", true, Color::white()},
                                    {1, 0, "NET_OK (0)", true, Color::white()},
                                    {1, -1, "NET_OK", true, Color::white()},
                                    {2, 5, "NET_ERROR", false, Color::red()}}) {
        // The count is a static of GUIHome that the badge reads when its state is set, so it must
        // be in place before the call. It shows only in state 1 and only from zero up: 5 gives
        // "NET_OK (5)", 0 gives "NET_OK (0)", -1 leaves the bare text.
        GUIHome::playercount = c.online;
        const std::string given = c.val == 0 ? "CONNECTING" : c.val == 1 ? "NET_OK" : "NET_ERROR";
        badge->MasterStatus(c.val, given);
        EXPECT_EQ(badge->tStatus->text, c.text);
        EXPECT_EQ(badge->iconStatus->sprite, c.connectIcon ? badge->iconConnect : badge->iconDisconnect)
            << c.text;
        EXPECT_EQ(badge->iconStatus->color, c.colour) << c.text;
    }
    // Another state leaves the badge as it was.
    badge->MasterStatus(3, "???");
    // The last table row was state 2, so an ignored value must leave its text, icon and red colour
    // standing.
    badge->MasterStatus(-1, "???");
    EXPECT_EQ(badge->tStatus->text, "NET_ERROR");
    EXPECT_EQ(badge->iconStatus->sprite, badge->iconDisconnect);
    EXPECT_EQ(badge->iconStatus->color, Color::red());
}

TEST_F(Badge, FirstFrameNamesAndPlacesIt) {
    // Name and position are set by the frame, not by AddComponent, so both checks need this step
    // first.
    Step();
    EXPECT_EQ(go->name, "masterstatus_" + std::to_string(badge->GetInstanceID()));
    EXPECT_EQ(rt->anchoredPosition, Vector2(170, 28));
}

TEST_F(Badge, HomeScreenPassesTheStatusOn) {
    auto* home = GameObject::Create("Home")->AddComponent<GUIHome>();
    // SetMasterStatus is static and takes no badge, so the home screen must hold one before the
    // call.
    home->srvStatsus = badge;
    GUIHome::playercount = 12;
    GUIHome::SetMasterStatus(1, "NET_OK");
    EXPECT_EQ(badge->tStatus->text, "NET_OK (12)");
}
