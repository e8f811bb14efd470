#pragma once

#include "backend/service/OperationRegistry.hpp"

namespace backend {

// Operations that exercise the call mechanism in tests (enabled by --test-operations):
// "test.add" adds args.amount to "test/<uid>/counter" and answers the new value; with
// args.failAfterWrite it writes and then refuses, which must leave nothing written.
class TestOperations {
public:
    static void Register(OperationRegistry& registry);
};

}  // namespace backend
