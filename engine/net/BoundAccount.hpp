#pragma once

#include <string>

namespace engine {

// The account a connection is bound to by its verified sign-in.
struct BoundAccount {
    std::string accountId;
    std::string nickname;
};

}  // namespace engine
