/*
 * Plays a scripted HTTP server on a thread of its own. The constructor binds and listens before it
 * starts the thread, so a client can connect as soon as the object exists. Serve takes one
 * connection at a time, has ReadRequest cut requests out of the byte stream, and answers each with
 * the next reply; the place in the script carries over from one connection to the next. Waits for
 * input go through Wait, so the destructor's flag can end them.
 */
#include "tests/backend/ScriptedHttpPeer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

ScriptedHttpPeer::ScriptedHttpPeer(std::vector<Reply> script) : script(std::move(script)) {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    // The address keeps port 0, so the system picks a free port and getsockname reads it back.
    socklen_t length = sizeof address;
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 4);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    thread = std::thread([this] { Serve(); });
}

ScriptedHttpPeer::~ScriptedHttpPeer() {
    // The flag must be set before the join: Wait looks at it again after each 20 ms poll. The
    // listener is closed last because the thread still polls it.
    stopping = true;
    thread.join();
    ::close(listener);
}

std::vector<std::string> ScriptedHttpPeer::Requests() const {
    std::lock_guard lock(mutex);
    return requests;
}

bool ScriptedHttpPeer::Wait(int fd) const {
    pollfd entry{fd, POLLIN, 0};
    while (!stopping)
        if (::poll(&entry, 1, 20) > 0) return true;
    return false;
}

bool ScriptedHttpPeer::ReadRequest(int connection, std::string& pending, std::string& request) {
    for (;;) {
        auto headEnd = pending.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            // A head of 60 bytes with a Content-Length of 5 needs 65 bytes in pending before it
            // counts as a request.
            std::size_t size = headEnd + 4;
            auto field = pending.find("Content-Length: ");
            if (field != std::string::npos && field < headEnd)
                size += std::stoul(pending.substr(field + 16));
            if (pending.size() >= size) {
                request = pending.substr(0, size);
                // Bytes past this request stay in pending for the next call.
                pending.erase(0, size);
                return true;
            }
        }
        char buffer[4096];
        if (!Wait(connection)) return false;
        ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        pending.append(buffer, static_cast<std::size_t>(got));
    }
}

void ScriptedHttpPeer::Serve() {
    std::size_t next = 0;
    while (Wait(listener)) {
        int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0) continue;
        ++accepted;
        std::string pending, request;
        while (next < script.size() && ReadRequest(connection, pending, request)) {
            {
                std::lock_guard lock(mutex);
                requests.push_back(request);
            }
            const Reply& reply = script[next++];
            if (reply.silent) {
                char byte;
                while (Wait(connection) && ::recv(connection, &byte, 1, 0) > 0) {
                }
                break;
            }
            ::send(connection, reply.bytes.data(), reply.bytes.size(), MSG_NOSIGNAL);
            if (reply.close) break;
        }
        ::close(connection);
        ++ended;
    }
}
