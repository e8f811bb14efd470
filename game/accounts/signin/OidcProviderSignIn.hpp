#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Lifetime.hpp"
#include "game/accounts/signin/ProviderBrowser.hpp"
#include "game/accounts/signin/ProviderSignIn.hpp"

namespace engine {
class World;
struct HttpResponse;
}  // namespace engine

namespace game {

class LoopbackRedirect;

// Provider sign-in by the code flow: reads the provider's discovery document, opens its
// authorisation page in the browser with a fresh state, nonce and PKCE challenge, receives the
// code on a loopback redirect and trades it, with the verifier, for the ID token. The token is
// only read here; the backend checks it. Neither the token nor the code is ever logged.
class OidcProviderSignIn : public ProviderSignIn, private engine::Lifetime {
public:
    static constexpr std::chrono::seconds kTimeout{15};

    OidcProviderSignIn(engine::World& world, std::string issuer,
                       std::shared_ptr<ProviderBrowser> browser);
    ~OidcProviderSignIn() override;

    void SetConfiguration(const ProviderSignInConfiguration& next) override {
        configuration = next;
    }
    void SignIn(Finished done) override;
    void SignOut() override;

private:
    void Discovered(const engine::HttpResponse& response);
    void Redirected(const std::map<std::string, std::string>& query);
    void Exchanged(const engine::HttpResponse& response);
    void Fail(const std::string& statusName, const std::string& message);
    void Finish(ProviderSignInResult result);

    engine::World& world;
    std::string issuer;
    std::shared_ptr<ProviderBrowser> browser;
    ProviderSignInConfiguration configuration;
    // The sign-in that runs, if any.
    Finished done;
    std::string state, nonce, verifier, redirectUri, tokenEndpoint;
    std::unique_ptr<LoopbackRedirect> loopback;
    // Each sign-in's requests, so that answers of an abandoned one are dropped.
    std::unique_ptr<engine::Lifetime> requests;
};

}  // namespace game
