#pragma once

#include <sys/types.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// A temporary folder removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

// The real farhollow-backend, started on a free loopback port with a data folder of its own.
class BackendProcess {
public:
    // Light argon2id limits and generous sign-in limits, so that tests stay fast.
    static std::vector<std::string> TestOptions();

    explicit BackendProcess(std::filesystem::path dataFolder, nlohmann::json rules,
                            std::vector<std::string> extraOptions = TestOptions());
    ~BackendProcess();

    // Starts (again) and waits until it listens; `port` 0 takes a free one.
    void Start(int port = 0);
    void Stop();  // SIGTERM and wait
    void Kill();  // SIGKILL and wait

    int Port() const { return port; }
    const std::filesystem::path& DataFolder() const { return dataFolder; }

private:
    std::filesystem::path dataFolder;
    std::filesystem::path rulesFile;
    std::vector<std::string> options;
    pid_t pid = -1;
    int port = 0;
};
