#include "tests/backend/StandinProcess.hpp"

#include <chrono>
#include <stdexcept>

StandinProcess::StandinProcess(const std::filesystem::path& keys,
                               const std::filesystem::path& logFile)
    : keys(keys),
      process({FH_STANDIN_BINARY, "--keys", keys.string(), "--port", "0", "--pictures",
               (std::filesystem::path(FH_SOURCE_DIR) / "data" / "standin" / "pictures").string()},
              logFile) {
    const std::string marker = "listening on ";
    if (!process.WaitFor(marker, std::chrono::seconds(30)))
        throw std::runtime_error("farhollow-standin did not start: " + process.Output());
    const std::string output = process.Output();
    // Cuts the output at the end of the marker's line, so the last colon left is the one before
    // the port: a line ending in ":4242" gives 4242.
    const auto line = output.substr(0, output.find('\n', output.find(marker)));
    port = std::stoi(line.substr(line.find_last_of(':') + 1));
}

HttpAnswer StandinProcess::Purchase(const std::string& product) const {
    return TestHttp(port).Json("POST", "/purchase", {{"productId", product}});
}
