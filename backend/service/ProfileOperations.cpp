/*
 * Registers operations that create and update the caller's profile or look up a nickname. Each is
 * a lambda that checks its arguments and the stored state before its first write. Bad arguments
 * throw ApiError 400 and a stored state that rules the operation out throws 409, while outcomes
 * expected in normal use, such as a taken nickname, come back as a result. Reads and writes go
 * through the transaction passed in, so a check and the write that depends on it belong to one
 * step.
 */
#include "backend/service/ProfileOperations.hpp"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

#include "backend/service/ApiError.hpp"
#include "backend/service/DeviceId.hpp"
#include "backend/service/NicknameRule.hpp"

namespace backend {

namespace {
std::string TextArgument(const Json& args, const char* name) {
    // The order matters: indexing a const Json by a key it lacks is undefined, so the presence
    // test must come first.
    if (!args.is_object() || !args.contains(name) || !args[name].is_string())
        throw ApiError(400, ErrorCode::InvalidRequest,
                       std::string("missing text argument \"") + name + "\"");
    return args[name].get<std::string>();
}

// The stored value's text as a 32-bit integer: a JSON integer, or a text holding one.
std::optional<std::int32_t> IntegerText(const Json& value) {
    // A text gives its own characters and anything else its JSON form, so 15 and "15" both read as
    // 15.
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must fill the whole text: 1.5 stops at the point and "15 " at the space, so both
    // give nullopt, as does a value out of range.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

// Used for both claiming and looking up a nickname, so the two agree on the key.
TreePath IndexEntry(const std::string& nickname) {
    return TreePath({"nicknames", NicknameRule::IndexKey(nickname)});
}
}  // namespace

void ProfileOperations::Register(OperationRegistry& registry, std::string defaultFriend) {
    // The friend's id is captured by copy because the lambda outlives this call.
    registry.Add("profile.create", [defaultFriend](const RequestAuth& caller, const Json& args,
                                                   TreeTransaction& tree) {
        const std::string nickname = TextArgument(args, "nickname");
        if (!NicknameRule::IsValid(nickname))
            throw ApiError(400, ErrorCode::InvalidRequest,
                           "a nickname has 1 to 12 characters and no control characters");
        const TreePath profile({"users", caller.uid});
        if (tree.Get(profile).exists)
            throw ApiError(409, ErrorCode::OperationFailed, "the profile exists already");
        const TreePath index = IndexEntry(nickname);
        // Nothing has been written yet, so a caller told "taken" still has no profile and can try
        // another nickname.
        if (tree.Get(index).exists) return Json{{"status", "taken"}};
        Json record = {
            {"nickname", nickname}, {"role", "Player"}, {"totalGameTime", 0}, {"baseBalance", 1000},
            {"donateBalance", 0},   {"deaths", 0},      {"kills", 0}};
        if (!defaultFriend.empty()) record["friends"] = {{"uids", Json::array({defaultFriend})}};
        // Profile and index entry are written in the same transaction, so the nickname is claimed
        // only together with its profile. The entry holds the owner's uid.
        tree.Set(profile, record);
        tree.Set(index, caller.uid);
        return Json{{"status", "created"}};
    });

    registry.Add("profile.nicknameAvailable",
                 [](const RequestAuth&, const Json& args, TreeTransaction& tree) {
                     const std::string nickname = TextArgument(args, "nickname");
                     // An invalid nickname ends the test before the index is read. The answer
                     // reserves nothing, which is why profile.create looks again.
                     return Json{{"available", NicknameRule::IsValid(nickname) &&
                                                   !tree.Get(IndexEntry(nickname)).exists}};
                 });

    registry.Add("profile.addDevice", [](const RequestAuth& caller, const Json& args,
                                         TreeTransaction& tree) {
        const std::string deviceId = TextArgument(args, "deviceId");
        if (!DeviceId::IsValid(deviceId))
            throw ApiError(400, ErrorCode::InvalidRequest, "not a valid device id");
        // Without this check the write below would start a profile holding only a device list, and
        // profile.create would then refuse the caller.
        if (!tree.Get(TreePath({"users", caller.uid})).exists)
            throw ApiError(409, ErrorCode::OperationFailed, "there is no profile");
        const TreePath path({"users", caller.uid, "deviceIDs"});
        Json list = tree.Get(path).value;
        // profile.create writes no "deviceIDs", so the first device finds null and starts the
        // list.
        if (list.is_null()) list = Json::array();
        if (!list.is_array())
            throw ApiError(409, ErrorCode::OperationFailed, "the device list is not a list");
        for (const auto& entry : list)
            if (entry == deviceId) return Json{{"added", false}};
        list.push_back(deviceId);
        tree.Set(path, list);
        return Json{{"added", true}};
    });

    registry.Add(
        "profile.addPlayTime", [](const RequestAuth& caller, const Json&, TreeTransaction& tree) {
            constexpr std::int32_t kMinutes = 5;
            const TreePath path({"users", caller.uid, "totalGameTime"});
            const auto stored = tree.Get(path);
            if (!stored.exists) return Json{{"status", "missing"}};
            const std::optional<std::int32_t> total = IntegerText(stored.value);
            if (!total)
                throw ApiError(409, ErrorCode::OperationFailed,
                               "the stored totalGameTime is not an integer");
            // Subtracting from the maximum keeps the test itself from overflowing: 2147483642 is
            // the largest total accepted and becomes 2147483647.
            if (*total > std::numeric_limits<std::int32_t>::max() - kMinutes)
                throw ApiError(409, ErrorCode::OperationFailed, "totalGameTime would overflow");
            // The sum is stored as a number, even when the old total was a text.
            tree.Set(path, *total + kMinutes);
            return Json{{"status", "updated"}, {"totalGameTime", *total + kMinutes}};
        });
}

}  // namespace backend
