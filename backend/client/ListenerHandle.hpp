#pragma once

#include <memory>

#include "backend/client/ListenerConnection.hpp"

namespace backend {

// Stops a listener. Dropping the handle leaves the listener running (it ends with its owner or
// with the client).
class ListenerHandle {
public:
    ListenerHandle() = default;
    explicit ListenerHandle(std::weak_ptr<ListenerConnection> connection)
        : connection(std::move(connection)) {}

    void Stop() {
        if (auto alive = connection.lock()) alive->Stop();
    }

private:
    std::weak_ptr<ListenerConnection> connection;
};

}  // namespace backend
