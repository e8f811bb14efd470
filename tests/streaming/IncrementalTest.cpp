/*
 * Checks the streamed sets, which are kept up to date as objects enter and leave a player's
 * volume, against a search from scratch. Three players with overlapping volumes walk at random
 * among objects that are spawned and removed between rounds. After each round the server's set for
 * a player must equal the overlap query, and that client must hold copies of the same ids, except
 * for recyclers.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "game/connection/StreamedCopies.hpp"
#include "game/connection/StreamedKinds.hpp"
#include "game/connection/WorldObjectRemoval.hpp"
#include "game/containers/GraveLootScript.hpp"
#include "tests/streaming/StreamingWorld.hpp"

namespace game::test {
namespace {

using engine::GameObject;
using engine::Vec3;

// What a player's volume holds right now, found from scratch: every spawned world object of a
// streamed kind that touches the sphere.
std::set<std::uint32_t> Recomputed(JoinCluster& join, std::size_t client) {
    // The query uses the volume's own centre and radius, so it follows the sphere that the
    // streaming itself works with.
    auto* volume =
        join.ServerManager(client)->GetGameObject().GetComponent<engine::SphereCollider>();
    // The query writes into this fixed buffer, so it must be larger than the number of colliders a
    // volume can touch, or the expected set would come out short.
    std::vector<engine::Collider*> found(8192);
    const std::size_t count =
        engine::PhysicsWorld::Of(join.Server())
            .OverlapSphere(volume->GetTransform().Position(), volume->Radius(), found);
    // A set, because an object with several colliders is found once for each of them.
    std::set<std::uint32_t> ids;
    for (std::size_t i = 0; i < count; ++i) {
        GameObject& object = found[i]->GetGameObject();
        const auto* identity = object.GetComponent<engine::NetworkIdentity>();
        if (object.IsDestroying() || !identity || identity->NetId() == 0) continue;
        if (!StreamedKindOf(object.Tag(), object.Layer())) continue;
        ids.insert(identity->NetId());
    }
    return ids;
}

// Looks up just the candidate ids, so a copy with an id outside them would go unnoticed. The
// caller therefore passes each id spawned so far.
std::set<std::uint32_t> CopyIds(JoinCluster& join, std::size_t client,
                                const std::set<std::uint32_t>& candidates) {
    std::set<std::uint32_t> ids;
    for (std::uint32_t id : candidates)
        if (Copy(join, client, id)) ids.insert(id);
    return ids;
}

// Moves every client's character towards its target at once.
void WalkAll(JoinCluster& join, const std::vector<Vec3>& targets, float speed) {
    const float step = speed * static_cast<float>(join.Frame());
    bool arrived = false;
    while (!arrived) {
        arrived = true;
        for (std::size_t c = 0; c < targets.size(); ++c) {
            engine::Transform& body = join.ClientManager(c)->character->GetTransform();
            const Vec3 left = targets[c] - body.Position();
            // Within one step the character is put exactly on its target, which avoids
            // overshooting and swinging around it. Past this test the distance is greater than the
            // step, so the division below cannot be by zero.
            if (glm::length(left) <= step) {
                body.SetPosition(targets[c]);
                continue;
            }
            arrived = false;
            body.SetPosition(body.Position() + left * (step / glm::length(left)));
        }
        // All characters move before the single step, so they walk during the same frames. The
        // loop ends after a frame in which each one was within reach of its target; a speed of
        // zero would never get there.
        join.Cluster().Step();
    }
}

TEST(StreamingIncremental, EveryStreamedSetEqualsAFullRecomputationAfterRandomChanges) {
    constexpr std::size_t kPlayers = 3;
    const char* const kinds[] = {"Block_Wall", "Deploy_WoodenBox",  "Deploy_Furnace",
                                 "Item_Wood",  "Bush_Nettle",       "LootBox_SupplyChest",
                                 "Grave",      "Deploy_WoodenDoor", "Test_Recycler"};
    JoinCluster join(kPlayers, StreamingCatalogue());
    std::mt19937 random(20240611);
    const Vec3 centre = CharacterPosition(join, 0);
    // Offsets x and z by up to the spread and keeps the height. The order in which the two draws
    // are made is up to the compiler, so x and z may trade places between builds.
    auto around = [&](float spread) {
        std::uniform_real_distribution<float> offset(-spread, spread);
        return centre + Vec3(offset(random), 0, offset(random));
    };
    // Everyone comes back at the first player's spawn point, so the volumes overlap.
    for (int account = 1; account < static_cast<int>(kPlayers); ++account) {
        // A character has to die before its player can choose a new spawn point. Player 0 stays
        // where it is, as its position is the centre.
        join.Kill(account, "Fall");
        join.ClientManager(account)->SendSpawnCharacterOnTargetPosition("", centre);
        ASSERT_TRUE(join.WaitForCharacter(account));
    }

    std::vector<GameObject*> objects;
    std::set<std::uint32_t> everSpawned;
    std::size_t streamed = 0, shared = 0;  // the check compares something
    for (int round = 0; round < 10; ++round) {
        const int spawns = std::uniform_int_distribution<int>(3, 12)(random);
        for (int i = 0; i < spawns; ++i) {
            const char* kind = kinds[random() % std::size(kinds)];
            // The recycler is spawned visible to the networking layer and the other kinds hidden,
            // so those reach a client through streaming messages alone.
            const bool shown = std::string(kind) == "Test_Recycler";
            GameObject* object =
                engine::NetworkServer::Of(join.Server())
                    .Spawn(kind, around(220), engine::Identity(), {.hidden = !shown});
            // A grave holds something, or it goes at its first 2 s test.
            if (auto* grave = object->GetComponent<GraveLootScript>())
                grave->itemsList.push_back({.slotIndex = 0, .itemId = 0, .amount = 1});
            objects.push_back(object);
            // Ids stay here after their objects are removed, so a copy that outlived its object is
            // still found by the comparison below.
            everSpawned.insert(NetIdOf(*object));
        }
        const int removals = std::uniform_int_distribution<int>(0, 4)(random);
        for (int i = 0; i < removals && !objects.empty(); ++i) {
            const std::size_t pick = random() % objects.size();
            // Both ways out are mixed: removal that first takes the object out of the streamed
            // sets, and a plain network destroy that does not.
            if (random() % 2)
                RemoveWorldObject(*objects[pick]);
            else
                engine::NetworkServer::Of(join.Server()).Destroy(*objects[pick]);
            // The pointer is dropped at once, so a later round cannot pick a destroyed object.
            objects.erase(objects.begin() + static_cast<long>(pick));
        }
        std::vector<Vec3> targets;
        for (std::size_t c = 0; c < kPlayers; ++c) targets.push_back(around(150));
        WalkAll(join, targets, 58);
        // Gives the last messages time to arrive before server and client are compared.
        join.Cluster().Advance(0.3);

        std::set<std::uint32_t> seen;
        for (std::size_t c = 0; c < kPlayers; ++c) {
            const std::set<std::uint32_t> expected = Recomputed(join, c);
            streamed += expected.size();
            // Counts each sighting of an id after its first in the round: an object inside all
            // three volumes adds 2.
            for (std::uint32_t id : expected) shared += seen.insert(id).second ? 0 : 1;
            EXPECT_EQ(StreamedIds(join, c), expected) << "round " << round << ", player " << c;
            // The client holds a copy of exactly those, the recyclers aside.
            std::set<std::uint32_t> copies;
            for (std::uint32_t id : expected)
                if (join.Cluster().OnServer<engine::NetworkIdentity>(id)->GetGameObject().Tag() !=
                    "Recycler")
                    copies.insert(id);
            EXPECT_EQ(CopyIds(join, c, everSpawned), copies) << "round " << round;
        }
    }
    // Without these floors, empty sets would match empty sets and the test would pass having
    // compared nothing.
    EXPECT_GT(streamed, 100u);
    EXPECT_GT(shared, 10u);
}

}  // namespace
}  // namespace game::test
