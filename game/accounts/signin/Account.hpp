#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class InputField;
}

namespace game {

// The older profile writer: `<id>/name`, `<id>/age` and `<id>/score` right below the database
// root, each written by a routine of its own that ends when its write has (failures are not
// looked at). The signed-in window's form saves the signed-in user's name and age.
//   {"type": "Account", "nameInput": "Account/Name", "ageInput": "Account/Age",
//    "saveButton": "Account/Save"} (child paths under this object)
class Account : public engine::Component {
public:
    std::string _name;
    std::string _id;
    int _age = 0;
    int Score = 0;

    void Configure(const engine::FieldReader& fields) override;

    void UpdateDataAccount(const std::string& name, int age, const std::string& id);
    void CreateProfileDB(const std::string& name, int age, int score, const std::string& id);
    engine::Routine UpdateName(std::string name, std::string id);
    engine::Routine UpdateAge(int age, std::string id);
    engine::Routine UpdateScore(int score, std::string id);

protected:
    void Awake() override;

private:
    // The form's button: the typed name and age for the signed-in user.
    void SaveForm();
    void WriteAll(const std::string& name, int age, int score, const std::string& id);
    engine::Routine Write(std::string id, std::string key, nlohmann::json value);

    std::string namePath, agePath, savePath;
    engine::Ref<engine::InputField> nameInput;
    engine::Ref<engine::InputField> ageInput;
};

}  // namespace game
