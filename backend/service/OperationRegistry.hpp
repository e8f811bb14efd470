#pragma once

#include <functional>
#include <map>
#include <string>

#include "backend/service/RequestAuth.hpp"
#include "backend/service/TreeTransaction.hpp"

namespace backend {

// Named operations that run inside the service, each as one transaction with full access to the
// tree: whatever an operation wrote is committed when it returns and dropped when it throws
// (ApiError for a refusal the caller should see).
class OperationRegistry {
public:
    // Given the signed-in caller, the call's arguments and the transaction; answers the result.
    using Operation =
        std::function<Json(const RequestAuth& caller, const Json& args, TreeTransaction& tree)>;

    void Add(std::string name, Operation operation);
    const Operation* Find(const std::string& name) const;

private:
    std::map<std::string, Operation> operations;
};

}  // namespace backend
