#include "match/PlayerAudio.h"

// The footstep clips are loaded here once audio clips can be.
void PlayerAudio::Init() {}
