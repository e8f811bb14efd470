/*
 * Keeps operations in a map by name: adding a name again replaces the earlier operation, and an
 * unknown name finds null.
 */
#include "backend/service/OperationRegistry.hpp"

namespace backend {

void OperationRegistry::Add(std::string name, Operation operation) {
    operations[std::move(name)] = std::move(operation);
}

const OperationRegistry::Operation* OperationRegistry::Find(const std::string& name) const {
    auto found = operations.find(name);
    return found == operations.end() ? nullptr : &found->second;
}

}  // namespace backend
