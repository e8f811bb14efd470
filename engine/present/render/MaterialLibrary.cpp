/*
 * Loads a JSON file of materials into a map by key and looks them up. Each entry goes through
 * `Material::Configure`, and entries stored before a failing one remain.
 */
#include "engine/present/render/MaterialLibrary.hpp"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/ReadFileText.hpp"

namespace engine {

void MaterialLibrary::LoadFile(const std::filesystem::path& file) {
    auto text = ReadFileText(file);
    // With exceptions off, bad syntax yields a discarded value, which is not an object and so
    // reaches the throw below.
    auto document = nlohmann::json::parse(text.value_or(""), nullptr, false);
    if (!document.is_object() || !document.contains("materials") ||
        !document["materials"].is_object())
        throw std::runtime_error(file.string() + ": expected {\"materials\": {...}}");
    for (const auto& [key, fields] : document["materials"].items()) {
        if (!fields.is_object()) throw std::runtime_error(file.string() + ": " + key);
        FieldReader reader(fields, file.string() + ": " + key);
        Material material;
        material.Configure(reader);
        // Must follow `Configure`, which marks the fields as read.
        reader.CheckAllRead();
        Add(key, std::move(material));
    }
}

const Material* MaterialLibrary::Find(std::string_view key) const {
    auto found = materials.find(key);
    return found == materials.end() ? nullptr : &found->second;
}

}  // namespace engine
