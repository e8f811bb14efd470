#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Text;
}

namespace game {

// The lobby's account panel: the nickname and the time played, read once when it starts.
//   {"type": "FillAccountInfo", "NickName": "NickName", "myInGameHours": "Hours"}
class FillAccountInfo : public engine::Component {
public:
    std::string currentUser;
    engine::Ref<engine::Text> NickName;
    engine::Ref<engine::Text> myInGameHours;

    // Minutes as hours and minutes, "02h 05m".
    static std::string FormatPlayTime(int minutes);

    void Configure(const engine::FieldReader& fields) override;

protected:
    void Awake() override;
    void Start() override;

private:
    std::string nickNamePath, hoursPath;
};

}  // namespace game
