// Signs the player in with the platform's game services and hands the identity token to the master
// server (login 202), which answers with account credentials that the client caches. A component of
// the Core root. The token goes only to the master server, never to a log.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "core/EngineNames.h"

class PlatformAuth : public Component {
public:
    static PlatformAuth* cs;
    static constexpr size_t kTokenSplit = 1000;
    bool debugLogEnabled = true;

    void Awake() override;
    void OnDestroy() override;

    // The sign-in of the home screen: asks for an identity token; nothing more when already signed in.
    void AuthNew();
    void SignIn();
    void SignInNew();
    // Sign-in that may show the platform's prompt once.
    void SignInInteractive();
    // Sends the identity token to the master server, split at 1000 characters.
    void SendAuth();
    void SignOut();

    // The first 1000 characters and the rest (empty when the token is not longer).
    static std::pair<std::string, std::string> SplitToken(std::string_view token);

private:
    void Authenticated(bool ok, const std::string& error);
};
