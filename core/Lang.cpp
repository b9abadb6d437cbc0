#include "core/Lang.h"

#include "core/Main.h"

// The language tables come with the texts.
void Lang::Init() {}

void Lang::BroadCastLang() {
    for (const Ref<GameObject>* root : {&Main::goCore, &Main::goGUI, &Main::goHUD})
        if (*root) (*root)->BroadcastMessage("LangUpdateText");
}
