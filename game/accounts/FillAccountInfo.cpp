/*
 * Fills the account panel from two backend reads that can finish in either order. Configure stores
 * the child paths, Awake turns them into label references, and Start sends the reads, so the
 * labels are looked up before a result needs them.
 */
#include "game/accounts/FillAccountInfo.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "backend/client/BackendClient.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/accounts/RecordNumber.hpp"
#include "game/accounts/SignedInUser.hpp"

namespace game {

std::string FillAccountInfo::FormatPlayTime(int minutes) {
    // Integer division rounds toward zero, so both parts carry the sign: -65 gives hours -1 and
    // rest -5, printed as "-01h -05m". Hours are not turned into days, so 6000 gives "100h 00m".
    auto hours = minutes / 60;
    auto rest = minutes % 60;
    // Each part at least two digits, a minus sign in front as needed.
    auto part = [](long long value) {
        char text[24];
        // The sign is printed apart from the absolute value because a field width counts the minus
        // sign: -5 with %02lld alone would give "-5", not "-05".
        std::snprintf(text, sizeof text, "%s%02lld", value < 0 ? "-" : "", std::llabs(value));
        return std::string(text);
    };
    return part(hours) + "h " + part(rest) + "m";
}

void FillAccountInfo::Configure(const engine::FieldReader& fields) {
    fields.Read("NickName", nickNamePath);
    fields.Read("myInGameHours", hoursPath);
}

void FillAccountInfo::Awake() {
    engine::GameObject& self = GetGameObject();
    NickName = self.FindChildComponent<engine::Text>(nickNamePath);
    myInGameHours = self.FindChildComponent<engine::Text>(hoursPath);
}

void FillAccountInfo::Start() {
    currentUser = SignedInUser::Of(GetWorld()).userId;
    backend::BackendClient* client = BackendAccess::Get(GetWorld());
    if (!client || currentUser.empty()) return;
    // Both reads finish before either label changes.
    struct Reads {
        std::optional<backend::BackendResult<backend::DataSnapshot>> nickname, time;
    };
    // Shared by both callbacks, which can run after Start has returned and its locals are gone.
    auto reads = std::make_shared<Reads>();
    auto fill = [this, reads] {
        // The first result to arrive stops here, whichever it is, and the second fills the labels.
        // A failed read also counts as finished, so an error on the nickname does not hold back
        // the play time.
        if (!reads->nickname || !reads->time) return;
        const auto& nickname = *reads->nickname;
        if (nickname.Ok() && nickname.value.exists && nickname.value.value.is_string() && NickName)
            NickName->text = nickname.value.value.get<std::string>();
        const auto& time = *reads->time;
        if (time.Ok() && time.value.exists && myInGameHours)
            if (auto minutes = RecordNumber(time.value.value))
                myInGameHours->text = FormatPlayTime(*minutes);
    };
    const std::string profile = "users/" + currentUser;
    client->Get(profile + "/nickname", engine::Ref<FillAccountInfo>(this),
                [reads, fill](const backend::BackendResult<backend::DataSnapshot>& result) {
                    reads->nickname = result;
                    fill();
                });
    client->Get(profile + "/totalGameTime", engine::Ref<FillAccountInfo>(this),
                [reads, fill](const backend::BackendResult<backend::DataSnapshot>& result) {
                    reads->time = result;
                    fill();
                });
}

}  // namespace game
