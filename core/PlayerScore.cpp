#include "core/PlayerScore.h"

#include <cmath>

#include "core/DataUtil.h"

namespace GameClass {

namespace {
// Two decimals, halves rounded away from zero as the rating screens always showed them.
std::string TwoDecimals(double v) {
    return fmt::format("{:.2f}", std::round(v * 100.0) / 100.0);
}
}  // namespace

TopPlayer::TopPlayer(int pos_, std::string n_, int exp_, int f_, int d_, int a_, int h_, Ref<GameObject> go_)
    : n(std::move(n_)), pos(pos_), exp(exp_), f(f_), d(d_), a(a_), h(h_), go(std::move(go_)) {
    sPos = std::to_string(static_cast<long long>(pos) + 1);
    sKD = d != 0 ? TwoDecimals(static_cast<double>(f) / d) : "0.0";
    sF = std::to_string(f);
    sD = std::to_string(d);
    sA = std::to_string(a);
    sH = std::to_string(h);
    sEXP = std::to_string(exp);
    sLV = "Lv." + std::to_string(DataUtil::CalcLevel(exp));
}

}  // namespace GameClass
