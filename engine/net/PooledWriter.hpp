#pragma once

#include <memory>

#include "engine/net/NetWriter.hpp"

namespace engine {

class World;

// A cleared writer borrowed from the world's pool for the span of one send, so that steady
// traffic encodes its calls without allocating.
class PooledWriter {
public:
    explicit PooledWriter(World& world);
    ~PooledWriter();
    PooledWriter(const PooledWriter&) = delete;
    PooledWriter& operator=(const PooledWriter&) = delete;

    NetWriter& operator*() const { return *writer; }

private:
    World& world;
    std::unique_ptr<NetWriter> writer;
};

}  // namespace engine
