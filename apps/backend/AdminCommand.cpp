/*
 * Runs one operator task against the backend's data and turns its outcome into an exit code. The
 * constructor binds the options of the tasks to member fields, so parsing must be finished before
 * Run is called; Run then picks the task whose subcommand was parsed, and that task reads its
 * input from those fields. A task that cannot go on throws, and Run turns the exception into a
 * message on stderr and the answer 2. Names and ids typed by the operator are tested as tree keys
 * before a path is built from them.
 */
#include "apps/backend/AdminCommand.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "apps/backend/ShopFile.hpp"
#include "backend/service/TreePath.hpp"
#include "backend/shared/Base64Url.hpp"
#include "engine/cli/CommandLine.hpp"
#include "engine/platform/ProtectedStorage.hpp"

namespace {

// The limit of 9 digits keeps the number at 999999999 or less, which fits a signed 32-bit integer.
// Signs, spaces and points are refused, so "-1" and "1.5" fail while "007" passes.
bool IsDecimal(const std::string& text) {
    return !text.empty() && text.size() <= 9 &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

// 24 bytes divide evenly into groups of 3, and each group gives 4 characters, so the password has
// 32 characters.
std::string RandomPassword() {
    std::vector<unsigned char> bytes(24);
    randombytes_buf(bytes.data(), bytes.size());
    return backend::Base64Url::Encode(std::string(bytes.begin(), bytes.end()));
}

}  // namespace

AdminCommand::AdminCommand(CLI::App& program) {
    admin = program.add_subcommand("admin",
                                   "runs an operator task on the data folder instead of serving");
    // Exactly one task must follow "admin". Run relies on this, because it takes server-key when
    // none of the other tasks was parsed.
    admin->require_subcommand(1);
    setServer = admin->add_subcommand("set-server", "writes the server record servers/NAME");
    // The field name is shared with dev-account and server-key; as one run parses one task, they
    // do not overwrite each other's value.
    setServer->add_option("NAME", name, "the server's name")->required();
    setServer->add_option("--ip", ip, "the server's address")->required();
    setServer->add_option("--port", port, "the server's port")
        ->required()
        ->check(engine::CommandLine::Port());
    setServer->add_option("--max", max, "the most players online")
        ->required()
        ->check([](const std::string& text) {
            // CLI11 takes an empty string from a check as success and any other text as the error
            // to show.
            return IsDecimal(text) ? std::string() : std::string("takes a whole number");
        });
    setServer->add_flag("--maintenance", maintenance, "the server is under maintenance");
    devAccount = admin->add_subcommand(
        "dev-account", "makes (or keeps) a development account and keeps its credentials");
    devAccount->add_option("NAME", name, "the account's name")->required();
    devAccount->add_option("--protected", protectedFolder, "the client's protected storage")
        ->required();
    devAccount->add_option("--role", role, "the profile's role")->capture_default_str();
    serverKey = admin->add_subcommand(
        "server-key", "makes a key that writes only servers/NAME/serverOnline, into FILE");
    serverKey->add_option("NAME", name, "the server's name")->required();
    serverKey->add_option("--out", out, "the file to write the key to")->required();
    banAccount = admin->add_subcommand(
        "ban-account", "sets the account's \"Banned\" true: it can no longer sign in or play");
    banAccount->add_option("UID", accountId, "the account's id")->required();
    banAccount->add_flag("--off", off, "lifts the ban instead");
    loadShop = admin->add_subcommand("load-shop", "replaces the shop's entries with FILE's");
    loadShop->add_option("FILE", shopFile, "the entries, as data/backend/shop.json")->required();
}

int AdminCommand::Run(backend::BackendService& service) const {
    try {
        if (setServer->parsed()) return SetServer(service);
        if (devAccount->parsed()) return DevAccount(service);
        if (banAccount->parsed()) return BanAccount(service);
        if (loadShop->parsed()) return LoadShop(service);
        // A new task needs its own test above this line, or it would run as server-key.
        return ServerKey(service);
    } catch (const std::exception& error) {
        // Caught here and not in main, whose own handler would answer 1 instead of 2.
        std::fprintf(stderr, "farhollow-backend admin: %s\n", error.what());
        return 2;
    }
}

int AdminCommand::SetServer(backend::BackendService& service) const {
    if (!backend::TreePath::IsValidKey(name)) throw std::invalid_argument("invalid server name");
    // The port and the count are stored as the text that was typed, while maintenance is stored as
    // a JSON boolean. Running the task again for an existing server sets its online count back to
    // "0".
    service.SetValue(backend::TreePath({"servers", name}), {{"serverIP", ip},
                                                            {"serverPort", port},
                                                            {"maxOnline", max},
                                                            {"serverOnline", "0"},
                                                            {"maintenance", maintenance}});
    std::printf("server record '%s' written\n", name.c_str());
    return 0;
}

int AdminCommand::ServerKey(backend::BackendService& service) const {
    if (!backend::TreePath::IsValidKey(name)) throw std::invalid_argument("invalid server name");
    const std::string key =
        service.CreateRecordKey(backend::TreePath({"servers", name, "serverOnline"}));
    // Owner-only from the start, and in place only when whole.
    const std::filesystem::path temporary = out.string() + ".tmp";
    // A bare file name such as "key.json" has an empty parent path, so the current folder stands
    // in for it.
    std::filesystem::create_directories(out.parent_path().empty() ? "." : out.parent_path());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string text = nlohmann::json{{"server", name}, {"key", key}}.dump() + "\n";
    // The tests stop at the first failure, so write is not tried on a file that did not open. A
    // short write counts as a failure, and fsync comes before the rename so that FILE does not
    // name content that is not yet on the disk.
    bool written = fd >= 0 &&
                   ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                   ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    // The rename replaces an existing FILE in one step. When anything failed, the temporary file
    // is removed so that no partial key is left behind.
    if (!written || std::rename(temporary.c_str(), out.c_str()) != 0) {
        std::filesystem::remove(temporary);
        throw std::runtime_error("cannot write " + out.string());
    }
    std::printf("record key for server '%s' written to %s\n", name.c_str(), out.c_str());
    return 0;
}

int AdminCommand::BanAccount(backend::BackendService& service) const {
    if (!backend::TreePath::IsValidKey(accountId) || !service.FindAccountById(accountId))
        throw std::invalid_argument("no account " + accountId);
    // Lifting the ban of an account that never made a profile leaves it without one, so that
    // its next sign-in still asks for a nickname.
    const bool hasProfile =
        service.GetValue(backend::TreePath({"users", accountId, "nickname"})).exists;
    // The condition groups as (!off || hasProfile). A ban writes true; with --off, an account with
    // a nickname gets false and one without gets null.
    service.SetValue(backend::TreePath({"users", accountId, "Banned"}),
                     !off || hasProfile ? nlohmann::json(!off) : nlohmann::json());
    std::printf("account %s %s\n", accountId.c_str(), off ? "no longer banned" : "banned");
    return 0;
}

int AdminCommand::LoadShop(backend::BackendService& service) const {
    // Read throws before anything is stored, so a bad file leaves the stored shop as it was.
    const backend::Json entries = ShopFile::Read(shopFile);
    service.SetValue(backend::TreePath({"shop"}), entries);
    std::printf("shop loaded: %zu entries\n", entries.size());
    return 0;
}

// Can be run again for the same name: the account, its password and its profile are kept, and only
// the role is written anew.
int AdminCommand::DevAccount(backend::BackendService& service) const {
    if (name.empty() || name.size() > 12 || !backend::TreePath::IsValidKey(name))
        throw std::invalid_argument("a development account name has 1 to 12 plain characters");
    engine::ProtectedStorage storage(protectedFolder);
    const std::string entry = "dev-account-" + name;
    // Tested before the account is made, so that a name the storage cannot hold does not leave an
    // account without its credentials.
    if (!engine::ProtectedStorage::IsValidName(entry))
        throw std::invalid_argument("invalid development account name");
    const std::string email = name + "@dev.farhollow.local";

    std::string uid;
    if (auto account = service.FindAccount(email)) {
        // The password is at hand only when the account is made, so a missing entry cannot be
        // filled in here and the task stops.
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

    // An answer without a "status" reads as an empty string and so counts as a failure, like any
    // status other than "created".
    if (!service.GetValue(backend::TreePath({"users", uid})).exists &&
        service.Call("profile.create", uid, {{"nickname", name}}).value("status", "") != "created")
        throw std::invalid_argument("the nickname " + name + " is taken");
    // Must follow the profile's creation: a role written first would make users/UID exist, and the
    // creation above would be skipped.
    service.SetValue(backend::TreePath({"users", uid, "role"}), role);
    std::printf("development account '%s' ready (role %s)\n", email.c_str(), role.c_str());
    return 0;
}
