#pragma once

#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "backend/client/BackendClientOptions.hpp"
#include "backend/client/BackendResult.hpp"
#include "backend/client/HttpConnection.hpp"

namespace backend {

// Makes connections to the service and turns one request into its JSON answer or its error.
class HttpTransport {
public:
    explicit HttpTransport(const BackendClientOptions& options) : options(options) {}

    // A kept connection for requests, made on its first use.
    std::unique_ptr<HttpConnection> Connect() const;
    // A listener's stream, read by the library's client as it comes.
    std::unique_ptr<httplib::Client> ConnectStream() const;

    // `method` is GET, PUT, PATCH or POST; `body` is sent when not null (an empty body with any
    // method but GET).
    static BackendResult<nlohmann::json> Send(HttpConnection& connection, const std::string& method,
                                              const std::string& target, const nlohmann::json* body,
                                              const std::string& authorization);
    // The error an answer stands for (its JSON error, or its status alone).
    static BackendError ErrorOf(int status, const std::string& body);

    // "a/b c" → "/a/b%20c": every byte but unreserved ones and "/" is escaped.
    static std::string EncodePath(const std::string& path);

private:
    BackendClientOptions options;
};

}  // namespace backend
