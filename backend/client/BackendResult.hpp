#pragma once

#include <optional>

#include "backend/client/BackendError.hpp"

namespace backend {

template <class T>
struct BackendResult {
    std::optional<BackendError> error;
    T value{};

    bool Ok() const { return !error.has_value(); }
};

// For calls that answer nothing but success.
struct Done {};

}  // namespace backend
