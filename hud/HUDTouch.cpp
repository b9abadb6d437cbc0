// The HUD's answers to the touch controls. The wheel, the chat input and the stick images are
// drawn elsewhere; these keep the state those read.
#include "hud/HUD.h"

HUD::TouchState HUD::touch;
bool HUD::zeromove = false;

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

void HUD::UpdateJoyBack(float x, float y) {
    touch.joyback = engine::Vector2(x, -y);
}

void HUD::ShowJoyStick(bool val) {
    touch.joyshown = val;
}

void HUD::UpdateJoyStick(float x, float z) {
    bool zero = x == 0.0f && z == 0.0f;
    if (zero && zeromove) return;
    zeromove = zero;
    touch.joystick = engine::Vector2(z, x);
}

void HUD::ClearWeaponIcon() {
    ++touch.iconclears;
}
