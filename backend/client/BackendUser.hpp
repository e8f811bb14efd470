/*
 * Plain text fields for one user, each empty until set.
 */
#pragma once

#include <string>

namespace backend {

struct BackendUser {
    std::string uid;
    std::string displayName;
    std::string email;
};

}  // namespace backend
