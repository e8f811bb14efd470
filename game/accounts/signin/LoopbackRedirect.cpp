/*
 * Runs a small HTTP server on its own thread and passes what it receives to the world's loop. The
 * handler copies the query into a posted task, which calls `arrived` only while this object
 * exists. Start binds first and then serves; the destructor stops the server before it joins the
 * thread.
 */
#include "game/accounts/signin/LoopbackRedirect.hpp"

#include <chrono>

#include "engine/core/World.hpp"

namespace game {

LoopbackRedirect::LoopbackRedirect(engine::World& world, Arrived arrived)
    : world(world), arrived(std::move(arrived)) {
    server.set_payload_max_length(0);
    server.Get("/callback", [this](const httplib::Request& request, httplib::Response& response) {
        std::map<std::string, std::string> query;
        // Oversized entries are left out while the rest still goes through, so a code of 1025
        // bytes looks like a missing one to the receiver. For a repeated key the first value
        // stays.
        for (const auto& [key, value] : request.params)
            if (key.size() <= 64 && value.size() <= 1024) query.emplace(key, value);
        std::weak_ptr<bool> life = alive;
        this->world.Post([this, life, query] {
            if (!life.expired()) this->arrived(query);
        });
        response.set_content(
            "<!DOCTYPE html><html><body><p>You can go back to the game now.</p></body></html>",
            "text/html; charset=utf-8");
    });
}

LoopbackRedirect::~LoopbackRedirect() {
    // No request runs once the server has stopped; tasks already posted then see the end.
    server.stop();
    if (serving.joinable()) serving.join();
    alive.reset();
}

std::string LoopbackRedirect::Start() {
    // Binding before the thread starts makes the port known for the address returned below.
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port < 0) return {};
    serving = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return "http://127.0.0.1:" + std::to_string(port) + "/callback";
}

}  // namespace game
