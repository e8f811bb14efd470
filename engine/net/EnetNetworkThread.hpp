#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/MessageFraming.hpp"
#include "engine/net/OutgoingBatch.hpp"
#include "engine/net/TransportEvents.hpp"

struct _ENetEvent;
struct _ENetHost;
struct _ENetPeer;

namespace engine {

// The thread that owns a listening ENet host: it sends what the game thread hands it, keeps the
// peers' pings and time-outs going and gathers what arrives, while the game thread works on its
// frame. ENet is not thread-safe, so once started no other thread touches the host or its peers.
// The game thread meets it only under one short lock: to swap a batch of sends, the received
// events and the peers' figures.
class EnetNetworkThread {
public:
    // What the thread last knew of a peer's reliable data.
    struct PeerFigures {
        std::uint32_t peer = 0;   // 0: no peer in the slot
        std::uint64_t taken = 0;  // reliable bytes taken from batches for the peer
        std::size_t unsent = 0;   // of those, bytes the peer has not acknowledged
        std::uint32_t grows = 0;  // flushes that gave the peer data to acknowledge
    };

    EnetNetworkThread(_ENetHost* host, std::size_t slotCount);
    ~EnetNetworkThread();

    // Hands `batch` over, to be sent after those handed before, and gives back an empty one.
    void Hand(std::unique_ptr<OutgoingBatch>& batch);
    // Appends the events received since the last call.
    void TakeEvents(TransportEvents& events);
    // Copies the figures published since the last call into `figures` (by slot); false when
    // nothing was published.
    bool TakeFigures(std::vector<PeerFigures>& figures);
    std::uint64_t PacketsSent() const { return packetsSent.load(std::memory_order_relaxed); }
    // Sends what was handed and `last`, closes the peers still open and ends the thread.
    void Stop(std::unique_ptr<OutgoingBatch> last);

private:
    struct Peer {
        _ENetPeer* peer = nullptr;
        std::uint32_t id = 0;  // 0: the slot is free
        std::uint32_t uses = 0;
        std::uint64_t taken = 0;
        std::uint32_t grows = 0;
        MessageFraming framing;  // its receiving half
    };

    void Run();
    void Wait();
    bool TakeBatches();
    void Send(OutgoingBatch& batch);
    void SendTo(Peer& entry, MessageFraming& framing);
    void Receive();
    void Connected(_ENetPeer* peer);
    void Arrived(Peer& entry, const _ENetEvent& event);
    void Publish();
    void CloseAll();
    Peer* Find(std::uint32_t id);
    void Forget(Peer& entry);
    std::size_t Unsent(const Peer& entry) const;

    _ENetHost* host;
    std::size_t slotCount;
    int wake = -1;  // an event counter the game thread bumps to wake the thread

    // The thread's own.
    std::vector<Peer> slots;
    std::vector<std::unique_ptr<OutgoingBatch>> working;
    std::vector<PeerFigures> figures;
    std::chrono::steady_clock::time_point lastPublished;
    std::chrono::steady_clock::time_point nextService;

    // Shared, under `lock`.
    std::mutex lock;
    std::vector<std::unique_ptr<OutgoingBatch>> handed;  // oldest first
    std::vector<std::unique_ptr<OutgoingBatch>> spare;   // sent, empty again
    bool stopping = false;
    TransportEvents inbox;
    std::vector<PeerFigures> published;
    bool fresh = false;  // published since the game thread last took the figures

    std::atomic<std::uint64_t> packetsSent{0};
    std::thread thread;
};

}  // namespace engine
