#pragma once

#include <string_view>

#include "backend/service/TreePath.hpp"

namespace backend {

// A phone's device identifier, as sign-ins and the device list carry it: a valid tree key (it
// names the device's ban record) of at most 128 bytes.
struct DeviceId {
    static constexpr std::size_t kMaxBytes = 128;

    static bool IsValid(std::string_view id) {
        return id.size() <= kMaxBytes && TreePath::IsValidKey(id);
    }
};

}  // namespace backend
