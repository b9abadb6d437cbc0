// The avatar dialog on the start scene: the tiles built once (four, or six for a premium player, at
// their places), the choice stored per account with the profile picture following at once, and
// the way back to the profile.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/Lang.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "hud/MatchScreens.h"
#include "menus/GUIChangeAvatar.h"
#include "menus/GUIMain.h"
#include "menus/UIHomeWidgets.h"
#include "tests/menus/MenuMaster.h"

namespace {

class ChangeAvatar : public menutest::MenuMaster {
protected:
    // A tap on the profile's avatar, once the start-up splash over the menu has gone.
    GUIChangeAvatar* Open() {
        if (GameObject::Find("CanvasMenu/Loading", true)) StepSeconds(4.5f, 0.1f);
        Click(GUIHome::cs->Playername->AvatarButton->gameObject());
        return GUIChangeAvatar::cs;
    }
    static std::vector<GameObject*> Tiles() {
        std::vector<GameObject*> out;
        for (Transform* t : GUIChangeAvatar::cs->goAvatarPanel->transform()->children())
            if (t->gameObject()->name.starts_with("avatar_")) out.push_back(t->gameObject());
        return out;
    }
    // Opens the dialog for the first time: one tile per x, in order, with its picture, grown in;
    // reopening, even as a premium player by then, adds none.
    void Tiles(int prime, const std::vector<float>& xs) {
        Start();
        Main::prime = prime;
        GUIChangeAvatar* d = Open();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(GUIChangeAvatar::show);
        EXPECT_FALSE(GUIHome::show);
        EXPECT_FALSE(Shown(d->goAvatar)) << "the template stays hidden";
        auto tiles = Tiles();
        ASSERT_EQ(tiles.size(), xs.size());
        for (size_t i = 0; i < tiles.size(); ++i) {
            auto* rt = tiles[i]->GetComponent<engine::RectTransform>();
            EXPECT_FLOAT_EQ(rt->anchoredPosition.x, xs[i]);
            EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 80);
            EXPECT_EQ(tiles[i]->GetComponentInChildren<engine::RawImage>()->texture,
                      Picture(static_cast<int>(i) + 1));
            EXPECT_LT(tiles[i]->transform()->localScale().y, 0.5f) << "still growing in";
        }
        StepSeconds(0.5f);
        for (GameObject* t : tiles) EXPECT_FLOAT_EQ(t->transform()->localScale().y, 1.0f) << "grown in";

        Main::prime = 1;
        Click("CanvasMenu/Menu/Profile");
        EXPECT_FALSE(Shown(GUIChangeAvatar::goChangeAvatar));
        Open();
        EXPECT_EQ(Tiles().size(), xs.size());
    }
    static std::shared_ptr<engine::Texture2D> Picture(int n) {
        return engine::Texture2D::Load(fmt::format("gui/avatars/vorn_ava_{}", n));
    }
};

}  // namespace

TEST_F(ChangeAvatar, FourTilesWithoutPremiumAndNoneAddedLater) {
    Tiles(0, {-330, -214, -98, 18});
}

TEST_F(ChangeAvatar, SixTilesForAPremiumPlayer) {
    Tiles(1, {-330, -214, -98, 18, 134, 250});
}

TEST_F(ChangeAvatar, ChoiceIsStoredPerAccountAndShownAtOnce) {
    const bool pictures = StartPictureEngine(1280, 720);
    Start(812);
    Main::prime = 1;
    Prefs::SetInt("qvx_avatar_900", 2);
    GUIChangeAvatar* d = Open();
    ASSERT_NE(d, nullptr);
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown(d->goContinue));
    EXPECT_FALSE(Shown(d->goConfirm));
    Click(Tiles()[3]);
    EXPECT_EQ(Prefs::GetInt("qvx_avatar_812"), 4);
    EXPECT_EQ(Prefs::GetInt("qvx_avatar_900"), 2) << "another account keeps its own";
    EXPECT_EQ(Main::avatar, 4);
    EXPECT_EQ(GUIHome::cs->Playername->AvatarRaw->texture, Picture(4));
    EXPECT_EQ(d->tCode->text, Lang::GetString("PROFILE_AVATAR_CHANGED"));
    EXPECT_TRUE(Shown(d->goContinue));
    if (pictures) {
        StepSeconds(0.3f);
        auto shot = engine::Screenshot::CaptureScreen();
        ASSERT_TRUE(shot);
        SavePng(*shot, "menu_changeavatar.png");
    }

    Click(d->goContinue.get());
    EXPECT_FALSE(GUIChangeAvatar::show);
    EXPECT_FALSE(Shown(GUIChangeAvatar::goChangeAvatar));
    EXPECT_TRUE(GUIHome::show) << "back on the profile tab";

    // The other account signs in on this device: its own choice comes back.
    Main::gid = 900;
    GUIHome::UpdatePlayerAvatarDev();
    EXPECT_EQ(Main::avatar, 2);
}

// The scoreboard's avatar cache, which the tiles use.
TEST_F(ChangeAvatar, AvatarCacheLeavesTheImageForUnknownIds) {
    auto* image = GameObject::Create("img")->AddComponent<engine::RawImage>();
    const auto before = engine::Texture2D::Create(2, 2);
    for (int id : {-1, 64, 40}) {
        image->texture = before;
        image->color = Color::red();
        HUDScore::SetAvatar(image, id);
        EXPECT_EQ(image->texture, before) << id;
        EXPECT_EQ(image->color, Color::red()) << id;
    }
    HUDScore::SetAvatar(image, 3);
    EXPECT_EQ(image->texture, Picture(3));
    EXPECT_EQ(image->color, Color::white());
}
