// The texts of the current language.
#pragma once

class Lang {
public:
    static void Init();
    // Tells the Core, GUI and HUD trees that the texts changed ("LangUpdateText").
    static void BroadCastLang();
};
