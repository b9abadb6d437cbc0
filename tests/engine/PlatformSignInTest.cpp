// The platform sign-in stand-in: a token only when a test or a setting gives one.
#include <gtest/gtest.h>

#include "engine/io/Settings.h"
#include "engine/sdk/PlatformSignIn.h"

using engine::PlatformSignIn;

// The callbacks write to locals that the next lines read, so the test relies on both sign-in calls
// answering before they return.
TEST(PlatformSignIn, YieldsATokenOnlyWhenOneIsGiven) {
    PlatformSignIn::Reset();
    engine::Settings::Clear();
    PlatformSignIn::Configure(true, false, false);
    PlatformSignIn::Activate(false);

    std::string error;
    // Starts as true so that a callback that never ran would fail the check below.
    bool ok = true;
    PlatformSignIn::Authenticate([&](bool r, const std::string& e) {
        ok = r;
        error = e;
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(PlatformSignIn::GetIdToken(), "");
    int status = -1;
    PlatformSignIn::AuthenticateInteractive([&](int s) { status = s; });
    EXPECT_EQ(status, PlatformSignIn::kCanceled);

    // Set after Configure and Activate, so the token has to be looked up when sign-in runs.
    engine::Settings::Set(PlatformSignIn::kTokenSetting, "tok-from-setting");
    // status still holds kCanceled here, so success can only come from this second call.
    PlatformSignIn::AuthenticateInteractive([&](int s) { status = s; });
    EXPECT_EQ(status, PlatformSignIn::kSuccess);
    EXPECT_TRUE(PlatformSignIn::IsAuthenticated());
    EXPECT_EQ(PlatformSignIn::GetIdToken(), "tok-from-setting");

    PlatformSignIn::SignOut();
    EXPECT_FALSE(PlatformSignIn::IsAuthenticated());
    EXPECT_EQ(PlatformSignIn::GetIdToken(), "");
    PlatformSignIn::Reset();
    engine::Settings::Clear();
}
