// The gun-game ladder on the HUD root: the 32 weapons of the ladder, its length and the current level.
// One per HUD root however often the server sends the ladder; the full HUD screen keeps it so.
#pragma once

#include <array>

#include "core/EngineNames.h"

class HUDGG : public Component {
public:
    static constexpr int kLadder = 32;
    static HUDGG* cs;

    std::array<int, kLadder> list{};
    int length = 0;  // never more than kLadder
    int level = 0;
    int flag = 0;

    void Awake() override { cs = this; }
    void OnDestroy() override {
        if (cs == this) cs = nullptr;
    }

    void SetList(const std::array<int, kLadder>& ids, int len);
    // Flag 0 set, 1 a frag towards the next level, 2 level up.
    void SetLevel(int level, int flag);
    // Empties the ladder.
    void Clear() {
        list.fill(0);
        length = level = flag = 0;
    }
};
