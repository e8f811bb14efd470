/*
 * Runs an Xvfb server as a child process and points DISPLAY at it. The constructor waits for the
 * display number on a pipe; on failure it sets `error` and returns without throwing. The
 * destructor stops the child and reaps it.
 */
#include "tests/present/XvfbDisplay.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>

namespace engine::test {

XvfbDisplay::XvfbDisplay() {
    int fds[2];
    if (pipe(fds) != 0) {
        error = "pipe failed";
        return;
    }
    pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The server goes with the test, even if the test crashes, and keeps off its output.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's copy closed, a child that exits early ends the pipe, so the read loop
    // stops at once.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        error = "fork failed";
        return;
    }
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    pollfd reader{fds[0], POLLIN, 0};
    // The 20 seconds apply to each wait, not to the whole number.
    while (poll(&reader, 1, 20000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        error = "Xvfb did not start";
        return;
    }
    display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
}

XvfbDisplay::~XvfbDisplay() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace engine::test
