/*
 * Wraps an HTTP client so that a test gets a status and parsed JSON for each request. SignUp
 * returns the grant, Bearer turns it into an authorization value, and Send or Json passes that
 * along. Failures to connect or to parse do not throw in Send; they show in the answer.
 */
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>

#include <nlohmann/json.hpp>
#include <string>

// A plain HTTP view of the service for tests that check the wire answers.
struct HttpAnswer {
    // Stays 0 when no HTTP answer came, for instance when the connection was refused.
    int status = 0;
    nlohmann::json body;
    int Code() const { return body.contains("error") ? body["error"].value("code", 0) : 0; }
};

class TestHttp {
public:
    // `sourceAddress`: the loopback address the requests come from (the service limits some
    // things per address).
    explicit TestHttp(int port, const std::string& sourceAddress = {}) : client("127.0.0.1", port) {
        // Binding before the connect fixes the address the service sees; the port stays 0, so the
        // system picks one. The address is captured by value because the client calls this later,
        // when it opens a connection.
        if (!sourceAddress.empty())
            client.set_socket_options([sourceAddress](int socket) {
                sockaddr_in source{};
                source.sin_family = AF_INET;
                ::inet_pton(AF_INET, sourceAddress.c_str(), &source.sin_addr);
                ::bind(socket, reinterpret_cast<sockaddr*>(&source), sizeof source);
            });
        client.set_connection_timeout(std::chrono::seconds(5));
        client.set_read_timeout(std::chrono::seconds(30));
    }

    HttpAnswer Send(const std::string& method, const std::string& target,
                    const std::string& body = {}, const std::string& authorization = {}) {
        httplib::Headers headers;
        if (!authorization.empty()) headers.emplace("Authorization", authorization);
        // Any method other than GET, PUT and PATCH is sent as POST.
        auto result = [&] {
            if (method == "GET") return client.Get(target, headers);
            if (method == "PUT") return client.Put(target, headers, body, "application/json");
            if (method == "PATCH") return client.Patch(target, headers, body, "application/json");
            return client.Post(target, headers, body, "application/json");
        }();
        HttpAnswer answer;
        if (!result) return answer;
        answer.status = result->status;
        // With exceptions off, a body that is not JSON becomes a discarded value, for which Code
        // gives 0.
        answer.body = nlohmann::json::parse(result->body, nullptr, false);
        return answer;
    }
    HttpAnswer Json(const std::string& method, const std::string& target,
                    const nlohmann::json& body, const std::string& authorization = {}) {
        return Send(method, target, body.dump(), authorization);
    }

    // Signs up and answers {"uid", "idToken", "refreshToken", ...}.
    nlohmann::json SignUp(const std::string& email, const std::string& password = "secret1") {
        return Json("POST", "/v1/auth/signup", {{"email", email}, {"password", password}}).body;
    }
    // A grant without an idToken, such as an error answer, gives "Bearer " with nothing after it.
    static std::string Bearer(const nlohmann::json& grant) {
        return "Bearer " + grant.value("idToken", "");
    }

private:
    httplib::Client client;
};
