#pragma once

#include <string>

namespace backend {

// A failed call: the service's integer code and message, or one of the client's own codes.
struct BackendError {
    static constexpr int kNetwork = 100;          // no connection, or it broke
    static constexpr int kInvalidResponse = 101;  // the answer was not what the service sends
    static constexpr int kNotSignedIn = 102;      // the call needs a session and there is none
    static constexpr int kTokenExpired = 5;       // the service's code for an expired session token
    static constexpr int kNoSuchUser = 21;        // a provider identity without an account

    int code = 0;
    std::string message;
    int httpStatus = 0;  // 0 when no answer came
};

}  // namespace backend
