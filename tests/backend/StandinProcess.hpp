#pragma once

#include <filesystem>
#include <string>

#include "apps/standin/ReceiptSigner.hpp"
#include "tests/backend/TestHttp.hpp"
#include "tests/e2e/ProgramProcess.hpp"

// The real farhollow-standin on a free loopback port, its keys in a folder of its own.
class StandinProcess {
public:
    StandinProcess(const std::filesystem::path& keys, const std::filesystem::path& logFile);

    // The store's answer to a purchase of `product`.
    HttpAnswer Purchase(const std::string& product) const;
    int Port() const { return port; }
    // The file the backend's --store-key reads.
    std::filesystem::path PublicKeyFile() const { return keys / ReceiptSigner::kPublicKeyFile; }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port); }

private:
    std::filesystem::path keys;
    ProgramProcess process;
    int port = 0;
};
