// Stand-in for the platform's game-services sign-in, which this machine does not have. It offers
// the operations the game calls (configure, activate, authenticate with or without a prompt, the
// identity token, sign out), records each call, and never touches the network. Signing in succeeds
// only when a test gives a token (SetToken) or the setting "platform.id_token" holds one; otherwise
// it fails with an error text. Completion callbacks run at once, on the caller's (main) thread.
// Tokens are never logged.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class PlatformSignIn {
public:
    static constexpr const char* kTokenSetting = "platform.id_token";
    // Status of an interactive sign-in: 0 success, 1 cancelled (no account to offer).
    static constexpr int kSuccess = 0;
    static constexpr int kCanceled = 1;

    using Done = std::function<void(bool ok, const std::string& error)>;
    using InteractiveDone = std::function<void(int status)>;

    static void Configure(bool requestIdToken, bool requestServerAuthCode, bool forceRefresh);
    static void Activate(bool debugLog);
    static bool IsAuthenticated();
    static void Authenticate(const Done& done);
    static void AuthenticateInteractive(const InteractiveDone& done);
    // Empty unless signed in with an identity token requested.
    static std::string GetIdToken();
    static void SignOut();

    // Tests: the token the next sign-in yields (none: the setting decides), and a clean state.
    static void SetToken(std::optional<std::string> token);
    static void Reset();
    // Names of the operations called, in order.
    static const std::vector<std::string>& Calls();
};

}  // namespace engine
