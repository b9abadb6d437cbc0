// What the engine keeps across its restarts and the tests set: the clock overrides and the platform
// sign-in's scripted answers. TestMain puts them back, with the game's statics, around every case.
#pragma once

namespace testsupport {

void ResetEngineOverrides();

}  // namespace testsupport
