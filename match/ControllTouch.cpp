#include "match/ControllTouch.h"

bool ControllTouch::active = false;
bool ControllTouch::debug = false;

void ControllTouch::ResetStatic() {
    active = false;
    debug = false;
}

// The chat input and its word filter come with the touch controls.
void ControllTouch::SendChatMsg(std::string_view) {}
