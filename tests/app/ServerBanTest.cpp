/*
 * Starts a real backend process and checks that a session token is bound to its account only while
 * the backend reports no ban. One verifier checks the token against the backend's public key file,
 * a reader asks for the ban over HTTP with the service key, and a third object combines them. The
 * same token is tried again after each change on the backend.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "backend/shared/Ed25519SessionVerifier.hpp"
#include "engine/core/Log.hpp"
#include "game/app/server/BackendSessionVerifier.hpp"
#include "game/app/server/BanCheckingVerifier.hpp"
#include "game/app/server/BannedStatusReader.hpp"
#include "tests/backend/BackendProcess.hpp"
#include "tests/backend/GameBackend.hpp"
#include "tests/backend/TestHttp.hpp"

namespace {

const std::string kServiceKey = "a-service-key-for-game-servers-0123456789";

// The game server's check of a joining account against the real backend: the session token as
// the handshake carries it, the ban read with the service key.
TEST(ServerBanTest, ABannedAccountIsNotBoundAndAnUnreadableStatusIsRefused) {
    TempFolder folder;
    const auto data = folder.Path() / "data";
    // The temporary stream closes at the end of this statement, so the key is on disk before the
    // process starts.
    std::ofstream(folder.Path() / "service.key") << kServiceKey << "\n";
    auto options = BackendProcess::TestOptions();
    options.insert(options.end(), {"--service-key-file", (folder.Path() / "service.key").string()});
    BackendProcess process(data, GameRules(), options);
    TestHttp http(process.Port());
    auto player = http.SignUp("player@example.com");
    ASSERT_EQ(http.Json("POST", "/v1/call/profile.create", {{"nickname", "Player"}},
                        TestHttp::Bearer(player))
                  .status,
              200);

    engine::Log log;
    auto sessions = std::make_shared<game::BackendSessionVerifier>(
        backend::Ed25519SessionVerifier::FromKeyFile(data / "session_ed25519.pub", "farhollow"));
    game::BannedStatusReader reader("127.0.0.1", process.Port(), kServiceKey);
    game::BanCheckingVerifier verifier(
        sessions, [&](const std::string& uid) { return reader.IsBanned(uid); }, log);
    const std::string token = player["idToken"], uid = player["uid"];
    auto bound = [&] { return verifier.Verify(token).has_value(); };

    EXPECT_TRUE(bound());
    EXPECT_FALSE(verifier.Verify("not-a-token"));
    ASSERT_EQ(Admin(data, "ban-account " + uid), 0);
    EXPECT_FALSE(bound());
    ASSERT_EQ(Admin(data, "ban-account " + uid + " --off"), 0);
    EXPECT_TRUE(bound());
    game::BannedStatusReader wrongKey("127.0.0.1", process.Port(), "not-the-service-key-at-all");
    // A refused read gives no value, which differs from a plain "not banned".
    EXPECT_EQ(wrongKey.IsBanned(uid), std::nullopt);
    process.Stop();
    // This token was accepted just before the stop, so the unreadable ban status alone causes the
    // refusal.
    EXPECT_FALSE(bound());
}

}  // namespace
