#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "backend/service/SqliteConnection.hpp"
#include "backend/service/Storage.hpp"

namespace backend {

// The embedded default: one row per leaf (path text, JSON scalar), subtrees read as ranges of
// the path index. One connection writes; readers take connections from a small pool.
class SqliteStorage : public Storage {
public:
    explicit SqliteStorage(std::filesystem::path file);
    ~SqliteStorage() override;

    std::unique_ptr<StorageTransaction> BeginRead() override;
    std::unique_ptr<StorageTransaction> BeginWrite() override;

    struct Connection;

private:
    friend class SqliteTransaction;
    std::unique_ptr<Connection> TakeReader();
    void ReturnReader(std::unique_ptr<Connection> connection);

    std::filesystem::path file;
    std::unique_ptr<Connection> writer;
    std::mutex writerMutex;
    std::mutex readersMutex;
    std::vector<std::unique_ptr<Connection>> readers;
};

}  // namespace backend
