#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/NetCodec.hpp"
#include "engine/net/NetWriter.hpp"
#include "engine/net/RemoteCall.hpp"
#include "engine/net/TypeName.hpp"
#include "game/player/ChatManager.hpp"
#include "game/ui/TeamPanelScript.hpp"
#include "tests/cluster/RawPeer.hpp"
#include "tests/join/JoinCluster.hpp"

namespace game::test {

// Arguments in wire order.
template <class... A>
engine::NetWriter Args(const A&... values) {
    engine::NetWriter writer;
    (engine::NetCodec<A>::Write(writer, values), ...);
    return writer;
}

// Players on the shipped character who stand together, with what each phone's wire delivered
// counted per remote call. Client i is account i, "Player<i>".
class SocialCluster {
public:
    explicit SocialCluster(std::size_t clients);

    JoinCluster& Join() { return join; }
    engine::test::TestCluster& Cluster() { return join.Cluster(); }
    engine::World& Server() { return join.Server(); }
    engine::World& Client(std::size_t i) { return join.Client(i); }
    GameMultiplayerManager& Hub() { return join.Hub(); }

    // The phone's own character, and a component on it or on its server copy.
    engine::GameObject* Own(std::size_t client);
    template <class C>
    C& Phone(std::size_t client) {
        return *Own(client)->GetComponent<C>();
    }
    template <class C>
    C& OnServer(std::size_t client) {
        return *join.Body(static_cast<int>(client))->GetComponent<C>();
    }
    // What the loading sequence does: the phone's own character becomes its local character,
    // with its camera and interface on.
    void MakeLocal(std::size_t client);

    // Calls of component `C` named `call` that client's wire delivered so far.
    template <class C>
    std::size_t Received(std::size_t client, const std::string& call) const {
        return Count(client, engine::RemoteCallId(engine::TypeName<C>(), call));
    }
    // A command as a forged client writes it, on the client's own character.
    template <class C>
    void SendRaw(std::size_t client, const std::string& call, const engine::NetWriter& arguments) {
        join.Cluster().ClientNet(client).Transport()->Send(
            engine::Channel::Reliable,
            engine::test::raw::Call(engine::MessageType::Command,
                                    join.BodyId(static_cast<int>(client)),
                                    engine::RemoteCallId(engine::TypeName<C>(), call), arguments));
    }
    std::uint32_t BodyId(std::size_t client) { return join.BodyId(static_cast<int>(client)); }
    std::size_t Clients() const { return counts->size(); }

private:
    std::size_t Count(std::size_t client, std::uint32_t callId) const;

    // Per client (in joining order): call id -> messages delivered.
    std::shared_ptr<std::vector<std::map<std::uint32_t, std::size_t>>> counts;
    JoinCluster join;
};

}  // namespace game::test
