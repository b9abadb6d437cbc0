#include "match/ControllTouch.h"

bool ControllTouch::active = false;
