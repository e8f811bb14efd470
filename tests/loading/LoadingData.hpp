#pragma once

#include <filesystem>
#include <memory>

#include "engine/assets/AssetCatalogue.hpp"
#include "engine/assets/ComponentTypes.hpp"

namespace game::test {

inline std::filesystem::path DataDir() {
    return std::filesystem::path(FH_SOURCE_DIR) / "data";
}

// Every component type the authored scenes and templates name.
engine::ComponentTypes LoadingTypes();

// The committed templates and scenes, loaded (and so checked) once per test binary.
std::shared_ptr<const engine::AssetCatalogue> DataCatalogue();

}  // namespace game::test
