#include "game/connection/OnlineCountWriter.hpp"

namespace game {

OnlineCountWriter::OnlineCountWriter(engine::World& world,
                                     std::unique_ptr<backend::BackendClient> backend,
                                     std::string serverName)
    : world(world), backend(std::move(backend)), path("servers/" + serverName + "/serverOnline") {}

void OnlineCountWriter::Write(std::int32_t onlineCount) {
    // The result arrives on a worker thread; its log line joins the world's log on the main
    // loop (the log belongs to that thread).
    engine::World* target = &world;
    backend->Set(
        path, std::to_string(onlineCount), {},
        [target](const backend::BackendResult<backend::Done>& result) {
            std::string line =
                result.Ok() ? "Server online status updated successfully."
                            : "Failed to update server online status: " + result.error->message;
            bool failed = !result.Ok();
            target->Post([target, line, failed] {
                if (failed)
                    target->GetLog().Error(line);
                else
                    target->GetLog().Info(line);
            });
        },
        backend::Delivery::Worker);
}

}  // namespace game
