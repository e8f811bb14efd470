#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define FH_POOL_POISON(at, size) ASAN_POISON_MEMORY_REGION(at, size)
#define FH_POOL_UNPOISON(at, size) ASAN_UNPOISON_MEMORY_REGION(at, size)
#else
#define FH_POOL_POISON(at, size) ((void)(at), (void)(size))
#define FH_POOL_UNPOISON(at, size) ((void)(at), (void)(size))
#endif

namespace engine {

// Objects of one type in blocks that never move, their places reused through a free list: many
// objects made together sit close together, and making or freeing one asks the allocator for
// nothing once the pool has grown. A freed place reads as freed memory to the address sanitizer.
template <class T, std::size_t PerBlock = 64>
class SlotPool {
public:
    SlotPool() = default;
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;
    ~SlotPool() {
        ForEach([](T& object) { object.~T(); });
        for (auto& block : blocks)
            for (Slot& slot : *block) FH_POOL_UNPOISON(slot.storage, sizeof(T));
    }

    template <class... Args>
    T& Make(Args&&... args) {
        if (free.empty()) Grow();
        Slot* slot = free.back();
        free.pop_back();
        FH_POOL_UNPOISON(slot->storage, sizeof(T));
        T* made = ::new (slot->storage) T(std::forward<Args>(args)...);
        slot->live = true;
        ++count;
        return *made;
    }

    // `object` must come from this pool.
    void Free(T& object) {
        Slot* slot = reinterpret_cast<Slot*>(&object);
        object.~T();
        slot->live = false;
        FH_POOL_POISON(slot->storage, sizeof(T));
        free.push_back(slot);
        --count;
    }

    std::size_t Size() const { return count; }

    // Every live object, in the order of their places.
    template <class Visit>
    void ForEach(Visit&& visit) {
        for (auto& block : blocks)
            for (Slot& slot : *block)
                if (slot.live) visit(*std::launder(reinterpret_cast<T*>(slot.storage)));
    }

private:
    struct Slot {
        alignas(T) std::byte storage[sizeof(T)];
        bool live = false;
    };

    void Grow() {
        blocks.push_back(std::make_unique<std::array<Slot, PerBlock>>());
        // Handed out from the block's start, so that objects made in a row sit in a row.
        for (auto slot = blocks.back()->rbegin(); slot != blocks.back()->rend(); ++slot) {
            FH_POOL_POISON(slot->storage, sizeof(T));
            free.push_back(&*slot);
        }
    }

    std::vector<std::unique_ptr<std::array<Slot, PerBlock>>> blocks;
    std::vector<Slot*> free;
    std::size_t count = 0;
};

}  // namespace engine
