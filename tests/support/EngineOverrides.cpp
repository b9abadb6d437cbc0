/*
 * Clears the overrides of the current time and local date, then resets the platform sign-in.
 */
#include "tests/support/EngineOverrides.h"

#include <optional>

#include "engine/sdk/PlatformSignIn.h"
#include "engine/time/Time.h"

namespace testsupport {

void ResetEngineOverrides() {
    engine::Time::SetNowOverride(std::nullopt);
    engine::Time::SetLocalDateOverride(std::nullopt);
    engine::PlatformSignIn::Reset();
}

}  // namespace testsupport
