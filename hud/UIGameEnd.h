// The widgets of the end-of-match canvas (template "prefabs/ui/Game_End"): the podium's info panels
// and result line, the reward panel, the score table with its ten lines and the screen buttons. The
// references come with the template; the score lines are found by path on the first frame.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/EngineNames.h"
#include "engine/render/Texture2D.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

class UIGameEnd : public Component {
public:
    using Text = engine::Text;
    using Image = engine::Image;
    using Button = engine::Button;

    // One line of the score table.
    struct Score {
        bool me = false;
        int team = 0;
        Ref<Image> bg, clan;
        std::shared_ptr<engine::Texture2D> tAvatar;
        Ref<Image> icon;
        Ref<Text> name, k, d, a, kd;
        Ref<Image> actionIcon;
        Ref<Button> baction;

        void SetData(const std::string& n, int k, int d, int a, int avaid, bool local, int prime);
    };

    // podium and panels
    Ref<GameObject> goInfoScale, goInfo;
    Ref<Image> WinStateImg;
    Ref<Text> WinStateText;
    // rewards
    Ref<GameObject> goReward;
    Ref<engine::RectTransform> rtReward;
    Ref<Text> CurLevelText, AllLevelInfo, CurLevelInfo;
    Ref<engine::Slider> sliderCurrent, sliderAnimExp;
    Ref<Text> titleTableName, titleTableCoin, titleTableExp, titleTableBase, titleTablePrime;
    Ref<Text> CoinBText, ExpBText, CoinPText, ExpPText;
    Ref<Image> CoinBImg, ExpBImg, CoinPImg, ExpPImg;
    // score table
    Ref<GameObject> goScore;
    Ref<engine::RectTransform> rtScore;
    Ref<Image> score0ctimg;
    Ref<Text> score0ct, score1tt;
    Ref<Text> tGamePanNick, tGamePanFrag, tGamePanAssi, tGamePanDead, tGamePanKD;
    std::array<Score, 10> ScoreLine;
    bool built = false;
    // buttons
    Ref<GameObject> goContinue, goContinueExit, goBack, goPrime;
    Ref<Button> bContinue, bContinueExit, bBack, bPrime;
    Ref<Text> tContinue, tContinueExit, tBack, tPrime;
    Ref<Button> BAddFriendButton, BAppealButton, BLikeButton;
    Ref<Image> BAddFriendImg, BAppealImg, BLikeImg;

    void Start() override;
    // Finds the lines, wires the action buttons and writes the headers; once.
    void Build();
    void SetAdd();
    void SetAppe();
    void SetLike();
    // Marks every other player's line with the icon's picture.
    void SetAction(Image* image);
};

// "1.50" whatever the number format's decimal sign.
std::string FormatRatio(float r);
