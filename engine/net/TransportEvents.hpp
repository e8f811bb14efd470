#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/net/Channel.hpp"
#include "engine/net/TransportEvent.hpp"

namespace engine {

// The events that polls append, until the owner clears them. Clearing keeps every event and
// the storage of its bytes, so that a steady stream of messages is received without allocating
// one buffer per message. It reads like a vector of events (hence the vector's names).
class TransportEvents {
public:
    using iterator = std::vector<TransportEvent>::iterator;
    using const_iterator = std::vector<TransportEvent>::const_iterator;

    // Empties the list; the bytes of an unusually large message are let go.
    void clear() {
        for (std::size_t i = 0; i < count; ++i)
            if (events[i].data.capacity() > kKeptBytes)
                std::vector<std::uint8_t>().swap(events[i].data);
        count = 0;
    }
    void push_back(TransportEvent event) { Next() = std::move(event); }
    // A data event holding a copy of `bytes`, in storage an earlier event left.
    void AddData(std::uint32_t peer, Channel channel, std::span<const std::uint8_t> bytes) {
        TransportEvent& event = Next();
        event.type = TransportEvent::Type::Data;
        event.peer = peer;
        event.channel = channel;
        event.data.assign(bytes.begin(), bytes.end());
        event.error.clear();
        event.address.clear();
    }

    // Keeps, of the events from `first` on, those `keep` accepts (asked in order), in order;
    // the others' storage stays spare.
    template <class Keep>
    void Retain(std::size_t first, Keep&& keep) {
        std::size_t kept = first;
        for (std::size_t i = first; i < count; ++i)
            if (keep(events[i])) {
                if (kept != i) std::swap(events[kept], events[i]);
                ++kept;
            }
        count = kept;
    }

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    TransportEvent& operator[](std::size_t i) { return events[i]; }
    const TransportEvent& operator[](std::size_t i) const { return events[i]; }
    const TransportEvent& at(std::size_t i) const {
        if (i >= count) throw std::out_of_range("TransportEvents::at");
        return events[i];
    }
    TransportEvent& back() { return events[count - 1]; }
    iterator begin() { return events.begin(); }
    iterator end() { return events.begin() + static_cast<std::ptrdiff_t>(count); }
    const_iterator begin() const { return events.begin(); }
    const_iterator end() const { return events.begin() + static_cast<std::ptrdiff_t>(count); }

private:
    static constexpr std::size_t kKeptBytes = 64 * 1024;

    TransportEvent& Next() {
        if (count == events.size()) events.emplace_back();
        return events[count++];
    }

    std::vector<TransportEvent> events;  // the first `count` are the list; the rest are spare
    std::size_t count = 0;
};

}  // namespace engine
