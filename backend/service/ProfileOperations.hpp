#pragma once

#include <string>

#include "backend/service/OperationRegistry.hpp"

namespace backend {

// The caller's own profile, made and changed only here (clients never write "users"):
//   "profile.create" {"nickname"}: makes users/<uid> with the starting values and claims the
//       nickname in the index "nicknames/<key>" in the same step; answers {"status": "created"}
//       or {"status": "taken"}. Refused for a caller who has a profile or an invalid nickname.
//   "profile.nicknameAvailable" {"nickname"}: {"available": flag}; false for an invalid one.
//   "profile.addDevice" {"deviceId"}: appends the id to "deviceIDs" when it is not there yet;
//       answers {"added": flag}.
//   "profile.addPlayTime" {}: adds 5 (minutes) to "totalGameTime" in one step; answers
//       {"status": "updated", "totalGameTime": sum}, or {"status": "missing"} when the profile
//       has no such value (nothing is made). A value whose text is not a 32-bit integer, or a
//       sum past that range, is refused and left as it was.
// `defaultFriend` is the account every new profile lists as its friend; none when empty.
class ProfileOperations {
public:
    static void Register(OperationRegistry& registry, std::string defaultFriend);
};

}  // namespace backend
