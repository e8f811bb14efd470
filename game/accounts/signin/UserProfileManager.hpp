#pragma once

#include <functional>
#include <optional>
#include <string>

#include "backend/client/BackendError.hpp"
#include "backend/client/BackendUser.hpp"
#include "backend/client/DataSnapshot.hpp"
#include "backend/client/ListenerHandle.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SingletonPersistent.hpp"

namespace engine {
class GameObject;
class InputField;
}  // namespace engine

namespace game {

class MainMenu;

// The profile step after a sign-in: a banned account sees the ban screen, an account without a
// profile picks its nickname, and a known one goes on to the lobby with its nickname, its phone
// in the profile's device list and a watch on its ban flag. Kept for the whole run.
//   {"type": "UserProfileManager", "nicknameInput": "NicknamePanel/Input",
//    "createNicknamePanel": "NicknamePanel", "saveNicknameButton": "NicknamePanel/Save",
//    "accBanCanvas": "AccountBan", "errorMassageText": "Error"}
class UserProfileManager : public engine::SingletonPersistent<UserProfileManager> {
public:
    static constexpr std::size_t kMaxNicknameUnits = 12;

    std::optional<backend::BackendUser> currentUser;
    engine::Ref<engine::InputField> nicknameInput;
    engine::Ref<engine::GameObject> createNicknamePanel;
    engine::Ref<engine::GameObject> accBanCanvas;
    engine::Ref<engine::GameObject> errorMassageText;
    // Found in the world when not set.
    engine::Ref<MainMenu> mainMenu;

    void Configure(const engine::FieldReader& fields) override;

    // Reads the profile of `currentUser` and decides on the next frame; `done` gets the failure
    // of the read, or null once the read succeeded.
    void CheckAndLoadNickname(std::function<void(const backend::BackendError*)> done);
    void HandleNicknameUI(const backend::DataSnapshot& snapshot);
    void SaveNicknameAndClosePanel();
    void ShowAccountBan();
    void DisconnectAndExitGame();

    // UTF-16 units of a UTF-8 text.
    static std::size_t Utf16Length(const std::string& text);

    bool IsSaving() const { return saving; }

protected:
    void OnAwake() override;

private:
    engine::Routine DecideNextFrame(backend::DataSnapshot snapshot);
    void IsNicknameAvailable(const std::string& nickname, std::function<void(bool)> done);
    void CreateProfile(const std::string& nickname);
    // Nickname into the game, the phone into the device list, the ban watch, the lobby.
    void ContinueWith(const std::string& nickname);
    void AddDevice();
    void WatchBan();
    void ShowError(const std::string& text);

    std::string inputPath, panelPath, savePath, banPath, errorPath;
    backend::ListenerHandle banListener;
    // A nickname is being checked or saved: further confirmations wait for its end.
    bool saving = false;
};

}  // namespace game
