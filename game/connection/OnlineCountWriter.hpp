#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "backend/client/BackendClient.hpp"
#include "engine/core/World.hpp"

namespace game {

// Server: writes the server's player count into its own backend record
// ("servers/<name>/serverOnline"), with a record key that writes that value and nothing else.
// The backend client runs one write at a time, so the last count written is the last one here;
// the result is only logged.
class OnlineCountWriter {
public:
    OnlineCountWriter(engine::World& world, std::unique_ptr<backend::BackendClient> backend,
                      std::string serverName);

    void Write(std::int32_t onlineCount);

private:
    engine::World& world;
    std::unique_ptr<backend::BackendClient> backend;
    std::string path;
};

}  // namespace game
