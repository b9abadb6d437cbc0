#include "menus/GUIChangeName.h"

GUIChangeName* GUIChangeName::cs = nullptr;
bool GUIChangeName::show = false;

static engine::ComponentType<GUIChangeName> kGUIChangeNameType("GUIChangeName");

void GUIChangeName::Awake() {
    cs = this;
}

void GUIChangeName::OnDestroy() {
    if (cs == this) cs = nullptr;
}

void GUIChangeName::UpdateResult(int code, std::string_view text) {
    resulttext = std::string(text);
    if (code == 0) continueshown = true;
}
