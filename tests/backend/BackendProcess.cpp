/*
 * Runs the backend binary as a child process and manages its temporary folders. The constructor
 * writes the rules file and calls Start, which reads the child's standard output until it
 * announces its address and takes the port from there. Stop and Kill both wait for the child and
 * clear `pid`, so either may be repeated and Start may follow, with the same data.
 */
#include "tests/backend/BackendProcess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

extern char** environ;

TempFolder::TempFolder() {
    // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the real
    // path.
    std::string pattern = (std::filesystem::temp_directory_path() / "fh-backend-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

TempFolder::~TempFolder() {
    // A destructor must not throw, so a failed removal is ignored.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::vector<std::string> BackendProcess::TestOptions() {
    return {"--password-ops",
            "1",
            "--password-mem",
            "8192",
            "--sign-in-per-address",
            "100000",
            "--test-operations",
            "--threads",
            "32"};
}

BackendProcess::BackendProcess(std::filesystem::path dataFolder, nlohmann::json rules,
                               std::vector<std::string> extraOptions)
    : dataFolder(std::move(dataFolder)), options(std::move(extraOptions)) {
    std::filesystem::create_directories(this->dataFolder);
    // The rules lie beside the data folder, not in it: "data" gives "data-rules.json".
    rulesFile =
        this->dataFolder.parent_path() / (this->dataFolder.filename().string() + "-rules.json");
    std::ofstream(rulesFile) << rules.dump(2);
    Start();
}

BackendProcess::~BackendProcess() {
    if (pid > 0) Stop();
}

void BackendProcess::Start(int wantedPort) {
    Stop();  // never leave a running copy behind
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> args = {
        FH_BACKEND_BINARY,   "--port",  std::to_string(wantedPort), "--data",
        dataFolder.string(), "--rules", rulesFile.string()};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    // argv points into `args`, which must not change until the spawn.
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start farhollow-backend");
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, read reports the end of output if the child dies early.
    close(pipeFds[1]);

    std::string output;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const std::string marker = "listening on ";
    auto ready = [&] {
        auto at = output.find(marker);
        // The line must be complete, or the port could be cut short.
        return at != std::string::npos && output.find('\n', at) != std::string::npos;
    };
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline) break;
        pollfd fd{pipeFds[0], POLLIN, 0};
        // Waking every second lets the deadline be checked even when nothing is printed.
        if (poll(&fd, 1, 1000) <= 0) continue;
        char buffer[256];
        ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    if (!ready()) {
        Kill();
        throw std::runtime_error("farhollow-backend did not start: " + output);
    }
    auto line = output.substr(0, output.find('\n', output.find(marker)));
    // A line ending in ":43210" yields 43210.
    port = std::atoi(line.c_str() + line.find_last_of(':') + 1);
}

void BackendProcess::Stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
}

void BackendProcess::Kill() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
}
