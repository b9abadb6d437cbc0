// The reward panel of the end of a match: coins and experience from the notifications the home
// screen cached during the match, in a base and a premium column, and the level bar filling up and
// rolling over into the next level.
#include <fmt/format.h>

#include <algorithm>

#include "core/DataUtil.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/MoneyUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "hud/HudHooks.h"
#include "hud/MatchScreens.h"
#include "hud/UIGameEnd.h"

using engine::Text;

namespace {

// Both slider runs should be over before the next level starts: the second begins at 0.75 s and
// takes 0.5 s, so it ends near 1.25 s, ahead of the 1.5 s at which CalcProgress sets the sliders
// anew. Lengthening either of the other two times means lengthening this one.
constexpr float kRollOver = 1.5f;
constexpr float kFollowDelay = 0.75f;
constexpr float kBarTime = 0.5f;
// The curve ends at this level: experience beyond it never completes another one.
constexpr int kTopLevel = 100;

bool Premium() {
    return Main::prime >= 1;
}

void SetText(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}

}  // namespace

// Greys out the column that does not apply to the player, and stores the prefixes sProgress and
// slvl. UpdateExpLine puts them before its numbers, so this has to run before the rewards are
// shown.
void GameEnd::SetupRewardLabels() {
    if (!uiEnd) return;
    UIGameEnd& u = *uiEnd;
    const Color grey(0.5f, 0.5f, 0.5f, 1);
    if (Premium()) {
        for (const Ref<Text>& t : {u.titleTableBase, u.CoinBText, u.ExpBText})
            if (t) t->color = grey;
        for (const Ref<engine::Image>& i : {u.CoinBImg, u.ExpBImg})
            if (i) i->color = grey;
    } else {
        for (const Ref<Text>& t : {u.titleTablePrime, u.CoinPText, u.ExpPText})
            if (t) t->color = grey;
        for (const Ref<engine::Image>& i : {u.CoinPImg, u.ExpPImg})
            if (i) i->color = grey;
    }
    SetText(u.titleTableName, Lang::GetString("GAMEEND_FIGHT_REWARD"));
    SetText(u.titleTableBase,
            Lang::GetString("GAMEEND_REWARD") + "\n" + Lang::GetString("GAMEEND_REWARD_BASE"));
    SetText(u.titleTablePrime,
            Lang::GetString("GAMEEND_REWARD") + "\n" + Lang::GetString("GAMEEND_REWARD_PRIME"));
    SetText(u.titleTableCoin, Lang::GetString("GAMEEND_COIN"));
    SetText(u.titleTableExp, Lang::GetString("GAMEEND_EXP"));
    sProgress = Lang::GetString("GAMEEND_ALLEXP");
    slvl = Lang::GetString("GAMEEND_LVL");
}

// With gid at zero or below, or nothing cached, there is nothing to count up, so the continue step
// is taken at once.
void GameEnd::SetActiveReward() {
    const auto* cached = HudHooks::cachedRewards();
    if (Main::gid <= 0 || !cached || cached->empty()) {
        ButtonContinueScore();
        if (uiEnd && uiEnd->goBack) uiEnd->goBack->SetActive(false);
        return;
    }
    if (uiEnd) {
        if (!Premium())
            SetText(uiEnd->tPrime, "<color=#FFE100>" + Lang::GetString("SHOP_PRIME_PURCHASE") + " " +
                                       Lang::GetString("GAMEEND_REWARD_PRIME") + "</color>\n<size=8>*" +
                                       Lang::GetString("SHOP_PRIME_PROMO_ALL_DESC") + "</size>");
        else if (uiEnd->goPrime)
            uiEnd->goPrime->SetActive(false);
    }
    // The count runs on this working total; Main::exp itself is not changed here.
    expActualFull = Main::exp;
    // Cleared so that CalcProgress(0) walks the cached list once; the delayed calls after it bring
    // only a remainder.
    cacheApplied = false;
    CalcProgress(0);
}

// Derives level, bar length and position from expActualFull, which UpdateExpLine has already
// advanced when a delayed call arrives. That is how the next level's limits come into force.
void GameEnd::CalcProgress(int up) {
    lvl = DataUtil::CalcLevel(expActualFull);
    expNextLvFull = DataUtil::CalcExp(lvl + 1);
    expActual = DataUtil::CalcCurrExp(expActualFull);
    expNextLv = DataUtil::CalcNeedExp(expActualFull);
    if (uiEnd)
        for (const Ref<engine::Slider>& s : {uiEnd->sliderCurrent, uiEnd->sliderAnimExp})
            if (s) {
                s->maxValue = static_cast<float>(expNextLv);
                s->SetValueWithoutNotify(static_cast<float>(expActual));
            }
    if (!cacheApplied) {
        cacheApplied = true;
        // A copy: the cache belongs to the home screen, which may take it back meanwhile.
        std::vector<GameClass::CachedNotification> list;
        if (const auto* cached = HudHooks::cachedRewards()) list = *cached;
        for (const auto& n : list) addReward(n.t, n.v);
    } else if (up > 0) {
        // The rest of the same reward: the columns keep showing what the match earned.
        continuing = true;
        addReward(1, up);
        continuing = false;
    }
}

void GameEnd::addReward(int t, int value) {
    // The value already includes the premium share for a premium player, so 100 shows as 100 and
    // 50; for others it is the base, so 100 shows as 200 and 100. Halving drops the odd unit: 75
    // gives 37.
    const int base = Premium() ? value / 2 : value;
    const int premium = Premium() ? value : value * 2;
    if (!uiEnd) return;
    if (t == 0) {
        SetText(uiEnd->CoinPText, std::to_string(premium));
        SetText(uiEnd->CoinBText, std::to_string(base));
    } else if (t == 1) {
        if (!continuing) {
            SetText(uiEnd->ExpPText, std::to_string(premium));
            SetText(uiEnd->ExpBText, std::to_string(base));
        }
        // At the top of the curve there is no next level to roll into: the bar stops full.
        if (expActual + value < expNextLv || lvl >= kTopLevel) {
            // At the top level only the room left in the bar is used: at 950 of 1000, a reward of
            // 200 moves it by 50.
            UpdateExpLine(lvl >= kTopLevel ? std::min(value, std::max(0, expNextLv - expActual)) : value);
            return;
        }
        // At 80 of 100 with a reward of 50, rest is 20 and left is 30: the bar fills now, and
        // CalcProgress(30) goes on in the next level after the delay.
        const int rest = expNextLv - expActual;
        UpdateExpLine(rest);
        const int left = value - rest;
        engine::Tween::DelayedCall(uiEnd->goReward ? static_cast<Object*>(uiEnd->goReward.get()) : this,
                                   kRollOver, [this, left] { CalcProgress(left); });
    }
}

// Expects val to stay within the current level, which addReward ensures by splitting or capping
// it. The texts jump to the final numbers at once while the slider is still moving.
void GameEnd::UpdateExpLine(int val) {
    const int target = expActual + val;
    if (uiEnd) {
        SetText(uiEnd->CurLevelText, slvl + std::to_string(lvl));
        SetText(uiEnd->CurLevelInfo, fmt::format("<color=#ffe100>{}</color>/{}", target, expNextLv));
        SetText(uiEnd->AllLevelInfo, fmt::format("{}{}/{}", sProgress, expActualFull + val, expNextLvFull));
        StartCoroutine(smoothVal(static_cast<float>(expActual), static_cast<float>(target), kBarTime,
                                 uiEnd->sliderAnimExp));
        Ref<engine::Slider> follow = uiEnd->sliderCurrent;
        Ref<GameEnd> self(this);
        engine::Tween::DelayedCall(
            uiEnd->goReward ? static_cast<Object*>(uiEnd->goReward.get()) : this, kFollowDelay,
            [self, follow, target] {
                if (self)
                    self->StartCoroutine(self->smoothVal(static_cast<float>(self->expActual),
                                                         static_cast<float>(target), kBarTime, follow));
            });
    }
    // Advanced only after the first smoothVal has taken its start value as a copy, so that run
    // still begins at the old position.
    expActual += val;
    expActualFull += val;
}

// Moves the slider linearly over timer seconds, which must not be zero because it is a divisor.
// The last step is capped at 1, so a long frame still ends exactly on the target value.
Routine GameEnd::smoothVal(float from, float to, float timer, Ref<engine::Slider> target) {
    float t = 0;
    while (t < 1) {
        t += Time::deltaTime() / timer;
        if (target) target->SetValueWithoutNotify(from + (to - from) * std::min(t, 1.0f));
        co_await WaitFrames(1);
    }
}
