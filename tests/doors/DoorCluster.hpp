#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/building/ShowTargetHealth.hpp"
#include "tests/nodes/NodeCluster.hpp"

namespace game::test {

// Phones with the client's controls on the shipped character, standing apart on flat ground,
// their target panels switched on as at the end of loading; the server swings its doors. Objects
// are spawned from the shipped templates and reach the phones through world streaming.
class DoorCluster {
public:
    explicit DoorCluster(std::size_t phones = 2, std::vector<ResourceNodeEntry> nodes = {});

    NodeCluster& Nodes() { return nodes; }
    engine::World& Server() { return nodes.Server(); }
    engine::World& Phone(std::size_t i) { return nodes.Client(i); }
    ShowTargetHealth& Panel(std::size_t i) { return *Own(i).GetComponent<ShowTargetHealth>(); }
    engine::GameObject& Own(std::size_t i) { return *nodes.Body(i); }
    engine::GameObject& ServerBody(std::size_t i) { return *nodes.ServerBody(i); }
    std::string Account(std::size_t i) const { return "account" + std::to_string(i); }

    // A networked object from its template, owned by `owner` ("" none) when it has a record;
    // its network id, once the phones near it stream it.
    std::uint32_t Spawn(const std::string& key, const engine::Vec3& at,
                        const std::string& owner = "");
    engine::GameObject* OnServer(std::uint32_t netId);
    // Phone i's streamed copy of the object; null when it has none.
    engine::GameObject* CopyOn(std::size_t i, std::uint32_t netId);
    // Puts phone i's camera `distance` before the middle of the object's solid collider (on the
    // -z side), looking at it, and lets the panel aim a while.
    void AimAt(std::size_t i, engine::GameObject& target, float distance = 2.5f);
    void AimAtNothing(std::size_t i);

    void Press(std::size_t i, void (ShowTargetHealth::*button)());
    void Keypad(std::size_t i, const std::vector<int>& digits);
    void Give(std::size_t i, const std::string& item, int amount);
    int Held(std::size_t i, const std::string& item);
    void Hold(std::size_t i, const std::string& model);
    // The hammer in the first hot-bar slot, held in the server's hand.
    void HoldHammer(std::size_t i);
    float Health(std::size_t i);
    bool Shown(std::size_t i, const std::string& notice);
    void ClearNotices(std::size_t i);
    void Run(double seconds) { nodes.Cluster().Advance(seconds); }

    template <class... A>
    void Send(std::size_t i, const std::string& call, const A&... arguments) {
        nodes.SendRaw<ShowTargetHealth>(i, call, Args(arguments...));
    }

private:
    NodeCluster nodes;
};

// Whether a panel object (a ShowTargetHealth field) is shown.
bool IsShown(const engine::Ref<engine::GameObject>& panel);

}  // namespace game::test
