/*
 * Lets a test check the order of component callbacks: the overrides pass their own name to one
 * helper, which appends to a vector shared by the recorders given it.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace engine::test {

// Writes "<name>.<callback>" for each callback it receives into a shared journal.
class Recorder : public engine::Component {
public:
    Recorder(std::vector<std::string>& journal, std::string name)
        : journal(journal), name(std::move(name)) {}

    // A reference, not a copy, so the vector must outlive the component.
    std::vector<std::string>& journal;
    std::string name;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { journal.push_back(name + "." + what); }
};

}  // namespace engine::test
