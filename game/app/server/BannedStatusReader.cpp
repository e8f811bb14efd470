/*
 * Asks the backend for one field of the account with a blocking request, percent-encoding the id
 * so that it stays a single path segment.
 */
#include "game/app/server/BannedStatusReader.hpp"

#include <chrono>

#include "backend/client/HttpTransport.hpp"
#include "backend/shared/PercentEncoded.hpp"

namespace game {

std::optional<bool> BannedStatusReader::IsBanned(const std::string& accountId) const {
    backend::HttpConnection connection(
        {host, port, false, {}, std::chrono::seconds(1), std::chrono::seconds(2)});
    auto answer = backend::HttpTransport::Send(
        connection, "GET", "/v1/db/users/" + backend::PercentEncoded(accountId) + "/Banned",
        nullptr, "Service " + serviceKey);
    if (!answer.Ok()) return std::nullopt;
    // An absent value falls back to json null, which is not true, so the account counts as not
    // banned.
    return answer.value.value("value", nlohmann::json()) == nlohmann::json(true);
}

}  // namespace game
