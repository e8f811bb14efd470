/*
 * Checks a store of typed preferences kept in a JSON file. Values are set through one object and
 * read through another on the same path, so the results come from the disk and not from memory.
 * Warnings in a captured log are the second measure: a missing file or a skipped entry gives none,
 * while a file that cannot be used and a save that fails give one each.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/platform/Preferences.hpp"
#include "tests/backend/BackendProcess.hpp"

namespace {

// The temporary stream is closed at the end of the statement, so the text is on file before the
// next line reads it. The parent folder must exist, since a failed open would go unnoticed here.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::size_t Warnings(const engine::Log& log) {
    std::size_t count = 0;
    // The comparison adds 1 for a warning and 0 for any other level.
    for (const auto& entry : log.Entries()) count += entry.level == engine::Log::Level::Warning;
    return count;
}

struct PreferencesTest : ::testing::Test {
    PreferencesTest() {
        // Warnings() counts captured entries, so capture is turned on, while echo is off to keep
        // expected warnings out of the test output.
        log.SetEcho(false);
        log.SetCapture(true);
    }
    TempFolder folder;
    // The `prefs` folder does not exist yet. The store's first Save has to create it; tests that
    // write the file themselves create it beforehand.
    std::filesystem::path file = folder.Path() / "prefs" / "preferences.json";
    engine::Log log;
};

TEST_F(PreferencesTest, KeepsTypedValuesAcrossAReopen) {
    {
        engine::Preferences preferences(file, log);
        preferences.SetInt("QualityLevel", -3);
        EXPECT_TRUE(preferences.SetFloat("Sensitivity", 0.1f));
        preferences.SetString("email", "a@b.c");
        preferences.SetString("gone", "x");
        preferences.DeleteKey("gone");
        // Deleting a key that was never set must do no harm.
        preferences.DeleteKey("never there");
        ASSERT_TRUE(preferences.Save());
    }
    engine::Preferences reopened(file, log);
    EXPECT_EQ(reopened.GetInt("QualityLevel"), -3);
    // Compared exactly: 0.1f has to come back from its text form as the same float.
    EXPECT_EQ(reopened.GetFloat("Sensitivity"), 0.1f);
    EXPECT_EQ(reopened.GetString("email"), "a@b.c");
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_TRUE(reopened.HasKey("email"));
    // Absent keys and keys of another kind give the fallback.
    EXPECT_EQ(reopened.GetInt("missing", 7), 7);
    EXPECT_EQ(reopened.GetInt("email", 7), 7);
    EXPECT_EQ(reopened.GetString("QualityLevel", "none"), "none");
    // A stored integer is not converted: the fallback 2.5 comes back, not -3.
    EXPECT_EQ(reopened.GetFloat("QualityLevel", 2.5f), 2.5f);
    EXPECT_EQ(Warnings(log), 0u);
}

TEST_F(PreferencesTest, RefusesValuesThatAreNotFinite) {
    engine::Preferences preferences(file, log);
    // JSON has no way to write infinities or NaN, so they are refused when set, and a refused
    // value leaves no entry behind.
    for (float value : {std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(), std::nanf("")}) {
        EXPECT_FALSE(preferences.SetFloat("Sensitivity", value));
        EXPECT_FALSE(preferences.HasKey("Sensitivity"));
    }
    // Read side: numbers beyond the kinds' ranges and other JSON kinds are skipped, the rest kept.
    std::filesystem::create_directories(file.parent_path());
    // 1e300 is far above the largest float, about 3.4e38, and 4294967296 is 2 to the 32nd, one
    // more than 32 bits can hold. Of the two good numbers, 2.5 is read as a float and 4 as an
    // integer.
    WriteFile(file, R"({"wide": 1e300, "long": 4294967296, "flag": true,
                        "list": [1], "none": null, "kept": 2.5, "count": 4})");
    engine::Preferences read(file, log);
    for (const char* key : {"wide", "long", "flag", "list", "none"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(read.HasKey(key));
    }
    EXPECT_EQ(read.GetFloat("kept"), 2.5f);
    EXPECT_EQ(read.GetInt("count"), 4);
    EXPECT_EQ(Warnings(log), 0u);
}

TEST_F(PreferencesTest, ABrokenFileGivesAnEmptyStoreAndOneWarning) {
    std::filesystem::create_directories(file.parent_path());
    const std::string whole = R"({"email": "a@b.c", "QualityLevel": 2})";
    // Half of `whole` is its first 18 characters, which already contain the complete email pair.
    // That the key is still absent shows that nothing is taken from a file that fails later on.
    // `[1, 2]` and `"text"` are valid JSON but not objects.
    for (const std::string& text :
         {std::string(), whole.substr(0, whole.size() / 2), std::string("[1, 2]"),
          std::string("not json"), std::string("\"text\""), std::string("\xff\xfe{", 3)}) {
        SCOPED_TRACE(text);
        // Without this the warnings of earlier rounds would add up.
        log.Clear();
        WriteFile(file, text);
        engine::Preferences preferences(file, log);
        EXPECT_FALSE(preferences.HasKey("email"));
        EXPECT_EQ(Warnings(log), 1u);
        // The next save replaces the broken file.
        preferences.SetInt("QualityLevel", 1);
        ASSERT_TRUE(preferences.Save());
        EXPECT_EQ(engine::Preferences(file, log).GetInt("QualityLevel"), 1);
    }
    std::filesystem::remove(file);
    // A folder at this path can neither be read as a file nor be replaced by one, so loading and
    // saving both fail.
    std::filesystem::create_directory(file);  // a folder where the file should be
    log.Clear();
    engine::Preferences unreadable(file, log);
    EXPECT_EQ(Warnings(log), 1u);
    EXPECT_FALSE(unreadable.Save());
    // One warning from loading and one from the failed save.
    EXPECT_EQ(Warnings(log), 2u);
}

TEST_F(PreferencesTest, ASaveCutShortLeavesTheLastSavedFile) {
    {
        engine::Preferences preferences(file, log);
        preferences.SetString("email", "a@b.c");
        ASSERT_TRUE(preferences.Save());
    }
    // A save that died while writing leaves only its temporary file behind.
    auto temporary = file;
    // Appends to the whole name, giving `preferences.json.tmp`; the extension is not replaced.
    temporary += ".tmp";
    WriteFile(temporary, R"({"email": "x@)");
    engine::Preferences reopened(file, log);
    EXPECT_EQ(reopened.GetString("email"), "a@b.c");
    EXPECT_EQ(Warnings(log), 0u);
    reopened.SetString("email", "d@e.f");
    ASSERT_TRUE(reopened.Save());
    // The leftover does not block a later save, and that save leaves no temporary file of its own.
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_EQ(engine::Preferences(file, log).GetString("email"), "d@e.f");
}

}  // namespace
