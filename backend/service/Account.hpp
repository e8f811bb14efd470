#pragma once

#include <cstdint>
#include <string>

namespace backend {

struct Account {
    std::string id;
    std::string email;         // lower case; empty for none
    std::string passwordHash;  // empty when the account has no password
    std::string displayName;
    std::string providerSubject;  // "issuer|subject" of a linked identity, or empty
};

}  // namespace backend
