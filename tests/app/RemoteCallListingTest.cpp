// The checked-in protocol listing matches what the components register. After a deliberate
// protocol change, FH_UPDATE_PROTOCOL=1 rewrites the file from the registrations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "engine/core/ReadFileText.hpp"
#include "game/app/GameComponents.hpp"
#include "game/app/RemoteCallListing.hpp"

namespace game {
namespace {

constexpr const char* kListing = FH_SOURCE_DIR "/game/app/RemoteCalls.txt";

TEST(RemoteCallListing, MatchesTheCheckedInFile) {
    const std::string client = RemoteCallListing(GameComponentTypes(ComponentSet::Client));
    // Both roles declare the same calls: the server set leaves out only presentation.
    EXPECT_EQ(RemoteCallListing(GameComponentTypes(ComponentSet::Server)), client);
    if (const char* update = std::getenv("FH_UPDATE_PROTOCOL");
        update && std::string(update) == "1") {
        std::ofstream(kListing, std::ios::binary) << client;
        GTEST_SKIP() << "rewrote " << kListing;
    }
    const std::optional<std::string> checkedIn = engine::ReadFileText(kListing);
    ASSERT_TRUE(checkedIn) << kListing << " cannot be read";
    EXPECT_EQ(*checkedIn, client) << "the remote calls changed; the listing now reads:\n"
                                  << client << "(rerun with FH_UPDATE_PROTOCOL=1 to write it to "
                                  << kListing << ")";
}

TEST(RemoteCallListing, NamesComponentCallKindChannelAndParameters) {
    const std::string listing = RemoteCallListing(GameComponentTypes(ComponentSet::Client));
    EXPECT_NE(listing.find("game::PlayerManager.CmdSpawnCharacter Command Reliable ("),
              std::string::npos)
        << listing;
    // Records show by name, lists with their element type.
    EXPECT_EQ(listing.find("std::"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("glm::"), std::string::npos) << listing;
}

}  // namespace
}  // namespace game
