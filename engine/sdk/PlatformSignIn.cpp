/*
 * Simulates a platform sign-in over one shared state object, which the public methods read or
 * change. Both ways of authenticating go through the same attempt, which needs an earlier Activate
 * and a non-empty token, and differ only in how they report the outcome. Configure has to come
 * before the attempt, because the identity token is kept or dropped at that moment.
 */
#include "engine/sdk/PlatformSignIn.h"

#include "engine/io/Debug.h"
#include "engine/io/Settings.h"

namespace engine {
namespace {

struct SignInState {
    std::optional<std::string> scriptedToken;
    bool requestIdToken = false;
    bool activated = false;
    bool authenticated = false;
    std::string token;
    std::vector<std::string> calls;
};

SignInState& State() {
    static SignInState s;
    return s;
}

// The token an account of this machine would give; empty when there is none.
std::string AvailableToken() {
    auto& s = State();
    // A scripted token wins even when it is empty, so a test can force a failure whatever the
    // setting holds.
    if (s.scriptedToken) return *s.scriptedToken;
    return Settings::Get(PlatformSignIn::kTokenSetting);
}

bool TrySignIn() {
    auto& s = State();
    std::string token = AvailableToken();
    // Failing here leaves an earlier sign-in and its token as they were.
    if (!s.activated || token.empty()) return false;
    s.authenticated = true;
    s.token = s.requestIdToken ? std::move(token) : std::string();
    return true;
}

}  // namespace

void PlatformSignIn::Configure(bool requestIdToken, bool requestServerAuthCode, bool forceRefresh) {
    auto& s = State();
    s.calls.push_back("Configure");
    s.requestIdToken = requestIdToken;
    (void)requestServerAuthCode;
    (void)forceRefresh;
}

void PlatformSignIn::Activate(bool debugLog) {
    auto& s = State();
    s.calls.push_back("Activate");
    s.activated = true;
    if (debugLog) Debug::Log("platform sign-in (stand-in): activated");
}

bool PlatformSignIn::IsAuthenticated() {
    return State().authenticated;
}

void PlatformSignIn::Authenticate(const Done& done) {
    State().calls.push_back("Authenticate");
    bool ok = TrySignIn();
    // The state is already updated when the callback runs, so it can ask for the identity token at
    // once.
    if (done) done(ok, ok ? std::string() : std::string("no platform account on this machine"));
}

void PlatformSignIn::AuthenticateInteractive(const InteractiveDone& done) {
    State().calls.push_back("AuthenticateInteractive");
    bool ok = TrySignIn();
    if (done) done(ok ? kSuccess : kCanceled);
}

std::string PlatformSignIn::GetIdToken() {
    auto& s = State();
    s.calls.push_back("GetIdToken");
    return s.authenticated ? s.token : std::string();
}

void PlatformSignIn::SignOut() {
    auto& s = State();
    s.calls.push_back("SignOut");
    s.authenticated = false;
    s.token.clear();
}

void PlatformSignIn::SetToken(std::optional<std::string> token) {
    // Read at the next attempt; a sign-in already made keeps its token.
    State().scriptedToken = std::move(token);
}

void PlatformSignIn::Reset() {
    State() = SignInState{};
}

const std::vector<std::string>& PlatformSignIn::Calls() {
    return State().calls;
}

}  // namespace engine
