#pragma once

#include <stdexcept>
#include <string>

#include "backend/service/ErrorCode.hpp"

namespace backend {

// A refusal that becomes one HTTP error answer; thrown before anything is committed.
class ApiError : public std::runtime_error {
public:
    ApiError(int httpStatus, ErrorCode code, const std::string& message)
        : std::runtime_error(message), httpStatus(httpStatus), code(code) {}

    int HttpStatus() const { return httpStatus; }
    ErrorCode Code() const { return code; }

private:
    int httpStatus;
    ErrorCode code;
};

}  // namespace backend
