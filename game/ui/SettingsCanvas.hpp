#pragma once

#include "engine/assets/FieldReader.hpp"
#include "engine/core/SingletonPersistent.hpp"

namespace game {

// The settings screen, kept for the whole run. This form holds only what the character reads:
// the look sensitivity.
class SettingsCanvas : public engine::SingletonPersistent<SettingsCanvas> {
public:
    float sensitivity = 1;

    void Configure(const engine::FieldReader& fields) override {
        fields.Read("sensitivity", sensitivity);
    }
};

}  // namespace game
