/*
 * Creates one instance of each registered component type, asks the networked ones for their
 * declared calls and formats each call as a line of text. The lines pass through an ordered set,
 * which both sorts them and drops duplicates, so the result does not depend on registration order.
 */
#include "game/app/RemoteCallListing.hpp"

#include <memory>
#include <set>
#include <sstream>

#include "engine/net/NetworkBehaviour.hpp"

namespace game {

namespace {
const char* KindName(engine::CallKind kind) {
    switch (kind) {
        case engine::CallKind::Command:
            return "Command";
        case engine::CallKind::TargetRpc:
            return "TargetRpc";
        case engine::CallKind::ClientRpc:
            return "ClientRpc";
    }
    // Reached only by a value outside the three enumerators; a new call kind needs its own case
    // above.
    return "?";
}

const char* ChannelName(engine::Channel channel) {
    return channel == engine::Channel::Reliable ? "Reliable" : "Unreliable";
}

std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string Line(const engine::RemoteCall& call) {
    std::string line = *call.component + "." + call.name + " " + KindName(call.kind) + " " +
                       ChannelName(call.channel) + " (";
    const std::vector<std::string> parameters = call.parameterTypes();
    for (std::size_t i = 0; i < parameters.size(); ++i) line += (i ? ", " : "") + parameters[i];
    line += ")";
    // The budget is printed for commands alone; both rpc kinds end at the parameter list. A
    // command with rate 10 and burst 20 ends in "calls 10/s burst 20", a query with rate 2 in
    // "query 2/s", without its burst.
    if (call.kind != engine::CallKind::Command) return line;
    const engine::CallBudget& budget = call.budget;
    if (budget.kind == engine::CallBudget::Kind::Query)
        return line + " query " + Number(budget.perSecond) + "/s";
    return line + " calls " + Number(budget.perSecond) + "/s burst " + Number(budget.burst);
}
}  // namespace

std::string RemoteCallListing(const engine::ComponentTypes& types) {
    // Calls are declared in the constructor: a copy made outside any world shows them all. A type
    // registered under several names lists once.
    std::set<std::string> lines;
    for (const std::string& name : types.Names()) {
        std::unique_ptr<engine::Component> component = types.Create(name);
        // The cast gives null for a component that is not networked, which then adds no lines.
        if (auto* networked = dynamic_cast<engine::NetworkBehaviour*>(component.get()))
            for (const engine::RemoteCall& call : networked->Calls()) lines.insert(Line(call));
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace game
