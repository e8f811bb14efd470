/*
 * Binds on the caller's thread, so that a taken port throws from Start, then serves on a thread of
 * its own until Stop ends the loop and joins it.
 */
#include "apps/standin/StandinServer.hpp"

#include <chrono>
#include <stdexcept>

StandinServer::StandinServer() {
    server.set_payload_max_length(8192);
}

StandinServer::~StandinServer() {
    Stop();
}

int StandinServer::Start(const std::string& host, int port) {
    const int bound =
        port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    if (bound < 0)
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    serving = std::thread([this] { server.listen_after_bind(); });
    // A stop that comes before the server loop runs would be lost.
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return bound;
}

void StandinServer::Stop() {
    server.stop();
    // The destructor calls Stop again after an explicit one; the thread is then no longer
    // joinable.
    if (serving.joinable()) serving.join();
}
