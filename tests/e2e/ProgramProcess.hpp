#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// One of the game's programs started for real, its output (both streams) going to a file.
class ProgramProcess {
public:
    ProgramProcess(std::vector<std::string> arguments, std::filesystem::path logFile);
    ~ProgramProcess();

    // Ctrl-C and wait.
    void Stop();
    std::string Output() const;
    // Waits until the output holds `text` `count` times; false after `timeout`.
    bool WaitFor(const std::string& text, std::chrono::seconds timeout, int count = 1) const;

    // Its exit status once it has ended by itself within `timeout`; none while it still runs.
    std::optional<int> WaitForExit(std::chrono::seconds timeout);

    // The process id while it runs (-1 once stopped).
    pid_t Pid() const { return pid; }

    // Runs a program to its end; answers its exit status.
    static int RunToEnd(std::vector<std::string> arguments);

private:
    pid_t pid = -1;
    std::filesystem::path logFile;
};
