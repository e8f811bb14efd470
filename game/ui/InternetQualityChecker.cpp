/*
 * Sends a web request at a fixed interval and shows a warning panel when one fails or takes too
 * long. The address waits in the world's statics and Awake copies it, so UseProbeAddress has to
 * run before Awake to reach this component. Start launches the endless routine only if there is an
 * address, and each answer comes back through OnAnswer. A good answer leaves a panel that is
 * already showing as it is.
 */
#include "game/ui/InternetQualityChecker.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/AppQuit.hpp"

namespace game {

namespace {
// Kept in the world's statics, so the static setter can leave an address for checkers that wake
// later.
struct ProbeSetting {
    std::string address;
};
}  // namespace

void InternetQualityChecker::UseProbeAddress(engine::World& world, std::string address) {
    world.Statics<ProbeSetting>().address = std::move(address);
}

void InternetQualityChecker::Configure(const engine::FieldReader& fields) {
    fields.Read("warningPanel", warningPanelPath);
    fields.Read("checkInterval", checkInterval);
    fields.Read("timeoutThreshold", timeoutThreshold);
}

void InternetQualityChecker::Awake() {
    if (!warningPanelPath.empty()) warningPanel = GetGameObject().FindChild(warningPanelPath);
    probeAddress = GetWorld().Statics<ProbeSetting>().address;
    // A request function set before Awake is kept. The default one looks up the HTTP client at
    // each call.
    if (!request)
        request = [world = &GetWorld()](const std::string& url, std::chrono::milliseconds timeout,
                                        const engine::Lifetime& owner,
                                        engine::HttpClient::Completion done) {
            engine::HttpClient::Of(*world).Get(url, timeout, owner, std::move(done));
        };
}

void InternetQualityChecker::Start() {
    if (probeAddress.empty()) {
        GetWorld().GetLog().Info("Connection quality check off: no probe address");
        return;
    }
    StartRoutine(CheckInternetConnection());
}

engine::Routine InternetQualityChecker::CheckInternetConnection() {
    while (true) {
        // The wait comes first, so the first probe goes out one interval after the start, not at
        // once.
        co_await engine::WaitSeconds{checkInterval};
        // The request's own bound is the threshold in whole seconds; the answer is judged on
        // the exact threshold.
        const auto timeout = std::chrono::seconds(static_cast<long long>(timeoutThreshold));
        const double sentAt = GetWorld().GetClock().Time();
        // The loop does not wait for the answer, so probes may overlap when answers are slow; each
        // callback therefore carries its own sentAt. The callback uses this, and the component is
        // passed along as the request's owner.
        request(probeAddress, timeout, *this,
                [this, sentAt](const engine::HttpResponse& answer) { OnAnswer(answer, sentAt); });
    }
}

void InternetQualityChecker::OnAnswer(const engine::HttpResponse& response, double sentAt) {
    const double elapsed = GetWorld().GetClock().Time() - sentAt;
    // A successful answer can still warn: with a threshold of 2, one that took 2.3 seconds does,
    // and one that took exactly 2 does not.
    if (!response.Succeeded() || elapsed > timeoutThreshold) ShowWarning();
}

void InternetQualityChecker::ShowWarning() {
    if (warningPanel) warningPanel->SetActive(true);
}

void InternetQualityChecker::HideWarning() {
    if (warningPanel) warningPanel->SetActive(false);
}

void InternetQualityChecker::ExitGame() {
    engine::AppQuit::Request(GetWorld());
}

}  // namespace game
