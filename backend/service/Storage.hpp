#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/service/JsonTree.hpp"

namespace backend {

// One transaction over the stored leaves. Nothing it wrote is visible to others before Commit;
// a transaction dropped without Commit is rolled back.
class StorageTransaction {
public:
    virtual ~StorageTransaction() = default;

    // Leaves at `path` and below it, ordered by path text.
    virtual std::vector<LeafRow> ReadSubtree(const TreePath& path) = 0;
    // Keys of the children of `parent` whose leaf at `child` (a relative path) has `leaf` as its
    // JSON text.
    virtual std::vector<std::string> FindChildrenWhere(const TreePath& parent,
                                                       const TreePath& child,
                                                       const std::string& leaf) = 0;
    // Deletes the leaves at and below `path` and any leaf at an ancestor of it.
    virtual void Clear(const TreePath& path) = 0;
    virtual void Insert(const std::vector<LeafRow>& rows) = 0;
    virtual void Commit() = 0;

    // Puts a normalized value at `path` in place of whatever was at, below or above it.
    void Replace(const TreePath& path, const Json& normalized) {
        std::vector<LeafRow> rows;
        JsonTree::Flatten(normalized, path, rows);
        Clear(path);
        Insert(rows);
    }
};

// Where the tree lives. Writes are serialised by the caller (one write transaction at a time);
// reads may run alongside.
class Storage {
public:
    virtual ~Storage() = default;
    virtual std::unique_ptr<StorageTransaction> BeginRead() = 0;
    virtual std::unique_ptr<StorageTransaction> BeginWrite() = 0;
};

}  // namespace backend
