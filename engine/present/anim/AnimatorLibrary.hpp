#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/present/anim/AnimatorController.hpp"

namespace engine {

// Animator controllers by name, authored as JSON files; shared read-only by every animator.
class AnimatorLibrary {
public:
    void Add(AnimatorController controller);
    std::shared_ptr<const AnimatorController> Find(std::string_view name) const;
    // Every *.json file in the folder; throws std::runtime_error naming the file.
    void LoadFolder(const std::filesystem::path& folder);

private:
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
};

}  // namespace engine
