#include "match/ControllTouch.h"

bool ControllTouch::active = false;
bool ControllTouch::debug = false;
float ControllTouch::sens = 1.0f;
float ControllTouch::zoomsens = 1.0f;
float ControllTouch::mouseaccel = 1.0f;
float ControllTouch::vsens = 0.5f;
bool ControllTouch::dynamic_joy = false;

void ControllTouch::ResetStatic() {
    active = false;
    debug = false;
    sens = zoomsens = mouseaccel = 1.0f;
    vsens = 0.5f;
    dynamic_joy = false;
}

// The chat input and its word filter come with the touch controls.
void ControllTouch::SendChatMsg(std::string_view) {}
