/*
 * Walks through a provider's sign-in pages without a browser window. Open starts one thread per
 * address, and Visit on that thread fetches the chooser page, picks a link from it and fetches the
 * address the answer redirects to. A step that fails ends the visit silently, so the caller
 * notices only that no redirect arrives.
 */
#include "game/accounts/signin/HeadlessProviderBrowser.hpp"

#include <httplib.h>

#include <optional>

namespace game {

namespace {
// The "http://host:port" part and the rest of an address; both empty when it is not http.
std::pair<std::string, std::string> Split(const std::string& url) {
    if (!url.starts_with("http://")) return {};
    const auto path = url.find('/', 7);
    if (path == std::string::npos) return {url, "/"};
    return {url.substr(0, path), url.substr(path)};
}

// The page at `url`: its body, or for a redirect the address it points to.
std::optional<httplib::Response> Fetch(const std::string& url) {
    auto [origin, path] = Split(url);
    if (origin.empty()) return std::nullopt;
    httplib::Client client(origin);
    client.set_connection_timeout(std::chrono::seconds(5));
    client.set_read_timeout(std::chrono::seconds(5));
    auto answer = client.Get(path);
    if (!answer || answer->body.size() > HeadlessProviderBrowser::kMaxPageBytes)
        return std::nullopt;
    return *answer;
}

// Collects the href values in page order, with "&amp;" turned back into "&": /pick?a=1&amp;b=2
// becomes /pick?a=1&b=2. An unclosed quote ends the scan.
std::vector<std::string> Links(const std::string& page) {
    std::vector<std::string> links;
    for (auto at = page.find("href=\""); at != std::string::npos;
         at = page.find("href=\"", at + 1)) {
        const auto end = page.find('"', at + 6);
        if (end == std::string::npos) break;
        std::string link = page.substr(at + 6, end - at - 6);
        for (auto amp = link.find("&amp;"); amp != std::string::npos; amp = link.find("&amp;"))
            link.replace(amp, 5, "&");
        links.push_back(link);
    }
    return links;
}
}  // namespace

// Joining is needed because destroying a joinable thread ends the program. Visit does not take the
// mutex, so holding it here cannot deadlock.
HeadlessProviderBrowser::~HeadlessProviderBrowser() {
    std::lock_guard lock(mutex);
    for (auto& visit : visits) visit.join();
}

// True means that a visit has started, not that a page has loaded. The choice is copied, so a
// later Choose leaves this visit alone.
bool HeadlessProviderBrowser::Open(const std::string& url) {
    if (Split(url).first.empty()) return false;
    std::lock_guard lock(mutex);
    visits.emplace_back([this, url, chosen = choice] { Visit(url, chosen); });
    return true;
}

void HeadlessProviderBrowser::Visit(std::string url, int chosen) {
    auto chooser = Fetch(url);
    if (!chooser || chooser->status != 200) return;
    // The identities come first, Cancel last.
    const auto links = Links(chooser->body);
    if (links.empty()) return;
    // With four links there are three identities: 0 to 2 pick one, while 3 gives an empty link and
    // ends the visit. A negative number other than kCancel becomes huge in the cast and ends it
    // too.
    const std::size_t identities = links.size() - 1;
    const std::string& link =
        chosen == kCancel ? links.back()
                          : (static_cast<std::size_t>(chosen) < identities ? links[chosen] : "");
    if (link.empty() || !link.starts_with("/")) return;
    // The client does not follow redirects by itself, so the 3xx answer arrives here and its
    // Location is fetched as a separate step.
    auto choice = Fetch(Split(url).first + link);
    if (!choice || choice->status / 100 != 3 || !choice->has_header("Location")) return;
    Fetch(choice->get_header_value("Location"));
}

}  // namespace game
