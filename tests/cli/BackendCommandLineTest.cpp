// farhollow-backend's options: from the command line and a JSON config file, the command line
// winning; the admin tasks' own options.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "apps/backend/BackendCommandLine.hpp"

namespace {

// Returns the exit status the program should end with, or nullopt when it should go on.
std::optional<int> Parse(BackendCommandLine& commandLine, std::vector<const char*> arguments) {
    // The parser expects the program's name first. `arguments` is a copy, so the caller's list
    // stays unchanged.
    arguments.insert(arguments.begin(), "farhollow-backend");
    // Keeps error messages out of the test's output. Each capture has to be ended by
    // GetCapturedStderr before the next can begin.
    testing::internal::CaptureStderr();
    auto status = commandLine.Parse(static_cast<int>(arguments.size()), arguments.data());
    testing::internal::GetCapturedStderr();
    return status;
}

class BackendOptions : public ::testing::Test {
protected:
    // Removing a file that doesn't exist is no error, so tests that write no config need no
    // special care.
    void TearDown() override { std::filesystem::remove(file); }
    std::string WriteConfig(const std::string& json) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the parser opens the file. A second call replaces the earlier text.
        std::ofstream(file) << json;
        return file.string();
    }
    // The random number keeps test processes running side by side from sharing one file.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("backend-config-" + std::to_string(std::random_device{}()));
};

TEST_F(BackendOptions, TheCommandLineWinsOverTheConfigFile) {
    // "threads" is given as a string on purpose: a number is accepted in either JSON form.
    const std::string config = WriteConfig(
        R"({"port": 9000, "host": "0.0.0.0", "threads": "16", "test-operations": true})");
    BackendCommandLine commandLine;
    ASSERT_EQ(
        Parse(commandLine, {"--port", "9100", "--config", config.c_str(), "--session-lifetime=60"}),
        std::nullopt);
    const backend::ServiceConfig settings = commandLine.Config();
    // Set in both places, 9000 in the file and 9100 on the command line; the options after it come
    // from one source each.
    EXPECT_EQ(settings.port, 9100);
    EXPECT_EQ(settings.host, "0.0.0.0");
    EXPECT_EQ(settings.threads, 16);
    EXPECT_EQ(settings.sessionLifetimeSeconds, 60);
    EXPECT_TRUE(settings.testOperations);
    EXPECT_FALSE(commandLine.Admin().Chosen());
}

TEST_F(BackendOptions, BadValuesAndUnknownNamesAreRefused) {
    struct Case {
        std::vector<const char*> arguments;
        // Left null by the cases that don't name it, which then run without --config.
        const char* config;  // the file's text, or null for none
    };
    const Case cases[] = {
        {.arguments = {"--port", "65536"}},
        {.arguments = {"--threads", "2"}},
        {.arguments = {"--sign-in-window", "soon"}},
        {.arguments = {}, .config = R"({"port": "http"})"},
        {.arguments = {}, .config = R"({"prot": 80})"},
        {.arguments = {}, .config = "[1, 2]"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> arguments = c.arguments;
        // Declared outside the `if` because `arguments` keeps a pointer into it until parsing is
        // done.
        std::string config;
        if (c.config) {
            config = WriteConfig(c.config);
            arguments.push_back("--config");
            arguments.push_back(config.c_str());
        }
        BackendCommandLine commandLine;
        // Parsing accepts these lines; the settings are checked only when Config() puts them
        // together, and that is where the error appears.
        ASSERT_EQ(Parse(commandLine, arguments), std::nullopt);
        EXPECT_THROW(commandLine.Config(), std::runtime_error) << (c.config ? c.config : "");
    }
}

// The command line offers exactly what the settings know.
TEST(BackendOptionNames, EveryListedOptionIsKnownToTheSettings) {
    for (const backend::ServiceConfig::Option& option : backend::ServiceConfig::Options()) {
        const auto accepts = [&](const char* value) {
            // A new object for each try, so no value set earlier can affect the answer.
            backend::ServiceConfig config;
            try {
                config.Set(option.name, value);
                return true;
            } catch (const std::runtime_error&) {
                return false;
            }
        };
        // Each numeric option's range holds one of the numbers; the text options take them as
        // text.
        EXPECT_TRUE(option.flag ? accepts("true") : accepts("4096") || accepts("8192"))
            << option.name;
    }
    backend::ServiceConfig config;
    // Shows that Set does refuse unknown names; without this the loop above would pass even if Set
    // took anything.
    EXPECT_THROW(config.Set("no-such-option", "1"), std::runtime_error);
}

// An option the settings take but the listing lacks could be set in a config file yet be missing
// from the command line and its help: every name Set compares with is listed.
TEST(BackendOptionNames, EveryOptionTheSettingsTakeIsListed) {
    // Reads the source text itself, so the source tree must be present where the test runs.
    std::ifstream source(FH_SOURCE_DIR "/backend/service/ServiceConfig.cpp");
    // An unreadable file would give an empty set and a misleading difference below.
    ASSERT_TRUE(source);
    const std::string text{std::istreambuf_iterator<char>(source), {}};
    // Finds only comparisons written as `option == "name"`; a name compared in another way would
    // go unnoticed. The `re` delimiter is needed because the pattern itself contains a parenthesis
    // followed by a quote.
    const std::regex compared(R"re(option == "([^"]+)")re");
    std::set<std::string> taken;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), compared);
         match != std::sregex_iterator(); ++match)
        taken.insert((*match)[1].str());
    std::set<std::string> listed;
    for (const backend::ServiceConfig::Option& option : backend::ServiceConfig::Options())
        listed.insert(option.name);
    // Equality covers both directions, and sets make order and repeated comparisons irrelevant.
    EXPECT_EQ(taken, listed);
}

TEST_F(BackendOptions, AdminTasksTakeTheirOwnOptions) {
    struct Case {
        std::vector<const char*> arguments;
        // Empty for a line that is accepted, 2 for one that is refused.
        std::optional<int> status;
    };
    const Case cases[] = {
        {.arguments = {"--data", "d", "admin", "set-server", "S", "--ip", "1.2.3.4", "--port",
                       "7777", "--max", "50", "--maintenance"}},
        {.arguments = {"admin", "dev-account", "dev", "--protected", "p", "--role", "Player"}},
        {.arguments = {"admin", "set-server", "S", "--ip", "1.2.3.4", "--port", "77777", "--max",
                       "50"},
         .status = 2},
        {.arguments = {"admin", "set-server", "S", "--ip", "1.2.3.4", "--port", "7777", "--max",
                       "many"},
         .status = 2},
        {.arguments = {"admin", "set-server", "S", "--port", "7777", "--max", "5"}, .status = 2},
        {.arguments = {"admin", "server-key", "S", "--out", "var/server/S.key"}},
        {.arguments = {"admin", "dev-account", "dev"}, .status = 2},
        {.arguments = {"admin", "server-key", "S"}, .status = 2},
        {.arguments = {"admin"}, .status = 2},
        {.arguments = {"admin", "restart"}, .status = 2},
    };
    for (const Case& c : cases) {
        BackendCommandLine commandLine;
        // Unlike the service's own options, those of the admin tasks are checked while parsing:
        // port 77777 already gives status 2 here. So do a missing required option, a missing task
        // and an unknown one.
        EXPECT_EQ(Parse(commandLine, c.arguments), c.status) << c.arguments.back();
        // Asked only after an accepted line, since a refused one leaves no task to run.
        if (!c.status) EXPECT_TRUE(commandLine.Admin().Chosen());
    }
}

}  // namespace
