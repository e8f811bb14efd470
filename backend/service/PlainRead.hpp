#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace backend {

// A request that the service answers without the HTTP library: a GET of a tree path over
// HTTP/1.1, its whole head already received, with no body, query or escapes and no field the
// library would act on (ranges, compression, expectations). Anything else is left to the
// library, which then reads the same bytes.
struct PlainRead {
    static constexpr std::string_view kRoute = "/v1/db";

    std::size_t headSize = 0;
    std::string path;  // below kRoute: "" or "/a/b"
    std::string authorization;
    bool close = false;  // the client asked for the connection to end

    static std::optional<PlainRead> Parse(std::string_view received);
    // The answer as the library would build it: its head (with the connection's fate) and body.
    static std::string Answer(int status, const std::string& body, bool close,
                              std::string_view keepAlive);
};

}  // namespace backend
