#include "engine/platform/DownloadAddress.hpp"

#include <curl/curl.h>

#include <memory>

namespace engine {

namespace {
// One part of a parsed address; empty when it has none.
std::string Part(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string value = text;
    curl_free(text);
    return value;
}
}  // namespace

bool DownloadAddress::Allowed(const std::string& url) {
    // Parsed as the downloader will read it, so that both agree on scheme and host.
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return false;
    const std::string scheme = Part(parsed.get(), CURLUPART_SCHEME);
    const std::string host = Part(parsed.get(), CURLUPART_HOST);
    if (host.empty()) return false;
    if (scheme == "https") return true;
    return scheme == "http" && (host == "127.0.0.1" || host == "[::1]");
}

}  // namespace engine
