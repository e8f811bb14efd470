#pragma once

#include <map>
#include <string>

#include "engine/net/SessionVerifier.hpp"

namespace engine::test {

// A verifier for tests: exactly the tokens it was given, each naming its account.
class TestSessionVerifier : public SessionVerifier {
public:
    void Allow(std::string token, BoundAccount account) {
        accounts[std::move(token)] = std::move(account);
    }
    std::optional<BoundAccount> Verify(std::string_view token) override {
        auto found = accounts.find(token);
        if (found == accounts.end()) return std::nullopt;
        return found->second;
    }

private:
    std::map<std::string, BoundAccount, std::less<>> accounts;
};

}  // namespace engine::test
