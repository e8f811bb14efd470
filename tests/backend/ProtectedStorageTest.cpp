/*
 * Checks that secrets are kept as one file per name, open to the owner alone, that they survive a
 * reopen, and that names which are not plain file names are refused.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/platform/ProtectedStorage.hpp"
#include "tests/backend/BackendProcess.hpp"

namespace {

unsigned Mode(const std::filesystem::path& path) {
    struct stat info {};
    // If stat fails, `info` stays zeroed and the mode comes out as 0, next to the recorded
    // failure.
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    // Masks off the file type and keeps the nine permission bits.
    return info.st_mode & 0777;
}

TEST(ProtectedStorageTest, KeepsValuesInOwnerOnlyFiles) {
    TempFolder folder;
    auto place = folder.Path() / "secrets";
    {
        engine::ProtectedStorage storage(place);
        EXPECT_FALSE(storage.Read("password"));
        EXPECT_TRUE(storage.Write("password", "hunter2"));
        EXPECT_TRUE(storage.Write("password", "second"));
    }
    engine::ProtectedStorage reopened(place);
    EXPECT_EQ(reopened.Read("password"), "second");
    // A folder needs the execute bit to be entered, hence 0700 here and 0600 for the file.
    EXPECT_EQ(Mode(place), 0700u);
    EXPECT_EQ(Mode(place / "password"), 0600u);
    EXPECT_TRUE(reopened.Erase("password"));
    EXPECT_FALSE(reopened.Read("password"));
    EXPECT_TRUE(reopened.Erase("password"));  // erasing nothing is fine
}

TEST(ProtectedStorageTest, RefusesNamesThatLeaveTheFolder) {
    TempFolder folder;
    engine::ProtectedStorage storage(folder.Path() / "secrets");
    // Reading is refused as well as writing, so a bad name cannot reach a file outside either.
    for (const char* name : {"", "../escape", "a/b", ".hidden", "bad name"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(storage.Write(name, "x"));
        EXPECT_FALSE(storage.Read(name));
    }
    // From inside `secrets`, `../escape` would land here.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "escape"));
}

}  // namespace
