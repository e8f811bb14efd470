/*
 * Brings a signed-in user to the lobby. CheckAndLoadNickname reads the profile and
 * HandleNicknameUI picks the ban screen, the nickname panel or ContinueWith. From the panel, a
 * nickname passes IsNicknameAvailable and CreateProfile and then joins the same ContinueWith.
 * currentUser has to be set before either path starts, and `saving` keeps a second confirmation
 * out until the first has ended.
 */
#include "game/accounts/signin/UserProfileManager.hpp"

#include "backend/client/BackendClient.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/platform/AppQuit.hpp"
#include "engine/platform/Device.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/InputField.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/accounts/DatabaseManager.hpp"
#include "game/accounts/SignedInUser.hpp"
#include "game/accounts/signin/TimedMessage.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/menu/MainMenu.hpp"

namespace game {

// Counts lead bytes only and expects valid UTF-8. One Latin letter, one Cyrillic letter and one
// emoji take 1 + 2 + 4 = 7 bytes and give 1 + 1 + 2 = 4 units.
std::size_t UserProfileManager::Utf16Length(const std::string& text) {
    std::size_t units = 0;
    for (char c : text) {
        // Where char is signed, a lead byte such as 0xF0 would be negative and fail the comparison
        // below, so it is made unsigned first.
        auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80) continue;  // continuation byte
        units += byte >= 0xF0 ? 2 : 1;        // beyond the basic plane: a surrogate pair
    }
    return units;
}

void UserProfileManager::Configure(const engine::FieldReader& fields) {
    fields.Read("nicknameInput", inputPath);
    fields.Read("createNicknamePanel", panelPath);
    fields.Read("saveNicknameButton", savePath);
    fields.Read("accBanCanvas", banPath);
    fields.Read("errorMassageText", errorPath);
}

// A path without a match leaves its Ref null; the methods that use these objects test for that, so
// a template may omit some of them.
void UserProfileManager::OnAwake() {
    engine::GameObject& self = GetGameObject();
    auto child = [&](const std::string& path) -> engine::GameObject* {
        return self.FindChild(path);
    };
    nicknameInput = self.FindChildComponent<engine::InputField>(inputPath);
    createNicknamePanel = child(panelPath);
    accBanCanvas = child(banPath);
    errorMassageText = child(errorPath);
    if (auto* button = self.FindChildComponent<engine::Button>(savePath))
        button->onClick.AddListener([me = engine::Ref<UserProfileManager>(this)] {
            if (me) me->SaveNicknameAndClosePanel();
        });
}

void UserProfileManager::ShowError(const std::string& text) {
    TimedMessage::Show(*this, errorMassageText.Get(), text);
}

// The error passed to `done` lives only as long as the call, here and in the read's callback, so a
// receiver that needs it later has to copy it.
void UserProfileManager::CheckAndLoadNickname(
    std::function<void(const backend::BackendError*)> done) {
    backend::BackendClient* client = BackendAccess::Get(GetWorld());
    if (!client || !currentUser) {
        backend::BackendError error{backend::BackendError::kNotSignedIn, "No user is signed in.",
                                    0};
        return done(&error);
    }
    SignedInUser::Of(GetWorld()).userId = currentUser->uid;
    client->Get("users/" + currentUser->uid, engine::Ref<UserProfileManager>(this),
                [this, done](const backend::BackendResult<backend::DataSnapshot>& result) {
                    if (!result.Ok()) return done(&*result.error);
                    // The caller hears of the successful read first; the decision about the
                    // profile follows a frame later.
                    done(nullptr);
                    StartRoutine(DecideNextFrame(result.value));
                });
}

// The snapshot is a copy, since the read's result need not exist any more when the routine
// resumes.
engine::Routine UserProfileManager::DecideNextFrame(backend::DataSnapshot snapshot) {
    co_await engine::NextFrame{};
    HandleNicknameUI(snapshot);
}

void UserProfileManager::HandleNicknameUI(const backend::DataSnapshot& snapshot) {
    // No profile means a new account, so the nickname panel opens and SaveNicknameAndClosePanel
    // carries on from there.
    if (!snapshot.exists) {
        if (createNicknamePanel) createNicknamePanel->SetActive(true);
        return;
    }
    const nlohmann::json& profile = snapshot.value;
    if (!profile.is_object()) return;
    // The ban is tested before the nickname, so a banned account never reaches ContinueWith from
    // here. Only a JSON true counts, not 1 or "true". `contains` has to come first, because
    // reading a missing key of a const object is undefined.
    if (profile.contains("Banned") && profile["Banned"] == true) return ShowAccountBan();
    if (!profile.contains("nickname") || !profile["nickname"].is_string()) return;
    ContinueWith(profile["nickname"].get<std::string>());
}

void UserProfileManager::ShowAccountBan() {
    if (accBanCanvas) accBanCanvas->SetActive(true);
}

// Shared by a loaded profile and a newly created one. The nickname is stored and the ban watch
// requested before PlayGame, which comes last.
void UserProfileManager::ContinueWith(const std::string& nickname) {
    engine::World& world = GetWorld();
    if (LoadingSceneManager* loading = LoadingSceneManager::Instance(world))
        loading->myNickName = nickname;
    world.GetLog().Info("Nickname loaded: " + engine::Log::PeerText(nickname));
    AddDevice();
    WatchBan();
    if (currentUser) DatabaseManager::SignedIn(world, currentUser->uid);
    if (!mainMenu) mainMenu = world.FindObjectOfType<MainMenu>(true);
    if (mainMenu)
        mainMenu->PlayGame();
    else
        world.GetLog().Error("No menu to open the lobby with");
}

// Runs beside the way to the lobby: nothing waits for the answer, and a failed call is dropped
// without a message. A reply without "added" is logged as a phone already known.
void UserProfileManager::AddDevice() {
    engine::World& world = GetWorld();
    engine::Device* device = engine::Device::Of(world);
    backend::BackendClient* client = BackendAccess::Get(world);
    if (!device || !client) return;
    // The backend appends the phone in one step, so two phones signing in at once both stay.
    client->Call("profile.addDevice", {{"deviceId", device->DeviceId()}},
                 engine::Ref<UserProfileManager>(this),
                 [this](const backend::BackendResult<nlohmann::json>& result) {
                     if (!result.Ok()) return;
                     GetWorld().GetLog().Info(result.value.value("added", false)
                                                  ? "Добавлен новый ID устройства."
                                                  : "ID устройства уже существует.");
                 });
}

// Watches a single value, for example users/u1/Banned for the uid u1. A missing value or false
// changes nothing, an error is only logged, and true ends the game even in the middle of a
// session.
void UserProfileManager::WatchBan() {
    backend::BackendClient* client = BackendAccess::Get(GetWorld());
    if (!client || !currentUser) return;
    banListener = client->ListenValue(
        "users/" + currentUser->uid + "/Banned", engine::Ref<UserProfileManager>(this),
        [this](const backend::ListenerEvent& event) {
            if (event.type == backend::ListenerEvent::Type::Error) {
                GetWorld().GetLog().Error("Ошибка при получении обновлений статуса 'Banned': " +
                                          event.error.message);
                return;
            }
            if (event.snapshot.exists && event.snapshot.value == true) DisconnectAndExitGame();
        });
}

void UserProfileManager::DisconnectAndExitGame() {
    GetWorld().GetLog().Info("Пользователь забанен. Отключение от сервера и выход из игры.");
    engine::AppQuit::Request(GetWorld());
}

// An empty nickname is ignored without a message. Length is measured in UTF-16 units and not
// bytes: 12 Cyrillic letters are 24 bytes but 12 units and pass, while 7 emoji make 14 units and
// are refused.
void UserProfileManager::SaveNicknameAndClosePanel() {
    if (saving || !currentUser) return;
    const std::string nickname = nicknameInput ? nicknameInput->GetText() : std::string();
    if (nickname.empty()) return;
    if (Utf16Length(nickname) > kMaxNicknameUnits)
        return ShowError("Nickname must be between 1 and 12 characters long.");
    // From here on, every way the attempt ends has to clear this flag, or IsSaving stays true and
    // later confirmations are ignored. The callback below does so for a refused nickname,
    // CreateProfile for the rest.
    saving = true;
    LoadingSceneManager* loading = LoadingSceneManager::Instance(GetWorld());
    if (loading && loading->BasicLoadingWait) loading->BasicLoadingWait->SetActive(true);
    IsNicknameAvailable(nickname, [this, nickname](bool available) {
        // Looked up again because the answer may come much later, when the instance found before
        // the call may be gone.
        LoadingSceneManager* loading = LoadingSceneManager::Instance(GetWorld());
        if (loading && loading->BasicLoadingWait) loading->BasicLoadingWait->SetActive(false);
        if (!available) {
            saving = false;
            return ShowError("Nickname unavailable");
        }
        CreateProfile(nickname);
    });
}

// Answers yes only when the backend says so. No client, a failed call and a reply without
// "available" all give false, which the player sees as "Nickname unavailable".
void UserProfileManager::IsNicknameAvailable(const std::string& nickname,
                                             std::function<void(bool)> done) {
    backend::BackendClient* client = BackendAccess::Get(GetWorld());
    if (!client) return done(false);
    client->Call("profile.nicknameAvailable", {{"nickname", nickname}},
                 engine::Ref<UserProfileManager>(this),
                 [this, done](const backend::BackendResult<nlohmann::json>& result) {
                     if (!result.Ok()) {
                         GetWorld().GetLog().Error("Failed to check nickname availability: " +
                                                   result.error->message);
                         return done(false);
                     }
                     done(result.value.value("available", false));
                 });
}

void UserProfileManager::CreateProfile(const std::string& nickname) {
    backend::BackendClient* client = BackendAccess::Get(GetWorld());
    if (!client) {
        saving = false;
        return;
    }
    // The backend writes the whole profile and claims the nickname in one step: no half
    // profile, and of two phones choosing the same nickname one gets it.
    client->Call(
        "profile.create", {{"nickname", nickname}}, engine::Ref<UserProfileManager>(this),
        [this, client, nickname](const backend::BackendResult<nlohmann::json>& result) {
            if (!result.Ok()) {
                saving = false;
                GetWorld().GetLog().Error("Failed to save nickname: " + result.error->message);
                return;
            }
            // The earlier check reserved nothing, so another phone may have taken the nickname
            // since. Only the status "created" proves that this account has it; otherwise the
            // panel stays open for another try.
            if (result.value.value("status", "") != "created") {
                saving = false;
                return ShowError("Nickname unavailable");
            }
            GetWorld().GetLog().Info("User data saved successfully.");
            if (createNicknamePanel) createNicknamePanel->SetActive(false);
            // A new session names the nickname, which the game server binds the connection with.
            client->RefreshSession(
                engine::Ref<UserProfileManager>(this),
                [this, nickname](const backend::BackendResult<backend::BackendUser>& refreshed) {
                    // The profile already exists at this point, so a failed renewal is only a
                    // warning and the player still goes on.
                    if (!refreshed.Ok())
                        GetWorld().GetLog().Warning("The session could not be renewed: " +
                                                    refreshed.error->message);
                    // Cleared only now on the successful path, so the flag covers the session
                    // renewal as well as the save.
                    saving = false;
                    ContinueWith(nickname);
                });
        });
}

}  // namespace game
