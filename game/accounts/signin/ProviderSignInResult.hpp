#pragma once

#include <string>
#include <vector>

#include "game/accounts/signin/ProviderUser.hpp"

namespace game {

// How one provider sign-in ended: a user, a cancel in the provider's chooser, or a failure with
// the provider's errors (status code name and message; none when the cause is not the
// provider's) and the failure's full text.
struct ProviderSignInResult {
    enum class Status { Succeeded, Cancelled, Failed };
    struct Error {
        std::string statusName;
        std::string message;
    };

    Status status = Status::Failed;
    ProviderUser user;
    std::vector<Error> errors;
    std::string text;
};

}  // namespace game
