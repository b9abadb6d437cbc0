#include "menus/GUIOptions.h"

#include "core/Main.h"
#include "engine/ui/Image.h"
#include "menus/GUIMain.h"

int GUIOptions::d_stats = 0;
int GUIOptions::r_blood = 1;
int GUIOptions::r_bullethole = 1;
int GUIOptions::disable_chat = 0;
bool GUIOptions::show = false;

void GUIOptions::ResetStatic() {
    d_stats = 0;
    r_blood = 1;
    r_bullethole = 1;
    disable_chat = 0;
    show = false;
}

namespace {

engine::Image* Backdrop() {
    GameObject* go = GameObject::Find("CanvasMenu/Image", true);
    return go ? go->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

void GUIOptions::SetActive(bool val) {
    show = val;
    if (auto* image = Backdrop()) image->fillAmount = 1.0f;
    if (Main::goEventSystem) Main::goEventSystem->SetActive(val);
    if (val) {
        if (GUIMain::goIngame) GUIMain::goIngame->SetActive(false);
        if (Main::OptimizedInventory) GUIMain::HideBackgroundScene();
    }
    if (GUIMain::showingame && Main::goCanvasMenu) {
        if (val) {
            Main::goCanvasMenu->SetActive(true);
            if (auto* image = Backdrop()) image->fillAmount = 0.0f;
        } else {
            Main::goCanvasMenu->SetActive(false);
        }
    }
}
