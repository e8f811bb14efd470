#include "apps/standin/StoreStandin.hpp"

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {
void Answer(httplib::Response& response, int status, const nlohmann::json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}
}  // namespace

StoreStandin::StoreStandin(const ReceiptSigner& signer) : signer(signer) {
    server.set_payload_max_length(4096);
    server.Post("/purchase", [this](const httplib::Request& request, httplib::Response& response) {
        const auto body = nlohmann::json::parse(request.body, nullptr, false);
        if (!body.is_object() || !body.contains("productId") || !body["productId"].is_string())
            return Answer(response, 400, {{"error", "a purchase needs a \"productId\" text"}});
        const std::string productId = body["productId"].get<std::string>();
        if (productId.empty() || productId.size() > kMaxProductIdBytes)
            return Answer(response, 400, {{"error", "the product id is empty or too long"}});
        Answer(response, 200,
               {{"productId", productId}, {"receipt", this->signer.Sign(productId)}});
    });
}

StoreStandin::~StoreStandin() {
    Stop();
}

int StoreStandin::Start(const std::string& host, int port) {
    const int bound =
        port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    if (bound < 0)
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    serving = std::thread([this] { server.listen_after_bind(); });
    // A stop that comes before the server loop runs would be lost.
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return bound;
}

void StoreStandin::Stop() {
    server.stop();
    if (serving.joinable()) serving.join();
}
