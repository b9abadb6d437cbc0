/*
 * Binds the widgets of the end-of-match screens, prepares the rows of the score table and fills
 * one row at a time. Build finds each row's parts by path under goScore, hooks up the three action
 * buttons and sets the column headings; it has to run before a row's SetData, which writes only
 * into the widgets that were found. SetData also records which row is the local player's, and the
 * action buttons later read that mark and the name text to decide which rows get an icon.
 */
#include "hud/UIGameEnd.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Lang.h"
#include "core/SceneLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hud/HUD.h"
#include "match/PLH.h"

using engine::Field;
using SceneLookup::FindComponentBelow;

// These members are not assigned anywhere below; they are filled by name through this table. The
// parts of the score rows are not listed, since Build looks them up by path. Each use below checks
// its widget for null first, except goScore, whose pointer is handed on to the lookup.
static engine::ComponentType<UIGameEnd> kUIGameEndType(
    "UIGameEnd", {
                     Field("goInfoScale", &UIGameEnd::goInfoScale),
                     Field("goInfo", &UIGameEnd::goInfo),
                     Field("WinStateImg", &UIGameEnd::WinStateImg),
                     Field("WinStateText", &UIGameEnd::WinStateText),
                     Field("goReward", &UIGameEnd::goReward),
                     Field("rtReward", &UIGameEnd::rtReward),
                     Field("CurLevelText", &UIGameEnd::CurLevelText),
                     Field("AllLevelInfo", &UIGameEnd::AllLevelInfo),
                     Field("CurLevelInfo", &UIGameEnd::CurLevelInfo),
                     Field("sliderCurrent", &UIGameEnd::sliderCurrent),
                     Field("sliderAnimExp", &UIGameEnd::sliderAnimExp),
                     Field("titleTableName", &UIGameEnd::titleTableName),
                     Field("titleTableCoin", &UIGameEnd::titleTableCoin),
                     Field("titleTableExp", &UIGameEnd::titleTableExp),
                     Field("titleTableBase", &UIGameEnd::titleTableBase),
                     Field("titleTablePrime", &UIGameEnd::titleTablePrime),
                     Field("CoinBText", &UIGameEnd::CoinBText),
                     Field("ExpBText", &UIGameEnd::ExpBText),
                     Field("CoinBImg", &UIGameEnd::CoinBImg),
                     Field("ExpBImg", &UIGameEnd::ExpBImg),
                     Field("CoinPText", &UIGameEnd::CoinPText),
                     Field("ExpPText", &UIGameEnd::ExpPText),
                     Field("CoinPImg", &UIGameEnd::CoinPImg),
                     Field("ExpPImg", &UIGameEnd::ExpPImg),
                     Field("goScore", &UIGameEnd::goScore),
                     Field("rtScore", &UIGameEnd::rtScore),
                     Field("score0ctimg", &UIGameEnd::score0ctimg),
                     Field("score0ct", &UIGameEnd::score0ct),
                     Field("score1tt", &UIGameEnd::score1tt),
                     Field("tGamePanNick", &UIGameEnd::tGamePanNick),
                     Field("tGamePanFrag", &UIGameEnd::tGamePanFrag),
                     Field("tGamePanAssi", &UIGameEnd::tGamePanAssi),
                     Field("tGamePanDead", &UIGameEnd::tGamePanDead),
                     Field("tGamePanKD", &UIGameEnd::tGamePanKD),
                     Field("goContinue", &UIGameEnd::goContinue),
                     Field("bContinue", &UIGameEnd::bContinue),
                     Field("tContinue", &UIGameEnd::tContinue),
                     Field("goContinueExit", &UIGameEnd::goContinueExit),
                     Field("bContinueExit", &UIGameEnd::bContinueExit),
                     Field("tContinueExit", &UIGameEnd::tContinueExit),
                     Field("goBack", &UIGameEnd::goBack),
                     Field("bBack", &UIGameEnd::bBack),
                     Field("tBack", &UIGameEnd::tBack),
                     Field("goPrime", &UIGameEnd::goPrime),
                     Field("bPrime", &UIGameEnd::bPrime),
                     Field("tPrime", &UIGameEnd::tPrime),
                     Field("BAddFriendButton", &UIGameEnd::BAddFriendButton),
                     Field("BAddFriendImg", &UIGameEnd::BAddFriendImg),
                     Field("BAppealButton", &UIGameEnd::BAppealButton),
                     Field("BAppealImg", &UIGameEnd::BAppealImg),
                     Field("BLikeButton", &UIGameEnd::BLikeButton),
                     Field("BLikeImg", &UIGameEnd::BLikeImg),
                 });

// Two decimals with a point as separator: 1.5 gives "1.50" and 7/3 gives "2.33".
std::string FormatRatio(float r) {
    std::string s = fmt::format("{:.2f}", r);
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

void UIGameEnd::Start() {
    // Build may already have run by now, in which case this call does nothing.
    Build();
}

void UIGameEnd::Build() {
    // A second pass would add the click listeners again, so one click would run its action twice,
    // and it would hide action icons already shown.
    if (built) return;
    built = true;
    GameObject* root = goScore.get();
    for (int i = 0; i < static_cast<int>(ScoreLine.size()); ++i) {
        Score& s = ScoreLine[static_cast<size_t>(i)];
        // Row 3, for example, has its name at "Table/Score/3/name/Text". The numbers in the
        // template must run from 0 in step with ScoreLine.
        const std::string p = fmt::format("Table/Score/{}", i);
        s.bg = FindComponentBelow<Image>(root, p);
        s.clan = FindComponentBelow<Image>(root, p + "/clan/Icon");
        s.icon = FindComponentBelow<Image>(root, p + "/name/Icon");
        s.name = FindComponentBelow<Text>(root, p + "/name/Text");
        s.k = FindComponentBelow<Text>(root, p + "/k/Text");
        s.d = FindComponentBelow<Text>(root, p + "/d/Text");
        s.a = FindComponentBelow<Text>(root, p + "/a/Text");
        s.kd = FindComponentBelow<Text>(root, p + "/kd/Text");
        s.actionIcon = FindComponentBelow<Image>(root, p + "/action/Icon");
        // The button sits on the same object as the action icon's image, so both lookups use one
        // path.
        s.baction = FindComponentBelow<Button>(root, p + "/action/Icon");
        // The table is split by position: rows 0 to 4 are team 0 and the rows from 5 on are team
        // 1. Whoever fills the rows must place players accordingly.
        s.team = i < 5 ? 0 : 1;
        // Switches off only the image component, not its object; SetAction switches it on again.
        if (s.actionIcon) s.actionIcon->SetEnabled(false);
    }
    // The listeners hold a bare pointer to this component, so it must live as long as the buttons
    // can be clicked.
    if (BAddFriendButton) BAddFriendButton->onClick.AddListener([this] { SetAdd(); });
    if (BAppealButton) BAppealButton->onClick.AddListener([this] { SetAppe(); });
    if (BLikeButton) BLikeButton->onClick.AddListener([this] { SetLike(); });
    // The headings are looked up once, so they keep the language in force when Build ran.
    if (tGamePanNick) tGamePanNick->text = Lang::GetString("GAME_NICK");
    if (tGamePanFrag) tGamePanFrag->text = Lang::GetString("GAME_FRAG");
    if (tGamePanAssi) tGamePanAssi->text = Lang::GetString("GAME_ASSI");
    if (tGamePanDead) tGamePanDead->text = Lang::GetString("GAME_DEAD");
    if (tGamePanKD) tGamePanKD->text = Lang::GetString("GAME_KD");
}

void UIGameEnd::SetAdd() {
    SetAction(BAddFriendImg.get());
}

void UIGameEnd::SetAppe() {
    SetAction(BAppealImg.get());
}

void UIGameEnd::SetLike() {
    SetAction(BLikeImg.get());
}

// Marks every other player's row with the picture of the clicked button. A later click on another
// button replaces the picture, so a row shows one action at a time.
void UIGameEnd::SetAction(Image* image) {
    for (Score& s : ScoreLine) {
        // An empty name text means an unused row. The local player's row is left out, which relies
        // on SetData having set `me`.
        if (s.me || !s.name || s.name->text.empty() || !s.actionIcon) continue;
        s.actionIcon->SetEnabled(true);
        // Without a source image the icon is still shown, with whatever sprite it had.
        if (image) s.actionIcon->sprite = image->sprite;
        s.actionIcon->color = Color::white();
    }
}

// The numbers come in the order k, d, a, while PlayerScoreGameEnd declares f, a, d; a caller
// passing them in declaration order would swap the last two.
void UIGameEnd::Score::SetData(const std::string& n, int k_, int d_, int a_, int avaid, bool local,
                               int prime) {
    me = local;
    if (name) name->text = PLH::EscapeRich(n);
    if (k) k->text = std::to_string(k_);
    if (d) d->text = std::to_string(d_);
    if (a) a->text = std::to_string(a_);

    // A line with no picture of its own (a negative number) shows none rather than the template's.
    if (icon) icon->color = Color(1, 1, 1, 0);
    if (avaid >= 0) {
        // Number 12 loads "gui/avatars/vorn_ava_12". If the load fails, tAvatar is null and the
        // icon stays transparent as set above.
        tAvatar = engine::Texture2D::Load(fmt::format("gui/avatars/vorn_ava_{}", avaid));
        if (tAvatar && icon) {
            icon->sprite = tAvatar;
            icon->color = Color::white();
        }
    }

    // With d_ at 0 the ratio is k_ itself, which avoids the division: 5 and 0 give 5.00, 0 and 0
    // give 0.00. The casts keep the fraction, so 3 and 4 give 0.75 instead of 0.
    const float r = d_ == 0 ? static_cast<float>(k_) : static_cast<float>(k_) / static_cast<float>(d_);
    if (kd) {
        // Red below 1, green above, and exactly 1 leaves the colour as it is. The test uses the
        // unrounded ratio: 249 to 250 is 0.996, which reads "1.00" but is red.
        if (r < 1)
            kd->color = Color(1, 0, 0, 1);
        else if (r > 1)
            kd->color = Color(0, 1, 0, 1);
        kd->text = FormatRatio(r);
    }

    // Only the opacity of the local player's row changes; its tint stays.
    if (me && bg) bg->color.a = 0.7f;

    // The ratio text is left out, since its colour already tells good from bad.
    if (prime > 0)
        for (const Ref<Text>& t : {name, k, d, a})
            if (t) t->color = HUD::color_yellow;
}
