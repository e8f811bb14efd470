/*
 * Runs a program as a child process with its output in a file, and follows it by reading that file
 * and polling its exit state. A positive pid means a child that has not been reaped yet; Stop and
 * WaitForExit set it to -1 after reaping, so a later Stop does nothing.
 */
#include "tests/e2e/ProgramProcess.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "engine/core/ReadFileText.hpp"

extern char** environ;

namespace {

// The argument array points into the caller's strings, which must stay unchanged until the spawn
// returns. Without a log file the output is discarded.
pid_t Spawn(std::vector<std::string>& arguments, const std::filesystem::path* logFile) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = logFile ? logFile->string() : "/dev/null";
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must follow the open, so that both streams share the log file.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw std::runtime_error("cannot start " + arguments[0]);
    return pid;
}

}  // namespace

ProgramProcess::ProgramProcess(std::vector<std::string> arguments, std::filesystem::path logFile)
    : logFile(std::move(logFile)) {
    // Uses the member because the parameter of the same name has been moved from.
    pid = Spawn(arguments, &this->logFile);
}

ProgramProcess::~ProgramProcess() {
    Stop();
}

void ProgramProcess::Stop() {
    if (pid <= 0) return;
    kill(pid, SIGINT);
    int status = 0;
    // Waits up to 200 times 50 ms, about ten seconds, before the child is killed.
    for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    pid = -1;
}

std::optional<int> ProgramProcess::WaitForExit(std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (pid > 0 && waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (pid <= 0) return std::nullopt;
    pid = -1;
    // An end by signal is reported as in a shell: signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ProgramProcess::Output() const {
    return engine::ReadFileText(logFile).value_or("");
}

// Rereads the whole log each round and accepts more than `count` matches. Text from before the
// call counts too.
bool ProgramProcess::WaitFor(const std::string& text, std::chrono::seconds timeout,
                             int count) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string output = Output();
        int found = 0;
        for (auto at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
            ++found;
        if (found >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

int ProgramProcess::RunToEnd(std::vector<std::string> arguments) {
    pid_t pid = Spawn(arguments, nullptr);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
