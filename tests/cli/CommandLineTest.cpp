/*
 * Checks the command-line helpers: reading a port, splitting an address into host and port, and
 * parsing a whole line into an exit status. The first two return an empty optional for bad text.
 * Parse returns nullopt when the program should go on, and otherwise the status to end with, after
 * writing help to stdout or an error to stderr.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cli/CommandLine.hpp"

namespace engine {
namespace {

TEST(CommandLine, PortsAreDecimalNumbersInRange) {
    struct Case {
        const char* text;
        // The smallest port accepted: "0" passes with 0 and is refused with 1.
        int lowest;
        // Left empty where the text must be refused.
        std::optional<std::uint16_t> port;
    };
    const Case cases[] = {
        {.text = "7777", .lowest = 0, .port = 7777},
        {.text = "0", .lowest = 0, .port = 0},
        {.text = "65535", .lowest = 1, .port = 65535},
        {.text = "0", .lowest = 1},
        {.text = "65536", .lowest = 0},
        {.text = "", .lowest = 0},
        {.text = "-1", .lowest = 0},
        {.text = "+80", .lowest = 0},
        {.text = "80x", .lowest = 0},
        {.text = "000080", .lowest = 0},
        {.text = " 80", .lowest = 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandLine::ParsePort(c.text, c.lowest), c.port) << "'" << c.text << "'";
}

TEST(CommandLine, HostAndPortSplitAtTheLastColon) {
    auto address = CommandLine::ParseHostPort("127.0.0.1:8470");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->host, "127.0.0.1");
    EXPECT_EQ(address->port, 8470);
    // The brackets stay part of the host, and the colons inside them don't split it.
    address = CommandLine::ParseHostPort("[::1]:80");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->host, "[::1]");
    // "host:80:x" splits at its last colon, leaving "x" as the port. "host:0" fails too, so an
    // address needs a port of at least 1.
    for (const char* bad : {"127.0.0.1", ":8470", "host:", "host:0", "host:65536", "host:80:x"})
        EXPECT_FALSE(CommandLine::ParseHostPort(bad)) << bad;
}

// What every program does with its command line: values read, --help answered with status 0,
// a bad line with status 2.
TEST(CommandLine, ParseAnswersHelpAndRefusesBadLines) {
    struct Case {
        std::vector<const char*> arguments;
        std::optional<int> status;
        // Equal to the starting value of `port` below, so a case without --port expects it
        // unchanged.
        int port = 7777;
    };
    const Case cases[] = {
        {.arguments = {}},
        {.arguments = {"--port", "8000"}, .port = 8000},
        {.arguments = {"--port=8001"}, .port = 8001},
        {.arguments = {"--port", "8002", "--port", "8003"}, .port = 8003},
        {.arguments = {"--help"}, .status = 0},
        {.arguments = {"--port", "70000"}, .status = 2},
        {.arguments = {"--port"}, .status = 2},
        {.arguments = {"--no-such-option"}, .status = 2},
        {.arguments = {"stray"}, .status = 2},
    };
    for (const Case& c : cases) {
        CLI::App app("test", "program");
        std::uint16_t port = 7777;
        app.add_option("--port", port)->check(CommandLine::Port());
        std::vector<const char*> argv = {"program"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const auto status = CommandLine::Parse(app, static_cast<int>(argv.size()), argv.data());
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        // The first case has no arguments, so index 0 can't be read unchecked.
        const std::string line = c.arguments.empty() ? "" : c.arguments[0];
        EXPECT_EQ(status, c.status) << line;
        // After help or an error the port has no meaning, so it is compared only when the program
        // would go on.
        if (!status) EXPECT_EQ(port, c.port) << line;
        if (status == 0) EXPECT_NE(out.find("--port"), std::string::npos) << out;
        // rfind with position 0 matches only at the start, so the message must begin with the
        // program's name.
        if (status == 2) EXPECT_EQ(err.rfind("program: ", 0), 0u) << err;
    }
}

}  // namespace
}  // namespace engine
