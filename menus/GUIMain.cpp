#include "menus/GUIMain.h"

GUIMain* GUIMain::cs = nullptr;
Ref<GameObject> GUIMain::goDLight;

static engine::ComponentType<GUIMain> kGUIMainType("GUIMain");

GUIMain::GUIMain() {
    AnswerMessage("LoadEnd", [] {});
}

void GUIMain::PostAwake() {
    cs = this;
    useGUILayout = true;
    goDLight = GameObject::Find("DLight");
}

void GUIMain::OnDestroy() {
    if (cs == this) cs = nullptr;
}
