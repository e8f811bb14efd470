/*
 * Plays an advert network over HTTP: an advert is loaded, shown once and, if its unit is a
 * rewarded one, confirmed once with a signed claim. The constructor ties three routes to member
 * functions, which return the answer's body and report a refusal through a status reference. Load
 * files an impression in two maps, by a rising number and by a random name; Show stamps its time,
 * and Reward compares that time with the unit's watch time. Both maps change together under the
 * mutex, while the units stay as constructed and can be read without it.
 */
#include "apps/standin/AdvertNetwork.hpp"

#include <sodium.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "backend/shared/Base64Url.hpp"
#include "backend/shared/SignedToken.hpp"

namespace {
// 16 random bytes are 128 bits, which makes a repeat so unlikely that Load adds the name without
// looking for a duplicate.
std::string Random() {
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    return backend::Base64Url::Encode({reinterpret_cast<const char*>(bytes), sizeof bytes});
}

// The text at `key`, when it is one of at most `limit` bytes.
std::string TextOf(const nlohmann::json& body, const char* key, std::size_t limit) {
    // A body that failed to parse arrives as a discarded value, which is not an object, so it
    // reads like one without fields.
    if (!body.is_object() || !body.contains(key) || !body[key].is_string()) return {};
    const auto& text = body[key].get_ref<const std::string&>();
    // Text over the limit is dropped and not cut: with a limit of 128, 128 bytes pass and 129 give
    // an empty string.
    return text.size() > limit ? std::string() : text;
}

// Sets the status and hands back the body, so that a handler can refuse in a single return.
nlohmann::json Refusal(int& status, int code, const std::string& why) {
    status = code;
    return {{"error", why}};
}
}  // namespace

std::map<std::string, AdvertNetwork::Unit> AdvertNetwork::ReadUnits(
    const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    // A file that cannot be opened and one with malformed JSON both end here, since parse was told
    // not to throw.
    if (!in || !json.is_object() || !json.contains("units") || !json["units"].is_array())
        throw std::runtime_error("the advert units " + file.string() + " are not a unit list");
    std::map<std::string, Unit> units;
    for (const auto& entry : json["units"]) {
        Unit unit;
        const std::string id = TextOf(entry, "id", kMaxTextBytes);
        unit.kind = TextOf(entry, "kind", kMaxTextBytes);
        if (id.empty() || (unit.kind != "interstitial" && unit.kind != "rewarded"))
            throw std::runtime_error("an advert unit in " + file.string() +
                                     " needs an \"id\" and a \"kind\"");
        unit.loadDelaySeconds = entry.value("loadDelaySeconds", 0.0);
        // A unit without "seconds" gets 0, so its reward can be had as soon as it has been shown.
        unit.seconds = entry.value("seconds", 0.0);
        unit.fail = entry.value("fail", false);
        unit.paid = entry.value("paid", nlohmann::json::object());
        // When an id is repeated, the last entry wins.
        units[id] = unit;
    }
    return units;
}

AdvertNetwork::AdvertNetwork(const std::filesystem::path& keyFolder,
                             std::map<std::string, Unit> units, httplib::Server& server,
                             Clock clock)
    : keys(keyFolder, kSecretKeyFile, kPublicKeyFile),
      units(std::move(units)),
      clock(std::move(clock)) {
    using Handler = nlohmann::json (AdvertNetwork::*)(const nlohmann::json&, int&);
    for (const auto& [route, handler] :
         {std::pair<const char*, Handler>{"/adverts/load", &AdvertNetwork::Load},
          {"/adverts/show", &AdvertNetwork::Show},
          {"/adverts/reward", &AdvertNetwork::Reward}}) {
        // The handler keeps this, so the network must outlive the server's use of these routes.
        server.Post(route, [this, handler](const httplib::Request& in, httplib::Response& out) {
            int status = 200;
            const auto answer =
                (this->*handler)(nlohmann::json::parse(in.body, nullptr, false), status);
            out.status = status;
            out.set_content(answer.dump(), "application/json");
        });
    }
}

nlohmann::json AdvertNetwork::Load(const nlohmann::json& body, int& status) {
    const std::string unitId = TextOf(body, "unit", kMaxTextBytes);
    const std::string account = TextOf(body, "account", kMaxTextBytes);
    auto found = units.find(unitId);
    // An unknown unit and one marked to fail get the same answer.
    if (found == units.end() || found->second.fail) return Refusal(status, 503, "No fill");
    const Unit& unit = found->second;
    const std::string name = Random();
    {
        std::lock_guard lock(mutex);
        // Makes room before adding, so at most 1024 impressions are held. With numbers 0 to 1023
        // present, number 0 goes before 1024 is added. Its name leaves byName first, while the
        // impression that holds the name still exists.
        while (impressions.size() >= kMaxImpressions) {
            byName.erase(impressions.begin()->second.name);
            impressions.erase(impressions.begin());
        }
        impressions[made] = {name, unitId, account, std::nullopt, false};
        // Counts up only after both maps have used the number, so that they agree on it.
        byName[name] = made++;
    }
    return {{"impression", name},
            {"kind", unit.kind},
            {"loadDelaySeconds", unit.loadDelaySeconds},
            {"seconds", unit.seconds},
            {"paid", unit.paid}};
}

nlohmann::json AdvertNetwork::Show(const nlohmann::json& body, int& status) {
    std::lock_guard lock(mutex);
    auto name = byName.find(TextOf(body, "impression", kMaxTextBytes));
    // An unknown name becomes impressions.end(), so that one test covers both lookups.
    auto found = name == byName.end() ? impressions.end() : impressions.find(name->second);
    if (found == impressions.end()) return Refusal(status, 404, "No such impression");
    // The optional time doubles as the mark of having been shown; refusing a second call keeps the
    // watch time from starting again.
    if (found->second.shownAt) return Refusal(status, 409, "The advert has been shown");
    found->second.shownAt = clock();
    return {{"shown", true}};
}

nlohmann::json AdvertNetwork::Reward(const nlohmann::json& body, int& status) {
    const std::string name = TextOf(body, "impression", kMaxTextBytes);
    // Copied out under the lock, so that the signing below runs without holding it.
    Impression impression;
    {
        std::lock_guard lock(mutex);
        auto index = byName.find(name);
        auto found = index == byName.end() ? impressions.end() : impressions.find(index->second);
        if (found == impressions.end()) return Refusal(status, 404, "No such impression");
        const Unit& unit = units.at(found->second.unit);
        const auto watched = std::chrono::duration<double>(unit.seconds);
        // shownAt must be tested before the last condition dereferences it. For a unit of 30
        // seconds, a request 29 seconds after the showing is refused and one at 30 is accepted.
        if (unit.kind != "rewarded" || !found->second.shownAt || found->second.confirmed ||
            clock() - *found->second.shownAt < watched)
            return Refusal(status, 409, "The advert has not been watched to its reward");
        // Set under the same lock as the test, so two requests at the same time cannot both get a
        // confirmation.
        found->second.confirmed = true;
        impression = found->second;
    }
    // The claim carries wall-clock seconds since 1970, which other programs can read, whereas the
    // default clock for the watch time is a steady one that setting the system time does not move.
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    return {{"confirmation", backend::SignedToken::Sign({{"account", impression.account},
                                                         {"unit", impression.unit},
                                                         {"impression", name},
                                                         {"iat", now}},
                                                        keys.secretKey)}};
}
