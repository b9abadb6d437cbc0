// The game keeps its state in static members (the singletons, the world, the match records the
// server messages fill). One test process runs many cases, so that state is put back to its
// start-up values around every case; TestMain installs this for every test executable.
#pragma once

namespace testsupport {

// Every game static back to the value it had when the process started.
void ResetGameStatics();
// What the engine keeps across its restarts and the tests set: the clock overrides and the platform
// sign-in's scripted answers.
void ResetEngineOverrides();

}  // namespace testsupport
