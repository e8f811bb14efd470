/*
 * Recognises one narrow form of GET request in raw received bytes and builds the answer to such a
 * request. Parse finds the end of the head, then checks its bytes, the request line and the header
 * fields in that order, giving up with nullopt at the first thing that does not fit. It only looks
 * at the bytes, so the caller can still hand them on unchanged. Answer joins status line, headers
 * and body into one string.
 */
#include "backend/service/PlainRead.hpp"

#include <algorithm>
#include <cctype>

namespace backend {

namespace {
// Longer heads go to the library, which applies its own limits to them.
constexpr std::size_t kMaxHead = 8192;

// Header names match whatever their letter case. The casts matter because tolower is undefined for
// negative char values.
bool SameText(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A path the library would route to the tree as it stands: it decodes escapes, and splits off
// a query or fragment.
bool IsPlainTreeTarget(std::string_view target) {
    if (!target.starts_with(PlainRead::kRoute)) return false;
    std::string_view rest = target.substr(PlainRead::kRoute.size());
    // The route must end at a path boundary: "/v1/db" and "/v1/db/a" pass, "/v1/dbx" does not.
    if (!rest.empty() && rest.front() != '/') return false;
    return rest.find_first_of("%?#") == std::string_view::npos;
}

// Lines that end in CRLF and hold no other control byte but tabs: the library splits lines at
// a bare line feed, which would make it read another request than this one.
bool IsCleanHead(std::string_view head) {
    for (std::size_t i = 0; i < head.size(); ++i) {
        auto c = static_cast<unsigned char>(head[i]);
        // A CRLF pair is stepped over as one; a lone CR falls through to the next test and is
        // refused as a control byte.
        if (c == '\r' && i + 1 < head.size() && head[i + 1] == '\n')
            ++i;
        else if (c < 0x20 ? c != '\t' : c == 0x7f)
            return false;
    }
    return true;
}

const char* StatusText(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 409:
            return "Conflict";
        case 413:
            return "Payload Too Large";
        case 429:
            return "Too Many Requests";
        default:
            // An unlisted status keeps its own number in the answer but gets this text.
            return "Internal Server Error";
    }
}
}  // namespace

std::optional<PlainRead> PlainRead::Parse(std::string_view received) {
    // The blank line must lie wholly within the first kMaxHead bytes, so a head that is still
    // incomplete is turned down here too.
    auto end = received.substr(0, kMaxHead).find("\r\n\r\n");
    if (end == std::string_view::npos) return std::nullopt;
    // Keeps the CRLF of the last line but not the blank line, so each line in `head` ends in CRLF
    // and the searches below always find one.
    std::string_view head = received.substr(0, end + 2);
    if (!IsCleanHead(head)) return std::nullopt;
    auto lineEnd = head.find("\r\n");
    std::string_view line = head.substr(0, lineEnd);
    // 4 is the length of "GET " and 9 that of " HTTP/1.1"; the size test leaves at least one
    // character for the target.
    if (line.size() <= 4 + 9 || !line.starts_with("GET ") || !line.ends_with(" HTTP/1.1"))
        return std::nullopt;
    std::string_view target = line.substr(4, line.size() - 4 - 9);
    if (target.find(' ') != std::string_view::npos || !IsPlainTreeTarget(target))
        return std::nullopt;
    PlainRead read;
    read.headSize = end + 4;
    // "/v1/db/a/b" becomes "/a/b".
    read.path = target.substr(kRoute.size());
    bool authorized = false, connection = false;
    for (std::size_t at = lineEnd + 2; at < head.size();) {
        auto next = head.find("\r\n", at);
        line = head.substr(at, next - at);
        at = next + 2;
        auto colon = line.find(':');
        // A line that starts with a space or tab would continue the field before it, which this
        // loop does not join. An empty line has no colon, so front() is not reached for it.
        if (colon == std::string_view::npos || line.front() == ' ' || line.front() == '\t')
            return std::nullopt;
        std::string_view name = line.substr(0, colon), value = Trimmed(line.substr(colon + 1));
        if (value.find('%') != std::string_view::npos) return std::nullopt;
        for (std::string_view other :
             {"Content-Length", "Transfer-Encoding", "Range", "Accept-Encoding", "Expect"})
            if (SameText(name, other)) return std::nullopt;
        // When a field is repeated, the first one counts and later ones are passed over.
        if (SameText(name, "Authorization") && !authorized) {
            read.authorization = value;
            authorized = true;
        } else if (SameText(name, "Connection") && !connection) {
            read.close = value == "close";
            connection = true;
        }
    }
    return read;
}

std::string PlainRead::Answer(int status, const std::string& body, bool close,
                              std::string_view keepAlive) {
    std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) + "\r\n";
    if (close) answer += "Connection: close\r\n";
    answer +=
        "Content-Length: " + std::to_string(body.size()) + "\r\nContent-Type: application/json\r\n";
    if (!close) answer.append("Keep-Alive: ").append(keepAlive) += "\r\n";
    answer.append("\r\n").append(body);
    return answer;
}

}  // namespace backend
