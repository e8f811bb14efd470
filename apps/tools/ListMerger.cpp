#include "apps/tools/ListMerger.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Math.hpp"

namespace game {

namespace {

using engine::Quat;
using engine::Vec3;

struct Pose {
    Vec3 position{0};
    Quat rotation = engine::Identity();
    Vec3 scale{1};
};

Vec3 ReadVector(const nlohmann::json& node, const char* field, Vec3 fallback) {
    const auto found = node.find(field);
    if (found == node.end() || !found->is_array() || found->size() != 3) return fallback;
    return Vec3((*found)[0].get<float>(), (*found)[1].get<float>(), (*found)[2].get<float>());
}

Quat ReadRotation(const nlohmann::json& node) {
    const auto found = node.find("rotation");
    if (found == node.end()) return engine::Identity();
    if (found->is_object())
        return glm::normalize(Quat(found->value("w", 1.0f), found->value("x", 0.0f),
                                   found->value("y", 0.0f), found->value("z", 0.0f)));
    const Vec3 degrees = ReadVector(node, "rotation", Vec3(0));
    return engine::EulerDegrees(degrees.x, degrees.y, degrees.z);
}

Pose LocalPose(const nlohmann::json& node) {
    return {ReadVector(node, "position", Vec3(0)), ReadRotation(node),
            ReadVector(node, "scale", Vec3(1))};
}

Pose WorldPose(const std::vector<nlohmann::json*>& chain) {
    Pose world;
    for (const nlohmann::json* node : chain) {
        const Pose local = LocalPose(*node);
        world.position += world.rotation * (world.scale * local.position);
        world.rotation = world.rotation * local.rotation;
        world.scale *= local.scale;
    }
    return world;
}

bool Near(const Vec3& a, const Vec3& b) {
    return glm::length(a - b) < 1e-5f;
}

// The child's pose under its new parent, written only where it changed.
void Place(nlohmann::json& node, const Pose& parentWorld, const Pose& childWorld) {
    const Pose old = LocalPose(node);
    const Quat inverse = glm::inverse(parentWorld.rotation);
    const Vec3 position =
        (inverse * (childWorld.position - parentWorld.position)) / parentWorld.scale;
    const Quat rotation = glm::normalize(inverse * childWorld.rotation);
    const Vec3 scale = childWorld.scale / parentWorld.scale;
    if (!Near(position, old.position)) node["position"] = {position.x, position.y, position.z};
    if (std::abs(glm::dot(rotation, old.rotation)) < 1 - 1e-7f)
        node["rotation"] = {
            {"x", rotation.x}, {"y", rotation.y}, {"z", rotation.z}, {"w", rotation.w}};
    if (!Near(scale, old.scale)) node["scale"] = {scale.x, scale.y, scale.z};
}

bool Named(const nlohmann::json& node, const std::string& name, bool root) {
    if (!node.is_object()) return false;
    if (node.value("name", std::string()) == name) return true;
    return root && node.value("key", std::string()) == name;
}

}  // namespace

ListMerger::ListMerger(nlohmann::json& document, ErrorLog logError)
    : document(document), logError(std::move(logError)) {}

bool ListMerger::Find(const std::string& path, Found& found) {
    found = {};
    if (path.empty() || !document.is_object()) return false;
    nlohmann::json* list = nullptr;
    for (const char* roots : {"objects", "templates"})
        if (auto it = document.find(roots); it != document.end() && it->is_array()) list = &*it;
    std::stringstream parts(path);
    std::string name;
    while (std::getline(parts, name, '/')) {
        if (!list || !list->is_array()) return false;
        auto& entries = *list;
        const auto it = std::ranges::find_if(entries, [&](const nlohmann::json& node) {
            return Named(node, name, found.chain.empty());
        });
        if (it == entries.end()) return false;
        found.list = list;
        found.index = static_cast<std::size_t>(it - entries.begin());
        found.chain.push_back(&*it);
        auto children = it->find("children");
        list = children != it->end() ? &*children : nullptr;
    }
    return !found.chain.empty();
}

void ListMerger::AssignChildObjects() {
    if (parentObjects.size() != childObjects.size()) {
        logError("The number of parent objects and child objects must be the same.");
        return;
    }
    for (std::size_t i = 0; i < parentObjects.size(); ++i) Assign(i);
}

void ListMerger::Assign(std::size_t index) {
    Found parent;
    Found child;
    if (!Find(parentObjects[index], parent) || !Find(childObjects[index], child)) {
        logError("Parent or child object is null at index " + std::to_string(index));
        return;
    }
    if (std::ranges::find(parent.chain, child.chain.back()) != parent.chain.end()) {
        logError("Child object holds its parent at index " + std::to_string(index));
        return;
    }
    nlohmann::json moved = *child.chain.back();
    Place(moved, WorldPose(parent.chain), WorldPose(child.chain));
    // Taking the child out may move its later siblings, the parent among them: find it again.
    child.list->erase(child.index);
    Find(parentObjects[index], parent);
    (*parent.chain.back())["children"].push_back(std::move(moved));
}

}  // namespace game
