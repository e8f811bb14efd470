#include "backend/client/HttpTransport.hpp"

#include "backend/shared/PercentEncoded.hpp"

namespace backend {

std::unique_ptr<httplib::Client> HttpTransport::Connect(bool streaming) const {
    std::string origin =
        (options.tls ? "https://" : "http://") + options.host + ":" + std::to_string(options.port);
    auto client = std::make_unique<httplib::Client>(origin);
    client->set_connection_timeout(options.connectTimeout);
    // A listener's stream is quiet between changes; the service pings it every few seconds.
    client->set_read_timeout(streaming ? std::chrono::milliseconds(15000) : options.readTimeout);
    client->set_keep_alive(!streaming);
    // On a kept connection a request must not wait for the answer to the previous one to be
    // acknowledged.
    client->set_tcp_nodelay(true);
    if (options.tls && !options.caCertFile.empty())
        client->set_ca_cert_path(options.caCertFile.c_str());
    return client;
}

BackendError HttpTransport::NetworkError(httplib::Error error) {
    return {BackendError::kNetwork, "network error: " + httplib::to_string(error), 0};
}

BackendError HttpTransport::ErrorOf(int status, const std::string& body) {
    auto json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_object() && json.contains("error") && json["error"].is_object()) {
        const auto& error = json["error"];
        return {error.value("code", 0), error.value("message", std::string()), status};
    }
    return {BackendError::kInvalidResponse, "the service answered " + std::to_string(status),
            status};
}

BackendResult<nlohmann::json> HttpTransport::Send(httplib::Client& client,
                                                  const std::string& method,
                                                  const std::string& target,
                                                  const nlohmann::json* body,
                                                  const std::string& authorization) {
    httplib::Headers headers;
    if (!authorization.empty()) headers.emplace("Authorization", authorization);
    std::string text = body ? body->dump() : std::string();
    auto result = [&] {
        if (method == "GET") return client.Get(target, headers);
        if (method == "PUT") return client.Put(target, headers, text, "application/json");
        if (method == "PATCH") return client.Patch(target, headers, text, "application/json");
        return client.Post(target, headers, text, "application/json");
    }();
    BackendResult<nlohmann::json> answer;
    if (!result) {
        answer.error = NetworkError(result.error());
        return answer;
    }
    if (result->status < 200 || result->status >= 300) {
        answer.error = ErrorOf(result->status, result->body);
        return answer;
    }
    // Every answer of the service is an object; callers read its fields without looking first.
    answer.value = nlohmann::json::parse(result->body, nullptr, false);
    if (!answer.value.is_object())
        answer.error = BackendError{BackendError::kInvalidResponse,
                                    "the answer is not a JSON object", result->status};
    return answer;
}

std::string HttpTransport::EncodePath(const std::string& path) {
    std::string out;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto slash = path.find('/', start);
        std::string key =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!key.empty()) out += "/" + PercentEncoded(key);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return out;
}

}  // namespace backend
