#pragma once

#include <string>

namespace engine {

// Addresses that content named by someone else may be fetched from: https anywhere, plain http
// only from this machine's loopback (127.0.0.1 or [::1]), so that a named address can neither
// be read in the clear nor reach other machines of the phone's network.
class DownloadAddress {
public:
    static bool Allowed(const std::string& url);
};

}  // namespace engine
