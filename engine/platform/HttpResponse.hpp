#pragma once

#include <string>

namespace engine {

// The end of one HTTP request: `ok` when an answer arrived (any status), else `error` says why
// (no connection, time-out, a refused address).
struct HttpResponse {
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;

    // An answer with a 2xx status.
    bool Succeeded() const { return ok && status >= 200 && status < 300; }
};

}  // namespace engine
