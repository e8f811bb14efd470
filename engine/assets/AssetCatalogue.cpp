/*
 * Turns a data folder of JSON files into templates, found by key, and scenes, found by name. Load
 * reads all templates before the first scene, because a scene object may only refer to a template
 * key already known. Both kinds pass through ParseNode, which builds the tree of nodes by
 * recursion and tries each component's fields on a throwaway instance. Errors are thrown with the
 * file and the place in it, so a caller gets a complete catalogue or none.
 */
#include "engine/assets/AssetCatalogue.hpp"

#include <algorithm>
#include <optional>

#include "engine/assets/AssetError.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/ReadFileText.hpp"

namespace engine {

namespace {

nlohmann::json ReadJsonFile(const std::filesystem::path& path) {
    const std::optional<std::string> text = ReadFileText(path);
    if (!text) throw AssetError(path.string() + ": cannot be read");
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        throw AssetError(path.string() + ": malformed JSON: " + e.what());
    }
}

// A missing folder gives an empty list, so a data folder may lack templates or scenes. The
// extension must match exactly: a file ending in ".JSON" is passed over.
std::vector<std::filesystem::path> JsonFilesUnder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::is_directory(folder)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // Directory order is unspecified. Sorting fixes the load order, and with it which of two files
    // with the same key is reported as the duplicate.
    std::sort(files.begin(), files.end());
    return files;
}

// Accepts a layer by name or by number from 0 to Layers::Count - 1. The value is read through the
// reader even though it is at hand, so that CheckAllRead counts the field as used. Fail must not
// return, or an unknown name would go on to be read as a number.
int ParseLayer(const nlohmann::json& value, const FieldReader& reader) {
    if (value.is_string()) {
        std::string name;
        reader.Read("layer", name);
        if (auto layer = Layers::FromName(name)) return *layer;
        reader.Fail("layer", "unknown layer '" + name + "'");
    }
    int layer = 0;
    reader.Read("layer", layer);
    if (layer < 0 || layer >= Layers::Count) reader.Fail("layer", "layer out of range");
    return layer;
}

}  // namespace

std::shared_ptr<const AssetCatalogue> AssetCatalogue::Load(const std::filesystem::path& dataFolder,
                                                           ComponentTypes types) {
    auto catalogue = std::make_shared<AssetCatalogue>(std::move(types));
    for (const auto& file : JsonFilesUnder(dataFolder / "templates"))
        catalogue->AddTemplates(ReadJsonFile(file), file.string());
    for (const auto& file : JsonFilesUnder(dataFolder / "scenes"))
        catalogue->AddScene(ReadJsonFile(file), file.string());
    return catalogue;
}

void AssetCatalogue::AddTemplates(const nlohmann::json& document, const std::string& file) {
    if (!document.is_object() || !document.contains("templates") ||
        !document["templates"].is_array())
        throw AssetError(file + ": expected {\"templates\": [...]}");
    std::size_t index = 0;
    for (const auto& entry : document["templates"]) {
        const std::string where = file + ": templates[" + std::to_string(index++) + "]";
        // The key is checked before the rest of the entry, so that later errors can name the
        // template by its key instead of its index.
        if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string() ||
            entry["key"].get<std::string>().empty())
            throw AssetError(where + ": field 'key': missing");
        const std::string key = entry["key"].get<std::string>();
        // The map spans all files loaded so far, so a key must be unique across the whole folder.
        if (templates.contains(key))
            throw AssetError(where + ": field 'key': duplicate asset key '" + key + "'");
        Template parsed{key, file, ParseNode(entry, file + ": " + key, true)};
        if (parsed.root.name.empty()) parsed.root.name = key;
        templates.emplace(key, std::move(parsed));
    }
}

void AssetCatalogue::AddScene(const nlohmann::json& document, const std::string& file) {
    FieldReader reader(document, file);
    SceneData scene;
    scene.file = file;
    reader.Require("name", scene.name);
    if (scenes.contains(scene.name)) reader.Fail("name", "duplicate scene '" + scene.name + "'");
    // Stays an empty list when the field is absent, so a scene without objects is valid.
    nlohmann::json objects = nlohmann::json::array();
    reader.Read("objects", objects);
    if (!objects.is_array()) reader.Fail("objects", "expected a list");
    reader.CheckAllRead();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const std::string where = file + ": objects[" + std::to_string(i) + "]";
        SceneData::Entry entry;
        // Parsing comes first because it checks that the object is well formed and that "template"
        // is not an empty key; the raw lookups below rely on that.
        entry.node = ParseNode(objects[i], where, true);
        if (objects[i].contains("template")) {
            entry.templateKey = objects[i]["template"].get<std::string>();
            if (!templates.contains(entry.templateKey))
                throw AssetError(where + ": field 'template': unknown asset key '" +
                                 entry.templateKey + "'");
        }
        scene.objects.push_back(std::move(entry));
    }
    // The map entry's key is built before its value, so the name is copied before the scene is
    // moved from.
    scenes.emplace(scene.name, std::move(scene));
}

// allowTemplateKey is true for templates and scene objects and false for children. "key" and
// "template" are read here only to check them and mark them as used; callers take the values from
// the JSON themselves. In a child they stay unread, so CheckAllRead rejects them.
TemplateNode AssetCatalogue::ParseNode(const nlohmann::json& json, const std::string& context,
                                       bool allowTemplateKey) const {
    if (!json.is_object()) throw AssetError(context + ": expected an object");
    FieldReader reader(json, context);
    TemplateNode node;
    std::string ignoredKey;
    if (allowTemplateKey) {
        reader.Read("key", ignoredKey);
        if (reader.Read("template", ignoredKey) && ignoredKey.empty())
            reader.Fail("template", "empty asset key");
    }
    reader.Read("name", node.name);
    reader.Read("tag", node.tag);
    if (reader.Has("layer")) node.layer = ParseLayer(json["layer"], reader);
    reader.Read("active", node.active);
    reader.Read("position", node.position);
    reader.Read("rotation", node.rotation);
    reader.Read("scale", node.scale);

    nlohmann::json components = nlohmann::json::array();
    reader.Read("components", components);
    if (!components.is_array()) reader.Fail("components", "expected a list");
    for (std::size_t i = 0; i < components.size(); ++i) {
        const auto& c = components[i];
        const std::string where = context + ": components[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            throw AssetError(where + ": field 'type': missing");
        TemplateNode::ComponentEntry entry;
        entry.type = c["type"].get<std::string>();
        // The component gets a copy of its fields without "type" and "enabled". Both are handled
        // here, and left in they would be reported as unread when the component is checked.
        entry.fields = c;
        entry.fields.erase("type");
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean())
                throw AssetError(where + ": field 'enabled': expected true or false");
            entry.enabled = c["enabled"].get<bool>();
            entry.fields.erase("enabled");
        }
        // For a template "Rock" in a.json this reads "a.json: Rock: components[0] (BoxCollider)".
        // It is stored with the entry so that later errors can name the same place.
        entry.context = where + " (" + entry.type + ")";
        CheckComponent(entry);
        node.components.push_back(std::move(entry));
    }

    nlohmann::json children = nlohmann::json::array();
    reader.Read("children", children);
    if (!children.is_array()) reader.Fail("children", "expected a list");
    for (std::size_t i = 0; i < children.size(); ++i) {
        TemplateNode child =
            ParseNode(children[i], context + ": children[" + std::to_string(i) + "]", false);
        // The number is the position among all children, named ones included: an unnamed third
        // child becomes "Child2".
        if (child.name.empty()) child.name = "Child" + std::to_string(i);
        node.children.push_back(std::move(child));
    }
    // Must come after the last Read, or valid fields would be reported as unknown.
    reader.CheckAllRead();
    return node;
}

// Create gives null for an unknown type. Otherwise the instance is configured once and dropped, so
// a misspelt or unused field fails at load time and not when the template is first instantiated.
void AssetCatalogue::CheckComponent(const TemplateNode::ComponentEntry& entry) const {
    auto probe = types.Create(entry.type);
    if (!probe) throw AssetError(entry.context + ": unknown component type '" + entry.type + "'");
    // Configure only reads fields, so a detached copy proves the authored values now.
    FieldReader reader(entry.fields, entry.context);
    probe->Configure(reader);
    reader.CheckAllRead();
}

// Returns null for an unknown key. The pointer leads into the catalogue, so it must not outlive
// it.
const Template* AssetCatalogue::FindTemplate(std::string_view key) const {
    auto found = templates.find(key);
    return found == templates.end() ? nullptr : &found->second;
}

const SceneData* AssetCatalogue::FindScene(std::string_view name) const {
    auto found = scenes.find(name);
    return found == scenes.end() ? nullptr : &found->second;
}

// Returns copies, which stay valid after the catalogue is gone.
std::vector<std::string> AssetCatalogue::TemplateKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : templates) keys.push_back(key);
    return keys;
}

}  // namespace engine
