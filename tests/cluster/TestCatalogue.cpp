/*
 * Builds the catalogue the cluster's worlds make their objects from. Component types are
 * registered first and moved into the catalogue, so a caller's extra types must be added before
 * that; the templates and the scene, parsed from inline JSON, then refer to the types by name.
 */
#include "tests/cluster/TestCatalogue.hpp"

#include "engine/net/NetComponents.hpp"
#include "tests/cluster/Probe.hpp"

namespace engine::test {

std::shared_ptr<const AssetCatalogue> TestCatalogue(
    const std::function<void(ComponentTypes&)>& moreTypes, const nlohmann::json& moreTemplates) {
    ComponentTypes types;
    RegisterNetComponents(types);
    types.Register<Probe>("Probe");
    types.Register<OtherProbe>("OtherProbe");
    // Calling an empty std::function throws, so the default argument has to be skipped.
    if (moreTypes) moreTypes(types);
    auto catalogue = std::make_shared<AssetCatalogue>(std::move(types));
    // TwinProbes puts two components of the same type on one object, where the type alone can't
    // tell them apart.
    catalogue->AddTemplates(nlohmann::json::parse(R"({"templates": [
        {"key": "TestPlayer", "components": [
            {"type": "NetworkIdentity"}, {"type": "Probe"}, {"type": "OtherProbe"}]},
        {"key": "TestCharacter", "components": [
            {"type": "NetworkIdentity"}, {"type": "Probe"},
            {"type": "MyTransformSync"}]},
        {"key": "TestCrate", "components": [{"type": "NetworkIdentity"}, {"type": "Probe"}]},
        {"key": "TwinProbes", "components": [
            {"type": "NetworkIdentity"}, {"type": "Probe"}, {"type": "Probe"}]}
    ]})"),
                            "cluster templates");
    // The nullptr default turns into a JSON null, which means no extra templates.
    if (!moreTemplates.is_null()) catalogue->AddTemplates(moreTemplates, "test templates");
    catalogue->AddScene(nlohmann::json::parse(R"({"name": "TestScene", "objects": [
        {"name": "SceneManager", "position": [1, 2, 3],
         "components": [{"type": "NetworkIdentity", "sceneId": 7}, {"type": "Probe"}]}
    ]})"),
                        "cluster scene");
    return catalogue;
}

}  // namespace engine::test
