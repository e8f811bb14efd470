#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A loopback listener that answers each request it reads with the next of its scripted replies,
// byte for byte, one connection at a time. It stands in for a service that answers in ways the
// real one never does.
class ScriptedHttpPeer {
public:
    struct Reply {
        std::string bytes;
        bool close = false;   // the connection ends after the reply
        bool silent = false;  // nothing is sent; the connection waits for the client to end it
    };

    explicit ScriptedHttpPeer(std::vector<Reply> script);
    ~ScriptedHttpPeer();
    ScriptedHttpPeer(const ScriptedHttpPeer&) = delete;
    ScriptedHttpPeer& operator=(const ScriptedHttpPeer&) = delete;

    int Port() const { return port; }
    int Accepted() const { return accepted; }
    int Ended() const { return ended; }
    // Each request as read: its head and the body its length announced.
    std::vector<std::string> Requests() const;

private:
    void Serve();
    // False when the client ended the connection or the peer is stopping.
    bool ReadRequest(int connection, std::string& pending, std::string& request);
    bool Wait(int fd) const;

    std::vector<Reply> script;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> accepted{0}, ended{0};
    mutable std::mutex mutex;
    std::vector<std::string> requests;
    std::thread thread;
};
