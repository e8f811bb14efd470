#include "apps/backend/AdminCommand.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

#include "backend/service/TreePath.hpp"
#include "backend/shared/Base64Url.hpp"
#include "engine/platform/ProtectedStorage.hpp"

namespace {

// "--name value" pairs and bare "--flag"s after the positional arguments.
struct Options {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;

    static Options Parse(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& flags) {
        Options options;
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            const std::string& a = arguments[i];
            if (!a.starts_with("--")) {
                options.positional.push_back(a);
            } else if (std::find(flags.begin(), flags.end(), a) != flags.end()) {
                options.values[a] = "true";
            } else if (i + 1 < arguments.size()) {
                options.values[a] = arguments[++i];
            } else {
                throw std::invalid_argument(a + " needs a value");
            }
        }
        return options;
    }
    std::string Need(const std::string& name) const {
        auto found = values.find(name);
        if (found == values.end()) throw std::invalid_argument(name + " is required");
        return found->second;
    }
    std::string Get(const std::string& name, std::string fallback) const {
        auto found = values.find(name);
        return found == values.end() ? fallback : found->second;
    }
};

bool IsDecimal(const std::string& text) {
    return !text.empty() && text.size() <= 9 &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

std::string RandomPassword() {
    std::vector<unsigned char> bytes(24);
    randombytes_buf(bytes.data(), bytes.size());
    return backend::Base64Url::Encode(std::string(bytes.begin(), bytes.end()));
}

}  // namespace

int AdminCommand::Run(const std::vector<std::string>& arguments) {
    try {
        if (!arguments.empty() && arguments[0] == "set-server")
            return SetServer({arguments.begin() + 1, arguments.end()});
        if (!arguments.empty() && arguments[0] == "dev-account")
            return DevAccount({arguments.begin() + 1, arguments.end()});
        if (!arguments.empty() && arguments[0] == "server-key")
            return ServerKey({arguments.begin() + 1, arguments.end()});
        throw std::invalid_argument("unknown admin task (set-server, dev-account, server-key)");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "farhollow-backend admin: %s\n", error.what());
        return 2;
    }
}

int AdminCommand::SetServer(const std::vector<std::string>& arguments) {
    auto options = Options::Parse(arguments, {"--maintenance"});
    if (options.positional.size() != 1) throw std::invalid_argument("set-server takes one NAME");
    const std::string& name = options.positional[0];
    if (!backend::TreePath::IsValidKey(name)) throw std::invalid_argument("invalid server name");
    const std::string port = options.Need("--port");
    const std::string max = options.Need("--max");
    if (!IsDecimal(port) || std::stoi(port) > 65535) throw std::invalid_argument("invalid --port");
    if (!IsDecimal(max)) throw std::invalid_argument("invalid --max");
    service.SetValue(backend::TreePath({"servers", name}),
                     {{"serverIP", options.Need("--ip")},
                      {"serverPort", port},
                      {"maxOnline", max},
                      {"serverOnline", "0"},
                      {"maintenance", options.Get("--maintenance", "false") == "true"}});
    std::printf("server record '%s' written\n", name.c_str());
    return 0;
}

int AdminCommand::ServerKey(const std::vector<std::string>& arguments) {
    auto options = Options::Parse(arguments, {});
    if (options.positional.size() != 1) throw std::invalid_argument("server-key takes one NAME");
    const std::string& name = options.positional[0];
    if (!backend::TreePath::IsValidKey(name)) throw std::invalid_argument("invalid server name");
    const std::filesystem::path out = options.Need("--out");
    const std::string key =
        service.CreateRecordKey(backend::TreePath({"servers", name, "serverOnline"}));
    // Owner-only from the start, and in place only when whole.
    const std::filesystem::path temporary = out.string() + ".tmp";
    std::filesystem::create_directories(out.parent_path().empty() ? "." : out.parent_path());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string text = nlohmann::json{{"server", name}, {"key", key}}.dump() + "\n";
    bool written = fd >= 0 &&
                   ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                   ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!written || std::rename(temporary.c_str(), out.c_str()) != 0) {
        std::filesystem::remove(temporary);
        throw std::runtime_error("cannot write " + out.string());
    }
    std::printf("record key for server '%s' written to %s\n", name.c_str(), out.c_str());
    return 0;
}

int AdminCommand::DevAccount(const std::vector<std::string>& arguments) {
    auto options = Options::Parse(arguments, {});
    if (options.positional.size() != 1) throw std::invalid_argument("dev-account takes one NAME");
    const std::string& name = options.positional[0];
    if (name.empty() || name.size() > 12 || !backend::TreePath::IsValidKey(name))
        throw std::invalid_argument("a development account name has 1 to 12 plain characters");
    engine::ProtectedStorage storage(options.Need("--protected"));
    const std::string entry = "dev-account-" + name;
    if (!engine::ProtectedStorage::IsValidName(entry))
        throw std::invalid_argument("invalid development account name");
    const std::string email = name + "@dev.farhollow.local";

    std::string uid;
    if (auto account = service.FindAccount(email)) {
        if (!storage.Read(entry))
            throw std::invalid_argument("the account " + email +
                                        " exists but its credentials are not in that folder");
        uid = account->id;
    } else {
        const std::string password = RandomPassword();
        uid = service.CreateAccount(email, password);
        if (!storage.Write(entry, nlohmann::json{{"email", email}, {"password", password}}.dump()))
            throw std::runtime_error("cannot write the credentials");
    }

    const backend::TreePath profile({"users", uid});
    const std::string role = options.Get("--role", "Admin");
    if (service.GetValue(profile).exists) {
        service.SetValue(backend::TreePath({"users", uid, "role"}), role);
    } else {
        service.SetValue(profile, {{"nickname", name},
                                   {"role", role},
                                   {"totalGameTime", 0},
                                   {"baseBalance", 1000},
                                   {"donateBalance", 0},
                                   {"deaths", 0},
                                   {"kills", 0}});
    }
    std::printf("development account '%s' ready (role %s)\n", email.c_str(), role.c_str());
    return 0;
}
