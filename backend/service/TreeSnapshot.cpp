/*
 * Derives the parts of a read's answer from the stored value and renders them as JSON.
 */
#include "backend/service/TreeSnapshot.hpp"

namespace backend {

TreeSnapshot TreeSnapshot::FromStored(const Json& stored) {
    TreeSnapshot snapshot;
    snapshot.exists = !stored.is_null();
    snapshot.value = JsonTree::ForOutput(stored);
    snapshot.children = JsonTree::OrderedKeys(stored);
    return snapshot;
}

Json TreeSnapshot::ToJson() const {
    return Json{{"exists", exists}, {"value", value}, {"children", children}};
}

std::string TreeSnapshot::LeafAnswer(const std::string& leaf) {
    // The keys stand in alphabetical order, as ToJson's sorted object prints them. The leaf is
    // inserted unescaped, so it must already be valid JSON text.
    return R"({"children":[],"exists":true,"value":)" + leaf + "}";
}

}  // namespace backend
