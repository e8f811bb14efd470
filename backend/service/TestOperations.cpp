/*
 * Registers one handler that checks its arguments, adds an integer to a counter kept per caller
 * uid, and can throw after the write to exercise rollback.
 */
#include "backend/service/TestOperations.hpp"

#include "backend/service/ApiError.hpp"

namespace backend {

void TestOperations::Register(OperationRegistry& registry) {
    registry.Add("test.add", [](const RequestAuth& caller, const Json& args,
                                TreeTransaction& tree) {
        // The order matters: indexing a const Json with a key it lacks is undefined, so contains
        // is asked first.
        if (!args.is_object() || !args.contains("amount") || !args["amount"].is_number_integer())
            throw ApiError(400, ErrorCode::InvalidRequest, "amount must be an integer");
        TreePath counter = TreePath({"test", caller.uid, "counter"});
        auto current = tree.Get(counter).value;
        // A counter that is missing or not an integer counts as 0.
        std::int64_t value = (current.is_number_integer() ? current.get<std::int64_t>() : 0) +
                             args["amount"].get<std::int64_t>();
        tree.Set(counter, value);
        if (args.value("failAfterWrite", false))
            throw ApiError(409, ErrorCode::OperationFailed, "refused after writing");
        return Json{{"counter", value}};
    });
}

}  // namespace backend
