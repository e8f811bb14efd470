/*
 * Keeps parsed controllers in a map from name to a shared const object. LoadFolder reads the
 * regular .json files directly inside a folder and hands each parsed controller to Add; Find then
 * serves them, giving null for an unknown name. A bad file stops the load, but controllers added
 * before it stay.
 */
#include "engine/present/anim/AnimatorLibrary.hpp"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/ReadFileText.hpp"

namespace engine {

void AnimatorLibrary::Add(AnimatorController controller) {
    // The name is copied first because the right side below is evaluated first and moves the
    // controller away.
    std::string name = controller.name;
    controllers[std::move(name)] =
        std::make_shared<const AnimatorController>(std::move(controller));
}

std::shared_ptr<const AnimatorController> AnimatorLibrary::Find(std::string_view name) const {
    auto found = controllers.find(name);
    return found == controllers.end() ? nullptr : found->second;
}

void AnimatorLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the later path win when two files share a
    // controller name.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::optional<std::string> text = ReadFileText(file);
        if (!text) throw std::runtime_error("cannot read " + file.string());
        auto json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_discarded()) throw std::runtime_error(file.string() + ": not valid JSON");
        try {
            Add(AnimatorController::FromJson(json));
        } catch (const std::invalid_argument& e) {
            throw std::runtime_error(file.string() + ": " + e.what());
        }
    }
}

}  // namespace engine
