#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/platform/HttpClient.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

// The connectivity warning: a GET to the probe address every `checkInterval` seconds; a failed
// or slow answer (more than `timeoutThreshold` seconds on the world clock) shows `warningPanel`.
// Only the player hides it again.
//   {"type": "InternetQualityChecker", "warningPanel": "Path/To/Panel",
//    "checkInterval": 5, "timeoutThreshold": 2}
class InternetQualityChecker : public engine::Component {
public:
    // Sends one probe; the platform's HTTP client unless a test puts its own.
    using Request =
        std::function<void(const std::string& url, std::chrono::milliseconds timeout,
                           const engine::Lifetime& owner, engine::HttpClient::Completion done)>;

    // The probe address of this client (a setting); empty switches the probe off.
    static void UseProbeAddress(engine::World& world, std::string address);

    void Configure(const engine::FieldReader& fields) override;

    engine::Routine CheckInternetConnection();
    void ShowWarning();
    void HideWarning();
    void ExitGame();

    engine::Ref<engine::GameObject> warningPanel;
    float checkInterval = 5;
    float timeoutThreshold = 2;
    Request request;

protected:
    void Awake() override;
    void Start() override;

private:
    void OnAnswer(const engine::HttpResponse& response, double sentAt);

    std::string warningPanelPath;
    std::string probeAddress;
};

}  // namespace game
