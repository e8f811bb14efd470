/*
 * Builds two kinds of connection from one set of options, one for requests and one for long
 * streams, and maps an exchange onto a JSON object or an error. Send folds three failures into the
 * result's error: no answer at all, a status outside 200 to 299, and an answer that is not an
 * object. Listeners use ErrorOf and EncodePath as well, so their errors and targets take the same
 * form.
 */
#include "backend/client/HttpTransport.hpp"

#include "backend/shared/PercentEncoded.hpp"

namespace backend {

std::unique_ptr<HttpConnection> HttpTransport::Connect() const {
    return std::make_unique<HttpConnection>(
        HttpConnection::Settings{options.host, options.port, options.tls, options.caCertFile,
                                 options.connectTimeout, options.readTimeout});
}

std::unique_ptr<httplib::Client> HttpTransport::ConnectStream() const {
    std::string origin =
        (options.tls ? "https://" : "http://") + options.host + ":" + std::to_string(options.port);
    auto client = std::make_unique<httplib::Client>(origin);
    client->set_connection_timeout(options.connectTimeout);
    // A listener's stream is quiet between changes; the service pings it every few seconds.
    client->set_read_timeout(std::chrono::milliseconds(15000));
    // A listener makes a new client for each attempt and sends one request on it, so there is
    // nothing to keep open.
    client->set_keep_alive(false);
    client->set_tcp_nodelay(true);
    if (options.tls && !options.caCertFile.empty())
        client->set_ca_cert_path(options.caCertFile.c_str());
    return client;
}

BackendError HttpTransport::ErrorOf(int status, const std::string& body) {
    // With exceptions off, malformed JSON gives a discarded value. That is not an object, so it
    // ends in the error made from the status alone.
    auto json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_object() && json.contains("error") && json["error"].is_object()) {
        const auto& error = json["error"];
        return {error.value("code", 0), error.value("message", std::string()), status};
    }
    return {BackendError::kInvalidResponse, "the service answered " + std::to_string(status),
            status};
}

BackendResult<nlohmann::json> HttpTransport::Send(HttpConnection& connection,
                                                  const std::string& method,
                                                  const std::string& target,
                                                  const nlohmann::json* body,
                                                  const std::string& authorization) {
    std::string text = body ? body->dump() : std::string();
    std::string failure;
    // Any method but GET carries a body, if only an empty one: the service reads it.
    auto result = connection.Exchange(method, target, authorization,
                                      method == "GET" ? nullptr : &text, failure);
    BackendResult<nlohmann::json> answer;
    if (!result) {
        // Status 0 marks a failure without an HTTP answer.
        answer.error = BackendError{BackendError::kNetwork, "network error: " + failure, 0};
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

// Escapes each key by itself so that the separators stay. Empty keys vanish: "a//b/" gives "/a/b",
// and "/" or an empty path gives an empty text.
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
