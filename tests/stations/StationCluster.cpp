/*
 * Sets up the simulated server and clients for the station tests and puts furnaces, research
 * tables and recyclers into the server's world. Placing a station returns its network id, and the
 * lookups turn that id into the server's own component, which tests read and change directly. What
 * a player sees is read from the client's body instead, through Phone. Nothing moves by itself:
 * results reach the other side only as the simulated clock advances, which several helpers do
 * before they return.
 */
#include "tests/stations/StationCluster.hpp"

#include <memory>
#include <random>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/containers/InFurnaceScript.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/containers/RecyclerLootScript.hpp"
#include "game/containers/ResearchTableScript.hpp"
#include "game/containers/StationDraw.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/items/inventory/Item.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/items/inventory/ResearchFiles.hpp"

namespace game::test {

// Each cluster keeps its research records in a new temp folder with a random name, so what one
// test learns cannot show up in another, even when they run at the same time.
StationCluster::StationCluster(std::size_t clients) : c(clients) {
    researchFolder = std::filesystem::temp_directory_path() /
                     ("stations-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(researchFolder);
    ResearchFiles::Of(c.nodes.Server()).folder = researchFolder;
}

StationCluster::~StationCluster() {
    // The overload with an error code does not throw on a file error; an exception leaving a
    // destructor would end the whole test run.
    std::error_code ignored;
    std::filesystem::remove_all(researchFolder, ignored);
}

std::uint32_t StationCluster::PlaceFurnace(const engine::Vec3& position, std::size_t owner) {
    // A furnace stands on a block; the test gives it none to stand on and checks no support.
    engine::World& server = c.nodes.Server();
    engine::GameObject* furnace = engine::NetworkServer::Of(server).Spawn(
        "Deploy_Furnace", position, engine::Identity(), {.hidden = true});
    // The owner is set before the clock moves, so the furnace has it from its first step on.
    furnace->GetComponent<ObjectInfo>()->ownerClientID =
        c.nodes.ServerBody(owner)->GetComponent<ClientInfo>()->PlayerId;
    Advance(0.1);
    return furnace->GetComponent<engine::NetworkIdentity>()->NetId();
}

std::uint32_t StationCluster::PlaceTable(const engine::Vec3& position, std::size_t owner) {
    return c.Place("Deploy_ResearchTable", position, owner);
}

std::uint32_t StationCluster::SpawnRecycler(const engine::Vec3& position) {
    engine::GameObject* recycler = engine::NetworkServer::Of(c.nodes.Server())
                                       .Spawn("Station_Recycler", position, engine::Identity());
    Advance(0.2);
    return recycler->GetComponent<engine::NetworkIdentity>()->NetId();
}

// The result is not checked for null: the id must belong to a furnace that still exists on the
// server. The same goes for the two lookups below.
InFurnaceScript& StationCluster::Furnace(std::uint32_t id) {
    return *c.nodes.Cluster().OnServer<InFurnaceScript>(id);
}

RecyclerLootScript& StationCluster::Recycler(std::uint32_t id) {
    return *c.nodes.Cluster().OnServer<RecyclerLootScript>(id);
}

ResearchTableScript& StationCluster::Table(std::uint32_t id) {
    return *c.nodes.Cluster().OnServer<ResearchTableScript>(id);
}

// The opener on the client's own body, with the texts and slots the player sees; OnServer gives
// the server's side of the same player.
MainOpener& StationCluster::Phone(std::size_t client) {
    return *c.nodes.Body(client)->GetComponent<MainOpener>();
}

MainOpener& StationCluster::OnServer(std::size_t client) {
    return *c.nodes.ServerBody(client)->GetComponent<MainOpener>();
}

// Unlike the other stations, a furnace is opened with an eye point and a look direction. With the
// body at the origin and the furnace at (0, 0, 2), the look goes from (0, 1.78, 0) along (0,
// -1.28, 2), scaled to length 1.
void StationCluster::OpenFurnace(std::size_t client, std::uint32_t id) {
    const engine::Vec3 eye =
        c.nodes.ServerBody(client)->GetTransform().Position() + engine::Vec3(0, 1.78f, 0);
    const engine::Vec3 middle = Furnace(id).GetTransform().Position() + engine::Vec3(0, 0.5f, 0);
    c.nodes.SendRaw<MainOpener>(client, "CmdCallOpenFurnace",
                                Args(eye, glm::normalize(middle - eye), id));
    Advance(0.2);
}

// Needs at least one value, since the last one is repeated: after {1, 1, 0.51} the fourth draw is
// 0.51 again.
void StationCluster::Draws(std::vector<float> values) {
    // The count is shared by pointer, so copies of the function go on from the same place in the
    // list.
    auto next = std::make_shared<std::size_t>(0);
    StationDraw::Inject(c.nodes.Server(), [values = std::move(values), next] {
        const float value = values[std::min(*next, values.size() - 1)];
        ++*next;
        return value;
    });
}

// Adds up units, not piles: piles of 100 and 20 wood count as 120.
int StationCluster::OnGround(const char* item) {
    int units = 0;
    for (Item* lying : c.nodes.Server().FindObjectsOfType<Item>(true))
        if (!lying->GetGameObject().IsDestroying() && lying->item == c.Item(item))
            units += lying->amount;
    return units;
}

void StationCluster::Advance(double seconds) {
    c.nodes.Cluster().Advance(seconds);
}

// An empty cell is given as (-1, 0) whatever amount it still holds, so results compare equal to
// written-out cells.
Cells CellsOf(const InFurnaceScript& furnace) {
    Cells cells;
    for (int i = 0; i < 6; ++i) {
        const FurnaceSlotData& cell = furnace.furnaceSlotsList[i];
        cells[i] = cell.IsEmpty() ? std::pair(-1, 0) : std::pair(cell.itemId, cell.amount);
    }
    return cells;
}

// The reverse of CellsOf: an item of -1 is stored with amount 0, and each cell gets its own index.
void SetCells(InFurnaceScript& furnace, const Cells& cells) {
    for (int i = 0; i < 6; ++i)
        furnace.furnaceSlotsList[i] = {i, cells[i].first,
                                       cells[i].first == -1 ? 0 : cells[i].second};
}

}  // namespace game::test
