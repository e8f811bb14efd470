/*
 * Lends writers from a per-thread free list that grows only when a borrow finds it empty.
 */
#include "engine/net/PooledWriter.hpp"

#include <vector>

namespace engine {

namespace {
thread_local std::vector<std::unique_ptr<NetWriter>> freeWriters;
}  // namespace

PooledWriter::PooledWriter() {
    if (freeWriters.empty()) {
        writer = std::make_unique<NetWriter>();
        return;
    }
    writer = std::move(freeWriters.back());
    freeWriters.pop_back();
    // Cleared on reuse, since the destructor returns it as is.
    writer->Clear();
}

PooledWriter::~PooledWriter() {
    freeWriters.push_back(std::move(writer));
}

}  // namespace engine
