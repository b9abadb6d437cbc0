/*
 * Runs the sign-in and passes its result on to the master server. AuthNew configures and activates
 * the platform service, then starts a sign-in if none is active. The callbacks of all three
 * sign-in calls lead to SendAuth on success, which fetches the token, checks its length, splits it
 * and sends both parts.
 */
#include "social/PlatformAuth.h"

#include "core/Log.h"
#include "engine/sdk/PlatformSignIn.h"
#include "net/MasterClient.h"
#include "net/NET.h"

using engine::PlatformSignIn;

PlatformAuth* PlatformAuth::cs = nullptr;

static engine::ComponentType<PlatformAuth> kPlatformAuthType("PlatformAuth");

void PlatformAuth::Awake() {
    cs = this;
}

void PlatformAuth::OnDestroy() {
    if (cs == this) cs = nullptr;
}

std::pair<std::string, std::string> PlatformAuth::SplitToken(std::string_view token) {
    // A token of 1500 characters gives parts of 1000 and 500; one of exactly 1000 stays whole with
    // an empty second part.
    if (token.size() <= kTokenSplit) return {std::string(token), std::string()};
    return {std::string(token.substr(0, kTokenSplit)), std::string(token.substr(kTokenSplit))};
}

void PlatformAuth::AuthNew() {
    Log::Add("platform sign-in");
    PlatformSignIn::Configure(/*requestIdToken=*/true, /*requestServerAuthCode=*/false,
                              /*forceRefresh=*/false);
    PlatformSignIn::Activate(debugLogEnabled);
    // An existing sign-in ends here without sending a token; a caller that needs one sent calls
    // SendAuth.
    if (PlatformSignIn::IsAuthenticated()) {
        Debug::Log("platform sign-in: already signed in");
        return;
    }
    SignInNew();
}

void PlatformAuth::Authenticated(bool ok, const std::string& error) {
    if (ok) {
        Debug::Log("Authentication ok");
        SendAuth();
    } else {
        Debug::Log("Authentication failed");
        Debug::Log("Error: " + error);
    }
}

void PlatformAuth::SignIn() {
    Debug::Log("SignIn");
    // The callback captures nothing and looks up cs when it runs, so an answer arriving after the
    // component is destroyed is ignored.
    PlatformSignIn::Authenticate([](bool ok, const std::string& error) {
        if (cs) cs->Authenticated(ok, error);
    });
}

void PlatformAuth::SignInNew() {
    Debug::Log("SignInNew");
    PlatformSignIn::Authenticate([](bool ok, const std::string& error) {
        if (cs) cs->Authenticated(ok, error);
    });
}

void PlatformAuth::SignInInteractive() {
    PlatformSignIn::AuthenticateInteractive([](int status) {
        Debug::Logf("result: {}", status);
        if (status == PlatformSignIn::kSuccess && cs) cs->SendAuth();
    });
}

void PlatformAuth::SendAuth() {
    std::string token = PlatformSignIn::GetIdToken();
    if (token.empty()) {
        Debug::LogWarning("platform sign-in: no identity token; nothing sent");
        return;
    }
    // Two texts and the frame header must fit one frame; a longer token would only break the
    // connection.
    if (token.size() + 8 > static_cast<size_t>(NET::SENDBUFFER_SIZE)) {
        Debug::LogWarningf("platform sign-in: identity token of {} characters is too long to send",
                           token.size());
        return;
    }
    auto [part1, part2] = SplitToken(token);
    // Without a master client the token is dropped; it is not kept for a later try.
    if (MasterClient::cs) MasterClient::cs->send_authgoogle(part1, part2);
}

void PlatformAuth::SignOut() {
    Debug::Log("SignOut");
    PlatformSignIn::SignOut();
}
