// The console words that open the developer tools.
#include "core/Console.h"
#include "devtools/DevtoolsModule.h"
#include "devtools/GUIDevPlayerData.h"
#include "devtools/GUIDevSkinView.h"
#include "devtools/GUIDevWeaponAnimator.h"
#include "devtools/SkinTest.h"
#include "menus/GUIMain.h"

// The words reach the tools through their static members, so they can be registered before any of
// the tools exists.
void DevtoolsModule::RegisterWords() {
    using Words = Console::Words;
    Console::AddCommand("wa", [](const Words&) {
        GUIMain::SetActive(false);
        GUIDevWeaponAnimator::SetActive(true);
    });
    Console::AddCommand("fixframe", [](const Words&) {
        Console::LogMessage("START FIXFRAME");
        // Without an editor, or with its screen closed, the word goes no further than its log
        // line.
        if (GUIDevWeaponAnimator::cs && GUIDevWeaponAnimator::show)
            GUIDevWeaponAnimator::cs->FixAnimFrame(false);
    });
    Console::AddCommand("fixframelast", [](const Words&) {
        if (GUIDevWeaponAnimator::cs && GUIDevWeaponAnimator::show)
            GUIDevWeaponAnimator::cs->FixAnimFrame(true);
    });
    Console::AddCommand("plinfo", [](const Words&) {
        if (Console::cs) Console::cs->gameObject()->AddComponent<GUIDevPlayerData>();
    });
    Console::AddCommand("skin", [](const Words& w) {
        // The count of 2 covers the word and one name; any other count, or a name that is not
        // plain, ends here without a message.
        if (w.size() == 2 && Console::IsPlainName(w[1])) SkinTest::Load(w[1]);
    });
    Console::AddCommand("skinview", [](const Words&) {
        if (!Console::cs) return;
        GameObject* go = Console::cs->gameObject();
        // The word can be typed again: a view already on the object is started once more, and a
        // new one is added only when none is found.
        if (auto* view = go->GetComponent<GUIDevSkinView>())
            view->Start();
        else
            go->AddComponent<GUIDevSkinView>();
    });
}
