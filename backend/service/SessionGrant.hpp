/*
 * Holds the fields of a finished sign-in and turns them into one JSON object whose keys match the
 * member names; an empty text field is still written.
 */
#pragma once

#include <cstdint>
#include <string>

#include "backend/service/JsonTree.hpp"

namespace backend {

// What a successful sign-in answers.
struct SessionGrant {
    std::string uid;
    std::string displayName;
    std::string email;
    std::string idToken;
    std::int64_t expiresAt = 0;
    std::string refreshToken;

    Json ToJson() const {
        return {{"uid", uid},         {"displayName", displayName}, {"email", email},
                {"idToken", idToken}, {"expiresAt", expiresAt},     {"refreshToken", refreshToken}};
    }
};

}  // namespace backend
