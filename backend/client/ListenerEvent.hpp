#pragma once

#include "backend/client/BackendError.hpp"
#include "backend/client/DataSnapshot.hpp"

namespace backend {

// One delivery of a listener: the current value, a child that came or went, or an error (the
// rules refused the read; the listener then stops).
struct ListenerEvent {
    enum class Type { Value, ChildAdded, ChildRemoved, Error };
    Type type = Type::Value;
    DataSnapshot snapshot;
    BackendError error;
};

}  // namespace backend
