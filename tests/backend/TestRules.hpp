#pragma once

#include <nlohmann/json.hpp>

// The rules the real-process tests run the service with.
inline nlohmann::json TestRules() {
    return nlohmann::json::parse(R"({"rules": {
        "users": {"$uid": {".read": "auth != null && auth.uid == $uid",
                           ".write": "auth != null && auth.uid == $uid"}},
        "open": {".read": true, ".write": true},
        "secret": {".read": false, ".write": false}
    }})");
}
