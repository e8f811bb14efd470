#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint32_t;

// A list of listeners that game code adds and removes at run time. Listeners added or removed
// while the event runs take effect from its next run.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener listener) {
        ListenerId id = nextId++;
        listeners.emplace_back(id, std::make_shared<Listener>(std::move(listener)));
        return id;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { listeners.clear(); }
    std::size_t ListenerCount() const { return listeners.size(); }

    void Invoke(Args... args) const {
        auto snapshot = listeners;
        for (const auto& entry : snapshot) (*entry.second)(args...);
    }

private:
    std::vector<std::pair<ListenerId, std::shared_ptr<Listener>>> listeners;
    ListenerId nextId = 1;
};

}  // namespace engine
