// The main menu's device model as the master is told it.
#include <gtest/gtest.h>

#include "menus/GUIMain.h"

TEST(GUIMain, DeviceModelKeepsLettersDigitsUnderscoreAndBlank) {
    struct Case {
        const char* model;
        const char* sent;
    };
    for (auto c : std::vector<Case>{{"Pixel 7 Pro", "Pixel 7 Pro"},
                                    {"SM-G991B/DS", "SM_G991B_DS"},
                                    {"Xiaomi (Redmi_9)", "Xiaomi _Redmi_9_"},
                                    {"Телефон 2", "_______ 2"},
                                    {"Pixel-7 (x)/ü", "Pixel_7 _x___"},
                                    {"", ""}})
        EXPECT_EQ(GUIMain::CleanModel(c.model), c.sent) << c.model;
}
