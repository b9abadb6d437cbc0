// The daily reward calendar. So far the call that marks the days.
#pragma once

class GUIReward {
public:
    static void SetDay(int day, int time);
};
