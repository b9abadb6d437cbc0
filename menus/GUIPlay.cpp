#include "menus/GUIPlay.h"

GUIPlay* GUIPlay::cs = nullptr;

static engine::ComponentType<GUIPlay> kGUIPlayType("GUIPlay");

void GUIPlay::Awake() {
    cs = this;
}

void GUIPlay::OnDestroy() {
    if (cs == this) cs = nullptr;
}
