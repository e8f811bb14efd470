#pragma once

#include "tests/backend/BackendProcess.hpp"
#include "tests/netmanager/NetManagerSupport.hpp"

namespace netmanager_test {

// One backend for the whole test program, started on first use with the tests' rules.
inline BackendProcess& SharedBackend() {
    static TempFolder folder;
    static BackendProcess backend(folder.Path() / "data", NetManagerRules());
    return backend;
}

// Fresh names, so that tests sharing the backend never meet each other's records.
inline std::string FreshName(const std::string& prefix) {
    static int counter = 0;
    return prefix + std::to_string(++counter);
}
inline std::string FreshEmail(const std::string& who) {
    return FreshName(who) + "@example.com";
}

}  // namespace netmanager_test
