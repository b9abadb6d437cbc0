#include "hud/HUDGG.h"

#include <algorithm>

HUDGG* HUDGG::cs = nullptr;

void HUDGG::SetList(const std::array<int, kLadder>& ids, int len) {
    list = ids;
    length = std::clamp(len, 0, kLadder);
    level = 0;
}

void HUDGG::SetLevel(int level_, int flag_) {
    level = level_;
    flag = flag_;
}
