#include "inventory/GUIPreview.h"

bool GUIPreview::show = false;
std::shared_ptr<GameClass::InvItem> GUIPreview::item;
GUIPrevCase* GUIPreview::csPrevCase = nullptr;
int GUIPreview::returnstate = 0;

void GUIPreview::ResetStatic() {
    show = false;
    item.reset();
    csPrevCase = nullptr;
    returnstate = 0;
}

void GUIPreview::SetPreview(int val, std::shared_ptr<GameClass::InvItem> it, int) {
    if (val == 0) {
        show = false;
        item.reset();
    } else if (val == 1) {
        show = true;
        item = std::move(it);
    }
}
