#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/NetworkServer.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/building/ConnectedBlocks.hpp"
#include "tests/building/BuildingWorld.hpp"

namespace game::test {
namespace {

using Links = std::vector<engine::Ref<engine::GameObject>>;

struct LinkerCase {
    std::string own;        // the linker's tag
    std::string neighbour;  // a shipped block template
    float above;            // the neighbour's height over the linker
    std::string ownList;    // where the linker keeps it ("" nowhere)
    std::string theirList;  // where the neighbour's record keeps the linker's ("" nowhere)
};

const Links* OwnList(const ConnectedBlocks& linker, const std::string& name) {
    if (name == "connectedBases") return &linker.connectedBases;
    if (name == "connectedWalls") return &linker.connectedWalls;
    if (name == "connectedCeilings") return &linker.connectedCeilings;
    if (name == "currentlyConnectedTo") return &linker.currentlyConnectedTo;
    return nullptr;
}

const std::vector<BlockInfo::Link>* TheirList(const BlockInfo& block, const std::string& name) {
    if (name == "connectedWalls") return &block.connectedWalls;
    if (name == "connectedCeilings") return &block.connectedCeilings;
    if (name == "currentlyConnectedTo") return &block.currentlyConnectedTo;
    return nullptr;
}

TEST(LinkerTest, TheOlderLinkerKeepsItsOwnListsWithoutDistances) {
    const LinkerCase cases[] = {
        {"Base", "Block_Foundation", 0, "connectedBases", ""},
        {"Base", "Block_Wall", 1, "connectedWalls", "currentlyConnectedTo"},
        {"Ceiling", "Block_Wall", 1, "connectedWalls", "currentlyConnectedTo"},
        {"Ceiling", "Block_Wall", -1, "currentlyConnectedTo", "connectedCeilings"},
        {"Wall", "Block_Ceiling", 1, "connectedCeilings", "currentlyConnectedTo"},
        {"Wall", "Block_Ceiling", -1, "currentlyConnectedTo", "connectedWalls"},
        {"Ceiling", "Block_Ceiling", 0.5f, "connectedCeilings", ""},
        {"Wall", "Block_Stairs", 0, "", ""},
    };
    for (const LinkerCase& c : cases) {
        const std::string name = c.own + " with " + c.neighbour;
        BuildingWorld world;
        engine::GameObject* neighbour =
            engine::NetworkServer::Of(world.Server())
                .Spawn(c.neighbour, {0, 10 + c.above, 0}, engine::Identity(), {.hidden = true});
        world.Run(3.5);  // its own probe is gone
        engine::GameObject& own = world.Server().CreateObject("Linker");
        own.SetTag(c.own);
        own.GetTransform().SetPosition({0, 10, 0});
        auto& record = own.AddComponent<BlockInfo>();
        auto& trigger = own.AddComponent<engine::BoxCollider>();
        trigger.SetTrigger(true);
        trigger.SetSize({4, 4, 4});
        auto& linker = own.AddComponent<ConnectedBlocks>();
        world.Run(0.2);

        for (const std::string list :
             {"connectedBases", "connectedWalls", "connectedCeilings", "currentlyConnectedTo"}) {
            const bool held =
                list == c.ownList || (c.own == "Ceiling" && c.neighbour == "Block_Ceiling" &&
                                      list == "currentlyConnectedTo");
            EXPECT_EQ(OwnList(linker, list)->size(), held ? 1u : 0u) << name << ": " << list;
        }
        const auto* block = neighbour->GetComponent<BlockInfo>();
        for (const std::string list :
             {"connectedWalls", "connectedCeilings", "currentlyConnectedTo"}) {
            const auto* links = TheirList(*block, list);
            const bool held = list == c.theirList;
            EXPECT_EQ(links->size() == 1 && links->front().Get() == &record, held)
                << name << ": neighbour's " << list;
        }
    }
}

}  // namespace
}  // namespace game::test
