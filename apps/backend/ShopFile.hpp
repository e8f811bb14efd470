#pragma once

#include <filesystem>

#include "backend/service/JsonTree.hpp"

// The shop's entries as authored (data/backend/shop.json): an object of entries by key, each
// {"skinName", "modelId", "price"}. Read whole or not at all: a bad key, an entry that the
// purchase could not read or two entries with one skin name stop the load.
class ShopFile {
public:
    // The entries to store under "shop"; throws std::invalid_argument naming the fault.
    static backend::Json Read(const std::filesystem::path& file);
};
