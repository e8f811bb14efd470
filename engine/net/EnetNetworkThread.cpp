/*
 * Runs an ENet host on a thread of its own. The caller hands over filled batches, gets emptied
 * ones back, and collects events and per-peer figures; these pass under one lock, and an event
 * counter wakes the thread for a batch or a stop. Each round waits, sends the handed batches,
 * services the host when that is due and publishes figures. A peer is known by an id made from its
 * slot and the slot's use count, so messages for an earlier occupant of a slot find nobody.
 */
#include "engine/net/EnetNetworkThread.hpp"

#include <enet/enet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <stdexcept>

#include "engine/core/NetworkThreadCpu.hpp"
#include "engine/net/EnetLibrary.hpp"
#include "engine/net/EnetPeerIds.hpp"

namespace engine {

namespace {
using std::chrono::steady_clock;
// Without a wake-up or a datagram the thread still serves the host this often, so that ENet's
// pings, resends and time-outs keep their pace.
constexpr auto kIdle = std::chrono::milliseconds(10);
// Datagrams gather this long rather than waking the thread one by one: each service of the
// host walks every peer.
constexpr auto kServiceEvery = std::chrono::milliseconds(2);

// Rounds up: 0.3 ms becomes 1, where rounding down would give a zero wait and spin until the
// service is due.
int Milliseconds(steady_clock::duration wait) {
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
}

// Whether ENet sends the packet as commands the peer acknowledges: reliable ones, and
// unreliable ones it has to cut into fragments.
bool Acknowledged(const ENetPeer* peer, Channel channel, std::size_t bytes) {
    if (channel == Channel::Reliable) return true;
    // The payload that fits one datagram. At an MTU of 1400 the headers of 4 and 24 bytes leave
    // 1372, so an unreliable packet of 1373 bytes is cut up and acknowledged.
    std::size_t fragment =
        peer->mtu - sizeof(ENetProtocolHeader) - sizeof(ENetProtocolSendFragment);
    if (peer->host->checksum) fragment -= sizeof(enet_uint32);
    return bytes > fragment;
}
}  // namespace

EnetNetworkThread::EnetNetworkThread(ENetHost* host, std::size_t slotCount)
    : host(host), slotCount(slotCount), slots(slotCount), figures(slotCount), published(slotCount) {
    wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake < 0) throw std::runtime_error("no event counter for the network thread");
    try {
        thread = std::thread([this] { Run(); });
    } catch (...) {
        ::close(wake);
        // A constructor that throws gets no destructor call, so the descriptor has to be closed
        // here.
        throw;
    }
}

EnetNetworkThread::~EnetNetworkThread() {
    Stop(nullptr);
    ::close(wake);
}

// The last batch and the stop flag go in under one lock, so the thread cannot see the flag without
// the batch. A call after the thread was joined does nothing, and its batch is not sent.
void EnetNetworkThread::Stop(std::unique_ptr<OutgoingBatch> last) {
    if (!thread.joinable()) return;
    {
        const std::lock_guard guard(lock);
        if (last) handed.push_back(std::move(last));
        stopping = true;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wake, &one, sizeof one);
    thread.join();
}

// Trades the filled batch for an emptied one, so the caller has a batch to write into on return.
void EnetNetworkThread::Hand(std::unique_ptr<OutgoingBatch>& batch) {
    {
        const std::lock_guard guard(lock);
        handed.push_back(std::move(batch));
        if (!spare.empty()) {
            batch = std::move(spare.back());
            spare.pop_back();
        }
    }
    // Only while the thread is behind are there more batches than the three in turn.
    if (!batch) batch = std::make_unique<OutgoingBatch>(slotCount);
    // The counter keeps this write until it is read, so a hand-over made while the thread is busy
    // makes its next poll return at once.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wake, &one, sizeof one);
}

void EnetNetworkThread::TakeEvents(TransportEvents& events) {
    const std::lock_guard guard(lock);
    if (events.empty()) {
        // The caller's cleared list keeps its storage for the thread's next events.
        std::swap(events, inbox);
        return;
    }
    // Events the caller has not yet handled stay ahead of the newer ones.
    for (TransportEvent& event : inbox) events.push_back(event);
    inbox.clear();
}

bool EnetNetworkThread::TakeFigures(std::vector<PeerFigures>& into) {
    const std::lock_guard guard(lock);
    // No figures were published since the last call, so `into` keeps what it had.
    if (!fresh) return false;
    into = published;
    fresh = false;
    return true;
}

// The thread ----------------------------------------------------------------------------------

void EnetNetworkThread::Run() {
    NetworkThreadCpu::Join();
    lastPublished = steady_clock::now();
    for (;;) {
        Wait();
        bool ending = false;
        {
            const std::lock_guard guard(lock);
            // Read before the batches are taken: once the flag is seen, the batch Stop added with
            // it is sure to be sent before the peers are closed.
            ending = stopping;
        }
        const bool sent = TakeBatches();
        if (ending) {
            CloseAll();
            break;
        }
        const auto now = steady_clock::now();
        // A hand-over can wake the thread before the service is due; its batches go out, but
        // datagrams wait.
        if (now >= nextService) {
            Receive();
            nextService = now + kServiceEvery;
        }
        if (sent || now - lastPublished >= kIdle) Publish();
    }
    NetworkThreadCpu::Leave();
}

void EnetNetworkThread::Wait() {
    // Until the next service only a hand-over wakes the thread; then datagrams do too.
    const auto untilService = nextService - steady_clock::now();
    const bool serve = untilService <= steady_clock::duration::zero();
    pollfd waits[2] = {{.fd = wake, .events = POLLIN}, {.fd = host->socket, .events = POLLIN}};
    // A datagram waiting on the socket would end each poll at once, so the socket is left out
    // until it can be served.
    const int woken = ::poll(waits, serve ? 2 : 1, Milliseconds(serve ? kIdle : untilService));
    if (woken > 0 && (waits[0].revents & POLLIN)) {
        // Reading sets the counter back to zero; left unread, it would end every later poll
        // immediately.
        std::uint64_t count = 0;
        [[maybe_unused]] const auto read = ::read(wake, &count, sizeof count);
    }
}

bool EnetNetworkThread::TakeBatches() {
    {
        const std::lock_guard guard(lock);
        // `working` is empty here, so the swap takes every handed batch at once, and the sending
        // below runs without holding up Hand.
        std::swap(working, handed);
    }
    if (working.empty()) return false;
    for (const auto& batch : working) Send(*batch);
    enet_host_flush(host);
    const std::lock_guard guard(lock);
    for (auto& batch : working) spare.push_back(std::move(batch));
    working.clear();
    return true;
}

void EnetNetworkThread::Send(OutgoingBatch& batch) {
    for (std::uint32_t slot : batch.Slots()) {
        OutgoingBatch::Entry& entry = batch.At(slot);
        // Messages to a peer that left, whatever now holds its slot, go nowhere.
        if (Peer* peer = Find(entry.peer))
            SendTo(*peer, entry.framing);
        else
            batch.Forget(slot, entry.peer);
    }
    // A close comes after what the batch sent before it; a dropped peer's messages were let
    // go when it was dropped.
    for (const OutgoingBatch::Close& close : batch.Closes()) {
        Peer* entry = Find(close.peer);
        if (!entry) continue;
        // With the tag cleared and the entry forgotten, a later disconnect event from ENet finds
        // no entry and is not reported.
        entry->peer->data = nullptr;
        // The first call discards what ENet still queues for the peer; the second lets it go out
        // before disconnecting.
        if (close.drop)
            enet_peer_disconnect_now(entry->peer, 0);
        else
            enet_peer_disconnect_later(entry->peer, 0);
        Forget(*entry);
    }
    batch.Clear();
}

void EnetNetworkThread::SendTo(Peer& entry, MessageFraming& framing) {
    // Has to be read before the flush, while the messages are still pending.
    entry.taken += framing.Pending(Channel::Reliable);
    bool grows = false;
    std::uint64_t packets = 0;
    framing.Flush([&](Channel channel, std::span<const std::uint8_t> packet) {
        SendPacket(entry.peer, channel, packet);
        ++packets;
        grows = grows || Acknowledged(entry.peer, channel, packet.size());
    });
    // Goes up once per flush: three acknowledged packets in one batch count as 1.
    if (grows) ++entry.grows;
    packetsSent.fetch_add(packets, std::memory_order_relaxed);
}

void EnetNetworkThread::Receive() {
    ENetEvent event;
    while (enet_host_service(host, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                Connected(event.peer);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                // Peers we closed ourselves report nothing.
                if (Peer* entry = Find(PeerId(event.peer))) {
                    {
                        const std::lock_guard guard(lock);
                        inbox.push_back(TransportEvent::Disconnected(entry->id));
                    }
                    Forget(*entry);
                }
                event.peer->data = nullptr;
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                if (Peer* entry = Find(PeerId(event.peer))) Arrived(*entry, event);
                // ENet passes the packet to us with the event, so it is destroyed even when no
                // entry matches the peer.
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
}

void EnetNetworkThread::Connected(ENetPeer* peer) {
    // ENet keeps its peers in one array, so the offset in it is the slot: the fourth peer has slot
    // 3.
    const auto slot = static_cast<std::uint32_t>(peer - host->peers);
    Peer& entry = slots[slot];
    char address[64] = {};
    if (enet_address_get_host_ip(&peer->address, address, sizeof address) != 0) address[0] = '\0';
    const std::lock_guard guard(lock);
    // A slot ENet hands out again was left without a word: say so first.
    if (entry.id) {
        inbox.push_back(TransportEvent::Disconnected(entry.id));
        Forget(entry);
    }
    // Moving the use count on gives the slot a new id, so a batch still addressed to its last
    // occupant does not reach this one.
    entry.uses = NextUse(entry.uses);
    entry.id = MakePeerId(slot, entry.uses);
    entry.peer = peer;
    // Later events carry only the ENet peer; this tag leads from it back to the entry.
    peer->data = PeerTag(entry.id);
    inbox.push_back(TransportEvent::Connected(entry.id, address));
}

void EnetNetworkThread::Arrived(Peer& entry, const ENetEvent& event) {
    bool understood = true;
    {
        // The framing adds its events straight to the inbox, so the lock covers the decoding too,
        // and a failure lands right behind them.
        const std::lock_guard guard(lock);
        understood = entry.framing.Receive(entry.id, ChannelOf(event),
                                           {event.packet->data, event.packet->dataLength}, inbox);
        if (!understood) {
            inbox.push_back(TransportEvent::Failure(entry.id, "packet framing broken"));
            inbox.push_back(TransportEvent::Disconnected(entry.id));
        }
    }
    if (understood) return;
    entry.peer->data = nullptr;
    enet_peer_disconnect_now(entry.peer, 0);
    // Comes last, as it clears the peer pointer the two lines above need.
    Forget(entry);
}

// Figures are gathered without the lock, which is held only for the copy. A free slot gets empty
// figures, so the index stays the slot number.
void EnetNetworkThread::Publish() {
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        const Peer& entry = slots[slot];
        figures[slot] = entry.id ? PeerFigures{entry.id, entry.taken, Unsent(entry), entry.grows}
                                 : PeerFigures{};
    }
    lastPublished = steady_clock::now();
    const std::lock_guard guard(lock);
    published = figures;
    fresh = true;
}

// Counts the bytes that still need an acknowledgement, whether in flight or waiting to be sent.
// The entry must be in use, since its peer is read unchecked.
std::size_t EnetNetworkThread::Unsent(const Peer& entry) const {
    const ENetPeer* peer = entry.peer;
    std::size_t bytes = peer->reliableDataInTransit;
    // Reliable commands ENet holds back until the peer acknowledges what is in flight.
    for (auto* node = peer->outgoingCommands.sentinel.next;
         node != &peer->outgoingCommands.sentinel; node = node->next) {
        // The list node is the command's first member, so both have the same address.
        const auto* command = reinterpret_cast<const ENetOutgoingCommand*>(node);
        // Unreliable commands lack this flag and are not counted. With 3000 bytes in flight and
        // two held commands of 500, the result is 4000.
        if (command->command.header.command & ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE)
            bytes += command->fragmentLength;
    }
    return bytes;
}

// Runs as the thread ends, after the last batches were sent. No peer's answer is awaited, since
// the loop will not service the host again.
void EnetNetworkThread::CloseAll() {
    for (Peer& entry : slots) {
        if (!entry.id) continue;
        entry.peer->data = nullptr;
        enet_peer_disconnect_now(entry.peer, 0);
        Forget(entry);
    }
    enet_host_flush(host);
}

// Compares the whole id and not just the slot, so an id from the slot's earlier use gives null.
// Zero marks a free slot and would otherwise match one.
EnetNetworkThread::Peer* EnetNetworkThread::Find(std::uint32_t id) {
    const std::uint32_t slot = SlotOfPeer(id);
    if (id == 0 || slot >= slots.size() || slots[slot].id != id) return nullptr;
    return &slots[slot];
}

// Frees the slot but keeps its use count, which the next id is made from. The new framing drops
// any half-received message, so it cannot run into the next occupant's data.
void EnetNetworkThread::Forget(Peer& entry) {
    entry.peer = nullptr;
    entry.id = 0;
    entry.taken = 0;
    entry.grows = 0;
    entry.framing = MessageFraming{};
}

}  // namespace engine
