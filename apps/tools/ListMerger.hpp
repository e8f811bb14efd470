#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// Re-parents authored objects of a scene or template file in bulk: childObjects[i] becomes a
// child of parentObjects[i], keeping where it stands in the world. Objects are named by path:
// the root object's name (a template's key) and the children's names, joined by "/".
class ListMerger {
public:
    using ErrorLog = std::function<void(const std::string&)>;

    ListMerger(nlohmann::json& document, ErrorLog logError);

    // Lists of different lengths change nothing; a pair with a missing object, or whose child
    // holds its parent (a cycle), is skipped with an error line.
    void AssignChildObjects();

    std::vector<std::string> parentObjects;
    std::vector<std::string> childObjects;

private:
    struct Found {
        std::vector<nlohmann::json*> chain;  // the root object down to the object
        nlohmann::json* list = nullptr;      // the list that holds the object
        std::size_t index = 0;
    };
    bool Find(const std::string& path, Found& found);
    void Assign(std::size_t index);

    nlohmann::json& document;
    ErrorLog logError;
};

}  // namespace game
