/*
 * Plays one simulated player against a server, from connection to steady movement. Each Step
 * drains the transport's events, and the messages among them move the state from Handshake through
 * Joining to Playing; only then does the bot walk and send poses. Join commands go out from inside
 * the event handling, poses after it, and one flush ends the step. Dropped is final: a failed
 * connect, a refusal or a disconnect leads there, and later steps do nothing.
 */
#include "bench/load/LoadBot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/net/MessageType.hpp"
#include "engine/net/NetReader.hpp"
#include "engine/net/NetWriter.hpp"
#include "engine/net/RemoteCall.hpp"

namespace {
using engine::MessageType;

// Ids derived from the class and method names, so changing either string changes the call that is
// addressed. kNeedSpawn is the one the bot receives; the others it sends.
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

// The settings are held by reference, so the caller's object must outlive the bot. The seed
// depends on the number alone (bot 1 gets 7936), so a bot draws the same random sequence in every
// run.
LoadBot::LoadBot(const LoadBotSettings& settings, int number)
    : settings(settings), random(static_cast<std::uint32_t>(number) * 7919u + 17u) {
    char name[32];
    std::snprintf(name, sizeof name, "loadbot%04d", number);
    accountId = name;
    nickname = std::string("Load bot ") + std::to_string(number);
    // Taken before Connect, so the join time includes setting up the connection.
    started = lastStep = Clock::now();
    transport = std::make_unique<engine::EnetClientTransport>();
    std::string error;
    if (!transport->Connect(settings.address, settings.port, error)) state = State::Dropped;
}

LoadBot::~LoadBot() {
    if (state != State::Dropped) transport->Disconnect();
}

void LoadBot::Step(Clock::time_point now) {
    if (state == State::Dropped) return;
    events.clear();
    transport->Poll(events);
    for (engine::TransportEvent& event : events) {
        // An earlier event of the same batch may have dropped the bot; the rest is then left
        // unhandled.
        if (state == State::Dropped) break;
        switch (event.type) {
            case engine::TransportEvent::Type::Connected: {
                state = State::Handshake;
                engine::NetWriter hello;
                hello.WriteByte(static_cast<std::uint8_t>(MessageType::Hello));
                hello.WriteText(settings.buildVersion);
                hello.WriteText(settings.dataHash);
                hello.WriteText("dev:" + accountId + ":" + nickname);
                transport->Send(engine::Channel::Reliable, hello.Bytes());
                break;
            }
            case engine::TransportEvent::Type::Disconnected:
                state = State::Dropped;
                break;
            case engine::TransportEvent::Type::Data:
                receivedBytes += event.data.size();
                ++receivedMessages;
                HandleMessage(event.data);
                break;
            case engine::TransportEvent::Type::Error:
                break;
        }
    }
    // A gap of 1 s counts as 0.25 s, which is 1 unit of running at speed 4 instead of 4. The
    // excess is discarded, not caught up in later steps.
    const double dt = std::min(std::chrono::duration<double>(now - lastStep).count(), kLongestStep);
    lastStep = now;
    if (state == State::Playing) {
        Walk(dt);
        sinceLastPose += dt;
        if (sinceLastPose >= settings.poseInterval) {
            // Starts again from zero rather than subtracting the interval, so a long step sends
            // one pose and no burst follows.
            sinceLastPose = 0;
            SendPose();
        }
    }
    if (state != State::Dropped) transport->Flush();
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
            // One check covers all the reads above, and it must precede the dereference of key.
            if (reader.Failed() || !owned || !key) return;
            // Zero means no manager yet, so only the first owned one triggers the request.
            if (*key == "PlayerManager" && playerManagerId == 0) {
                playerManagerId = netId;
                engine::NetWriter args;
                args.WriteText(accountId);
                SendCommand(netId, kReferenceRequest, args.Bytes(), true);
            } else if (*key == "Character" && state == State::Joining) {
                characterId = netId;
                // Must be set before PickWaypoint, which draws around spawnPoint.
                spawnPoint = position = at;
                PickWaypoint();
                // Stored before the state changes, so a thread that sees Playing also finds a join
                // time that is no longer negative.
                joinSeconds = std::chrono::duration<double>(Clock::now() - started).count();
                state = State::Playing;
            }
            return;
        }
        case MessageType::ClientCall: {
            const std::uint32_t netId = reader.ReadUInt32();
            const std::uint32_t callId = reader.ReadUInt32();
            // Until the owned manager has spawned, its id is zero and there is nothing to answer
            // for.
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
    if (state == State::Dropped) return;
    engine::NetWriter writer;
    writer.WriteByte(static_cast<std::uint8_t>(MessageType::Command));
    writer.WriteUInt32(netId);
    writer.WriteUInt32(callId);
    writer.WriteBytes(args);
    transport->Send(reliable ? engine::Channel::Reliable : engine::Channel::Unreliable,
                    writer.Bytes());
}

void LoadBot::PickWaypoint() {
    // The offsets are drawn per axis, so the area is a square: with a radius of 150 a corner lies
    // about 212 units away. Height stays that of the spawn point.
    std::uniform_real_distribution<float> offset(-settings.roamRadius, settings.roamRadius);
    waypoint = spawnPoint + engine::Vec3(offset(random), 0, offset(random));
}

void LoadBot::Walk(double dt) {
    engine::Vec3 toward = waypoint - position;
    toward.y = 0;
    const float left = glm::length(toward);
    const float step = settings.runningSpeed * static_cast<float>(dt);
    // Arrival snaps to the waypoint and drops the rest of the step. It also catches a distance of
    // zero, which keeps the division below defined.
    if (left <= step) {
        position = waypoint;
        PickWaypoint();
        return;
    }
    position += toward * (step / left);
    // Yaw 0 faces +z and a quarter turn faces +x, matching the rotation about y in SendPose.
    yaw = std::atan2(toward.x, toward.z);
}

void LoadBot::SendPose() {
    engine::NetWriter args;
    args.WriteVector(position);
    args.WriteRotation(glm::angleAxis(yaw, engine::Vec3(0, 1, 0)));
    // Sent unreliably, as the next pose supersedes a lost one.
    SendCommand(characterId, kPose, args.Bytes(), false);
}
