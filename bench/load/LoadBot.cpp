#include "bench/load/LoadBot.hpp"

#include <enet/enet.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/net/EnetLibrary.hpp"
#include "engine/net/MessageType.hpp"
#include "engine/net/NetReader.hpp"
#include "engine/net/NetWriter.hpp"
#include "engine/net/RemoteCall.hpp"

namespace {
using engine::MessageType;

const std::uint32_t kReferenceRequest =
    engine::RemoteCallId("game::PlayerManager", "CmdCharacterReferenceRequest");
const std::uint32_t kSpawnCharacter =
    engine::RemoteCallId("game::PlayerManager", "CmdSpawnCharacter");
const std::uint32_t kNeedSpawn =
    engine::RemoteCallId("game::PlayerManager", "TargetIntermediateForSpawn");
const std::uint32_t kPose =
    engine::RemoteCallId("engine::MyTransformSync", "CmdUpdatePositionRotation");

constexpr double kLongestStep = 0.25;  // seconds; a stalled bot does not leap
}  // namespace

LoadBot::LoadBot(const LoadBotSettings& settings, int number)
    : settings(settings), random(static_cast<std::uint32_t>(number) * 7919u + 17u) {
    char name[32];
    std::snprintf(name, sizeof name, "loadbot%04d", number);
    accountId = name;
    nickname = std::string("Load bot ") + std::to_string(number);
    engine::EnsureEnetInitialised();
    started = lastStep = Clock::now();
    ENetAddress server{};
    host = enet_host_create(nullptr, 1, engine::kChannelCount, 0, 0);
    if (!host || enet_address_set_host_ip(&server, settings.address.c_str()) != 0) {
        state = State::Dropped;
        return;
    }
    server.port = settings.port;
    peer = enet_host_connect(host, &server, engine::kChannelCount, 0);
    if (!peer) state = State::Dropped;
}

LoadBot::~LoadBot() {
    if (!host) return;
    if (peer && state != State::Dropped) {
        enet_peer_disconnect_now(peer, 0);
        enet_host_flush(host);
    }
    enet_host_destroy(host);
}

void LoadBot::Step(Clock::time_point now) {
    if (state == State::Dropped || !host) return;
    ENetEvent event;
    while (state != State::Dropped && enet_host_service(host, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                state = State::Handshake;
                engine::NetWriter hello;
                hello.WriteByte(static_cast<std::uint8_t>(MessageType::Hello));
                hello.WriteText(settings.buildVersion);
                hello.WriteText(settings.dataHash);
                hello.WriteText("dev:" + accountId + ":" + nickname);
                engine::SendPacket(peer, engine::Channel::Reliable, hello.Bytes());
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                state = State::Dropped;
                peer = nullptr;
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                HandleMessage({event.packet->data, event.packet->dataLength});
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    const double dt = std::min(std::chrono::duration<double>(now - lastStep).count(), kLongestStep);
    lastStep = now;
    if (state == State::Playing) {
        Walk(dt);
        sinceLastPose += dt;
        if (sinceLastPose >= settings.poseInterval) {
            sinceLastPose = 0;
            SendPose();
        }
    }
    receivedBytes = host->totalReceivedData;
    receivedPackets = host->totalReceivedPackets;
    enet_host_flush(host);
}

void LoadBot::HandleMessage(std::span<const std::uint8_t> bytes) {
    engine::NetReader reader(bytes);
    const auto type = static_cast<MessageType>(reader.ReadByte());
    switch (type) {
        case MessageType::Welcome:
            if (state != State::Handshake) return;
            state = State::Joining;
            return;
        case MessageType::Refused:
            state = State::Dropped;
            return;
        case MessageType::Spawn: {
            const std::uint32_t netId = reader.ReadUInt32();
            const engine::NetText key = reader.ReadText();
            reader.ReadUInt32();  // scene id
            const bool owned = reader.ReadFlag();
            const engine::Vec3 at = reader.ReadVector();
            if (reader.Failed() || !owned || !key) return;
            if (*key == "PlayerManager" && playerManagerId == 0) {
                playerManagerId = netId;
                engine::NetWriter args;
                args.WriteText(accountId);
                SendCommand(netId, kReferenceRequest, args.Bytes(), true);
            } else if (*key == "Character" && state == State::Joining) {
                characterId = netId;
                spawnPoint = position = at;
                PickWaypoint();
                joinSeconds = std::chrono::duration<double>(Clock::now() - started).count();
                state = State::Playing;
            }
            return;
        }
        case MessageType::ClientCall: {
            const std::uint32_t netId = reader.ReadUInt32();
            const std::uint32_t callId = reader.ReadUInt32();
            if (reader.Failed() || netId != playerManagerId || callId != kNeedSpawn) return;
            engine::NetWriter args;
            args.WriteText(accountId);
            args.WriteText(nickname);
            SendCommand(netId, kSpawnCharacter, args.Bytes(), true);
            return;
        }
        default:
            return;
    }
}

void LoadBot::SendCommand(std::uint32_t netId, std::uint32_t callId,
                          std::span<const std::uint8_t> args, bool reliable) {
    if (!peer) return;
    engine::NetWriter writer;
    writer.WriteByte(static_cast<std::uint8_t>(MessageType::Command));
    writer.WriteUInt32(netId);
    writer.WriteUInt32(callId);
    writer.WriteBytes(args);
    engine::SendPacket(peer, reliable ? engine::Channel::Reliable : engine::Channel::Unreliable,
                       writer.Bytes());
}

void LoadBot::PickWaypoint() {
    std::uniform_real_distribution<float> offset(-settings.roamRadius, settings.roamRadius);
    waypoint = spawnPoint + engine::Vec3(offset(random), 0, offset(random));
}

void LoadBot::Walk(double dt) {
    engine::Vec3 toward = waypoint - position;
    toward.y = 0;
    const float left = glm::length(toward);
    const float step = settings.runningSpeed * static_cast<float>(dt);
    if (left <= step) {
        position = waypoint;
        PickWaypoint();
        return;
    }
    position += toward * (step / left);
    yaw = std::atan2(toward.x, toward.z);
}

void LoadBot::SendPose() {
    engine::NetWriter args;
    args.WriteVector(position);
    args.WriteRotation(glm::angleAxis(yaw, engine::Vec3(0, 1, 0)));
    SendCommand(characterId, kPose, args.Bytes(), false);
}
