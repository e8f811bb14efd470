#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "tests/containers/ContainerCluster.hpp"

namespace game {
class InFurnaceScript;
class MainOpener;
class RecyclerLootScript;
class ResearchTableScript;
}  // namespace game

namespace game::test {

// Players standing together with the stations of the shipped templates: furnaces and research
// tables placed as deployables, recyclers as the server places them at start. The server's
// draws follow `Draws` and its research files go to a folder of the test's own.
struct StationCluster {
    explicit StationCluster(std::size_t clients);
    ~StationCluster();

    std::uint32_t PlaceFurnace(const engine::Vec3& position, std::size_t owner = 0);
    std::uint32_t PlaceTable(const engine::Vec3& position, std::size_t owner = 0);
    std::uint32_t SpawnRecycler(const engine::Vec3& position);
    InFurnaceScript& Furnace(std::uint32_t id);
    RecyclerLootScript& Recycler(std::uint32_t id);
    ResearchTableScript& Table(std::uint32_t id);
    // The client's own opener, and its copy on the server.
    MainOpener& Phone(std::size_t client);
    MainOpener& OnServer(std::size_t client);
    // The open command as the phone sends it: the aim from the eye of the server's copy of the
    // character to the furnace's middle.
    void OpenFurnace(std::size_t client, std::uint32_t id);
    // Every draw from now on, in order; after the last one the last repeats.
    void Draws(std::vector<float> values);
    // Units of an item in world items lying on the server.
    int OnGround(const char* item);
    void Advance(double seconds);

    ContainerCluster c;
    std::filesystem::path researchFolder;
};

// Six furnace cells as (itemId, amount), -1 for an empty one.
using Cells = std::array<std::pair<int, int>, 6>;
Cells CellsOf(const InFurnaceScript& furnace);
void SetCells(InFurnaceScript& furnace, const Cells& cells);

}  // namespace game::test
