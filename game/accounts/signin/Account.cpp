/*
 * Writes a profile as three separate values under one id and feeds that writer from a small form.
 * Awake finds the inputs and ties the button to SaveForm, which takes the user id from the world's
 * ConnectionBackend values, so a sign-in must have filled them first. UpdateDataAccount and
 * CreateProfileDB both go through WriteAll, which starts one routine per value, and those meet in
 * Write.
 */
#include "game/accounts/signin/Account.hpp"

#include <charconv>
#include <memory>

#include "backend/client/BackendClient.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/InputField.hpp"
#include "game/accounts/signin/ConnectionBackend.hpp"

namespace game {

namespace {
// An id becomes one key right below the root, never a deeper path.
bool IsOneKey(const std::string& id) {
    // "u1" passes. "a/b" would put the name at a/b/name, and an empty id would give the path
    // "/name".
    return !id.empty() && id.find('/') == std::string::npos;
}
}  // namespace

void Account::Configure(const engine::FieldReader& fields) {
    fields.Read("nameInput", namePath);
    fields.Read("ageInput", agePath);
    fields.Read("saveButton", savePath);
}

void Account::Awake() {
    engine::GameObject& self = GetGameObject();
    nameInput = self.FindChildComponent<engine::InputField>(namePath);
    ageInput = self.FindChildComponent<engine::InputField>(agePath);
    if (auto* button = self.FindChildComponent<engine::Button>(savePath))
        button->onClick.AddListener([me = engine::Ref<Account>(this)] {
            if (me) me->SaveForm();
        });
}

void Account::SaveForm() {
    const auto& user = ConnectionBackend::Of(GetWorld()).User;
    if (!user || !nameInput || !ageInput) return;
    const std::string typed = ageInput->GetText();
    int age = 0;
    // The whole text must be a decimal number that fits an int: "42" gives 42, while "", " 42",
    // "42x" and "99999999999" end here without a write. A minus sign is accepted.
    auto [end, problem] = std::from_chars(typed.data(), typed.data() + typed.size(), age);
    if (problem != std::errc() || end != typed.data() + typed.size()) return;
    UpdateDataAccount(nameInput->GetText(), age, user->uid);
}

void Account::UpdateDataAccount(const std::string& name, int age, const std::string& id) {
    _name = name;
    _age = age;
    _id = id;
    // The score is not a parameter here: the Score field, 0 unless set, is written along with the
    // name and age.
    WriteAll(name, age, Score, id);
}

void Account::CreateProfileDB(const std::string& name, int age, int score, const std::string& id) {
    WriteAll(name, age, score, id);
}

void Account::WriteAll(const std::string& name, int age, int score, const std::string& id) {
    StartRoutine(UpdateName(name, id));
    StartRoutine(UpdateAge(age, id));
    StartRoutine(UpdateScore(score, id));
}

engine::Routine Account::UpdateName(std::string name, std::string id) {
    return Write(std::move(id), "name", std::move(name));
}

engine::Routine Account::UpdateAge(int age, std::string id) {
    return Write(std::move(id), "age", age);
}

engine::Routine Account::UpdateScore(int score, std::string id) {
    return Write(std::move(id), "score", score);
}

// The strings are taken by value because the routine outlives the call that started it.
engine::Routine Account::Write(std::string id, std::string key, nlohmann::json value) {
    backend::BackendClient* root = ConnectionBackend::Of(GetWorld()).reference;
    if (!IsOneKey(id)) {
        GetWorld().GetLog().Error("Account: the id must be one key");
        co_return;
    }
    if (!root) co_return;
    // The callback and the waiting routine share this flag, so it stays valid whichever of them
    // ends first. It is set on failure too, otherwise the wait would not end.
    auto finished = std::make_shared<bool>(false);
    root->Set(id + "/" + key, value, engine::Ref<Account>(this),
              [finished](const backend::BackendResult<backend::Done>&) { *finished = true; });
    engine::WaitUntil written{[finished] { return *finished; }};
    co_await written;
}

}  // namespace game
