/*
 * Runs the picture generator into a temporary folder and compares its files, byte for byte, with
 * the committed picture of each test identity.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "apps/standin/ProviderStandin.hpp"
#include "apps/tools/StandinPictures.hpp"
#include "engine/core/ReadFileText.hpp"

namespace game {
namespace {

namespace fs = std::filesystem;

// Every test identity of the stand-in provider has its picture committed, exactly as the
// generator draws it.
TEST(StandinPictures, EachTestIdentityHasItsCommittedGeneratedPicture) {
    const fs::path committed = fs::path(FH_SOURCE_DIR) / "data" / "standin" / "pictures";
    const fs::path out = fs::temp_directory_path() /
                         ("farhollow-pictures-" + std::to_string(std::random_device{}()));
    const std::string command =
        "'" + std::string(FH_PICTUREGEN) + "' --out '" + out.string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The loop below walks the identities only, so a picture without an identity shows up through
    // this count.
    ASSERT_EQ(StandinPictures::All().size(), ProviderStandin::TestIdentities().size());
    for (const auto& identity : ProviderStandin::TestIdentities()) {
        const std::string file = identity.subject + ".png";
        const auto bytes = engine::ReadFileText(committed / file);
        // The committed file must be read before the comparison, because two empty results would
        // count as equal. The picture's name is the identity's subject.
        ASSERT_TRUE(bytes) << file << " is not committed";
        EXPECT_TRUE(bytes == engine::ReadFileText(out / file))
            << file << " differs from the generator's output; rerun farhollow-picturegen";
    }
    fs::remove_all(out);
}

}  // namespace
}  // namespace game
