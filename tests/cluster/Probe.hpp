#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/NetworkBehaviour.hpp"

namespace engine::test {

// A networked test component that records every call it receives.
class Probe : public NetworkBehaviour {
public:
    Probe() {
        RegisterCommand("CmdPing", &Probe::CmdPing);
        RegisterCommand("CmdStart", &Probe::CmdStart);
        RegisterTargetRpc("TargetPong", &Probe::TargetPong);
        RegisterClientRpc("RpcStart", &Probe::RpcStart);
    }

    void CmdPing(std::int32_t value, const std::string& text) {
        pings.push_back(value);
        lastText = text;
    }
    void CmdStart() { SendRpc(&Probe::RpcStart); }
    void TargetPong(std::int32_t value) { pongs.push_back(value); }
    void RpcStart() { ++rpcStarts; }

    // Sending, for tests.
    bool Ping(std::int32_t value, const std::string& text = "") {
        return SendCommand(&Probe::CmdPing, value, text);
    }
    bool SendStart() { return SendCommand(&Probe::CmdStart); }
    bool Pong(ConnectionId connection, std::int32_t value) {
        return SendTarget(connection, &Probe::TargetPong, value);
    }
    bool BroadcastStart() { return SendRpc(&Probe::RpcStart); }

    std::vector<std::int32_t> pings;
    std::vector<std::int32_t> pongs;
    std::string lastText;
    int rpcStarts = 0;
};

// A second component with a call of the same name: calls are keyed by component type too.
class OtherProbe : public NetworkBehaviour {
public:
    OtherProbe() { RegisterCommand("CmdPing", &OtherProbe::CmdPing); }
    void CmdPing(std::int32_t value) { pings.push_back(value); }
    bool Ping(std::int32_t value) { return SendCommand(&OtherProbe::CmdPing, value); }

    std::vector<std::int32_t> pings;
};

}  // namespace engine::test
