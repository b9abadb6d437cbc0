// The HUD's answers to the touch controls about the weapon wheel and the chat selector; the wheel
// and the chat input are drawn elsewhere, these keep the state they read.
#include "hud/HUD.h"

HUD::TouchState HUD::touch;

void HUD::OnWeaponSelectInit() {
    touch.angle = 0.0f;
}

void HUD::OnWeaponSelectUpdate(float angle) {
    touch.angle = angle;
}

void HUD::OnWeaponSelectEnd(bool choose) {
    if (choose) ++touch.choices;
    touch.wheel = false;
    touch.drop = false;
}

void HUD::UpdateDropButton(bool over) {
    touch.drop = over;
}

void HUD::OnChatSelectStart() {
    touch.chatselect = true;
}

void HUD::OnChatSelectEnd() {
    touch.chatselect = false;
}

void HUD::OnChatChanged() {
    touch.chatteam = touch.chatteam == 0 ? 1 : 0;
}

int HUD::GetChatTeam() {
    return touch.chatteam;
}
