#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"

namespace engine {
class ProtectedStorage;
}

namespace game {

// The development sign-in, until the sign-in screens exist: signs in to the backend as
// NAME@dev.farhollow.local with the password kept in protected storage under
// "dev-account-NAME" as {"email", "password"} (made at random the first time; an operator may
// have put it there), creates the account and its profile when they are missing, and
// continues at the lobby with NAME's nickname. The password is never logged.
class DevSignIn : public engine::Component {
public:
    enum class State { Idle, Working, Done, Failed };
    struct Credentials {
        std::string email;
        std::string password;
    };

    std::string accountName;
    std::shared_ptr<engine::ProtectedStorage> storage;
    // Where the game goes on with the nickname once the sign-in is done (the lobby).
    std::function<void(const std::string& nickname)> onSignedIn;

    // 1 to 32 letters, digits, '-' and '_'.
    static bool IsValidName(std::string_view name);
    static std::string StorageName(const std::string& name) { return "dev-account-" + name; }
    static std::string EmailFor(const std::string& name) { return name + "@dev.farhollow.local"; }
    static std::string RandomPassword();
    // The stored entry; none when absent or not such a record.
    static std::optional<Credentials> ReadCredentials(const engine::ProtectedStorage& storage,
                                                      const std::string& name);

    State GetState() const { return state; }

protected:
    void Start() override;

private:
    void SignIn(const Credentials& credentials);
    void CreateAccount(const Credentials& credentials);
    void LoadProfile(const std::string& uid);
    void CreateProfile(const std::string& uid);
    void Continue(const std::string& nickname);
    void Fail(const std::string& reason);

    State state = State::Idle;
};

}  // namespace game
