/*
 * Registers the purchase route, which checks the posted JSON and answers with a signed receipt.
 * The handler captures this object and reaches the signer by reference, so both must outlive the
 * serving.
 */
#include "apps/standin/StoreStandin.hpp"

#include <nlohmann/json.hpp>

namespace {
void Answer(httplib::Response& response, int status, const nlohmann::json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}
}  // namespace

StoreStandin::StoreStandin(const ReceiptSigner& signer, httplib::Server& server) : signer(signer) {
    server.Post("/purchase", [this](const httplib::Request& request, httplib::Response& response) {
        // With exceptions off, malformed JSON becomes a discarded value, which is no object and so
        // gets the 400 below.
        const auto body = nlohmann::json::parse(request.body, nullptr, false);
        if (!body.is_object() || !body.contains("productId") || !body["productId"].is_string())
            return Answer(response, 400, {{"error", "a purchase needs a \"productId\" text"}});
        const std::string productId = body["productId"].get<std::string>();
        // Counts bytes, not letters: 64 two-byte letters just fit into 128.
        if (productId.empty() || productId.size() > kMaxProductIdBytes)
            return Answer(response, 400, {{"error", "the product id is empty or too long"}});
        Answer(response, 200,
               {{"productId", productId}, {"receipt", this->signer.Sign(productId)}});
    });
}
