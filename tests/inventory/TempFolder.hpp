#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace game::test {

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder()
        : path(std::filesystem::temp_directory_path() /
               ("farhollow-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    const std::filesystem::path path;
};

}  // namespace game::test
