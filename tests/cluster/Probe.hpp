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
        RegisterCommand("CmdPing", &Probe::CmdPing, CallBudget::Calls(100, 100));
        RegisterCommand("CmdStart", &Probe::CmdStart, CallBudget::Calls(100, 100));
        RegisterCommand("CmdAsk", &Probe::CmdAsk, CallBudget::Query(2));
        RegisterCommand("CmdAct", &Probe::CmdAct, CallBudget::Calls(10, 20));
        RegisterTargetRpc("TargetPong", &Probe::TargetPong);
        RegisterClientRpc("RpcStart", &Probe::RpcStart);
    }

    void CmdPing(std::int32_t value, const std::string& text) {
        pings.push_back(value);
        lastText = text;
    }
    void CmdStart() { SendRpc(&Probe::RpcStart); }
    void CmdAsk(std::int32_t value) { asks.push_back(value); }
    void CmdAct(std::int32_t value) { acts.push_back(value); }
    void TargetPong(std::int32_t value) { pongs.push_back(value); }
    void RpcStart() { ++rpcStarts; }

    // Sending, for tests.
    bool Ping(std::int32_t value, const std::string& text = "") {
        return SendCommand(&Probe::CmdPing, value, text);
    }
    bool SendStart() { return SendCommand(&Probe::CmdStart); }
    bool Ask(std::int32_t value) { return SendCommand(&Probe::CmdAsk, value); }
    bool Act(std::int32_t value) { return SendCommand(&Probe::CmdAct, value); }
    bool Pong(ConnectionId connection, std::int32_t value) {
        return SendTarget(connection, &Probe::TargetPong, value);
    }
    bool BroadcastStart() { return SendRpc(&Probe::RpcStart); }

    std::vector<std::int32_t> pings;
    std::vector<std::int32_t> pongs;
    std::vector<std::int32_t> asks;  // a query: at most 2 a second
    std::vector<std::int32_t> acts;  // an action: 20 at once, 10 a second
    std::string lastText;
    int rpcStarts = 0;
};

// A second component with a call of the same name: calls are keyed by component type too.
class OtherProbe : public NetworkBehaviour {
public:
    OtherProbe() { RegisterCommand("CmdPing", &OtherProbe::CmdPing, CallBudget::Calls(100, 100)); }
    void CmdPing(std::int32_t value) { pings.push_back(value); }
    bool Ping(std::int32_t value) { return SendCommand(&OtherProbe::CmdPing, value); }

    std::vector<std::int32_t> pings;
};

}  // namespace engine::test
