#pragma once

#include <memory>

#include "engine/net/NetWriter.hpp"

namespace engine {

// A cleared writer borrowed from the thread's pool for the span of one send, so that steady
// traffic encodes its calls without allocating. The pool is the thread's rather than the
// world's: a borrow then costs no search, and a world runs on one thread at a time.
class PooledWriter {
public:
    PooledWriter();
    ~PooledWriter();
    PooledWriter(const PooledWriter&) = delete;
    PooledWriter& operator=(const PooledWriter&) = delete;

    NetWriter& operator*() const { return *writer; }

private:
    std::unique_ptr<NetWriter> writer;
};

}  // namespace engine
