#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/net/EnetClientTransport.hpp"
#include "engine/net/TransportEvents.hpp"

// What every bot needs to be let in.
struct LoadBotSettings {
    std::string address = "127.0.0.1";
    std::uint16_t port = 7777;
    std::string buildVersion;
    std::string dataHash;
    float runningSpeed = 4;     // units per second, the character's running speed
    double poseInterval = 0.1;  // seconds between two poses, as the client sends them
    float roamRadius = 150;     // waypoints are drawn this far around the spawn point
};

// One protocol-level player: its own ENet connection (the game's own client transport, so that
// it speaks the same packets); it shakes hands with a development token, asks for its
// character, then runs between random waypoints and sends its pose at the client's rate.
// Everything the server sends is received and counted; only the few messages of the join are
// read.
class LoadBot {
public:
    enum class State { Connecting, Handshake, Joining, Playing, Dropped };
    using Clock = std::chrono::steady_clock;

    LoadBot(const LoadBotSettings& settings, int number);
    ~LoadBot();
    LoadBot(const LoadBot&) = delete;
    LoadBot& operator=(const LoadBot&) = delete;

    // Runs one step of the bot's own frame: receives, moves, sends.
    void Step(Clock::time_point now);

    State GetState() const { return state.load(); }
    bool Playing() const { return state.load() == State::Playing; }
    bool Dropped() const { return state.load() == State::Dropped; }
    // Seconds from the connection attempt until the character arrived; negative before.
    double JoinSeconds() const { return joinSeconds.load(); }
    // Messages, and their bytes, that the server sent to this bot so far.
    std::uint64_t ReceivedBytes() const { return receivedBytes.load(); }
    std::uint64_t ReceivedMessages() const { return receivedMessages.load(); }

private:
    void HandleMessage(std::span<const std::uint8_t> bytes);
    void SendCommand(std::uint32_t netId, std::uint32_t callId, std::span<const std::uint8_t> args,
                     bool reliable);
    void Walk(double dt);
    void SendPose();
    void PickWaypoint();

    const LoadBotSettings& settings;
    std::string accountId;
    std::string nickname;
    std::unique_ptr<engine::EnetClientTransport> transport;
    engine::TransportEvents events;
    std::mt19937 random;
    Clock::time_point started;
    Clock::time_point lastStep;
    double sinceLastPose = 0;

    std::uint32_t playerManagerId = 0;
    std::uint32_t characterId = 0;
    engine::Vec3 spawnPoint{0};
    engine::Vec3 position{0};
    engine::Vec3 waypoint{0};
    float yaw = 0;

    std::atomic<State> state{State::Connecting};
    std::atomic<double> joinSeconds{-1};
    std::atomic<std::uint64_t> receivedBytes{0};
    std::atomic<std::uint64_t> receivedMessages{0};
};
