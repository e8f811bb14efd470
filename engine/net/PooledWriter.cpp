#include "engine/net/PooledWriter.hpp"

#include <vector>

#include "engine/core/World.hpp"

namespace engine {

namespace {
struct WriterPool {
    std::vector<std::unique_ptr<NetWriter>> free;
};
}  // namespace

PooledWriter::PooledWriter(World& world) : world(world) {
    auto& free = world.Statics<WriterPool>().free;
    if (free.empty()) {
        writer = std::make_unique<NetWriter>();
        return;
    }
    writer = std::move(free.back());
    free.pop_back();
    writer->Clear();
}

PooledWriter::~PooledWriter() {
    world.Statics<WriterPool>().free.push_back(std::move(writer));
}

}  // namespace engine
