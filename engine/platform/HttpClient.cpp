/*
 * Runs each HTTP request on its own thread and hands the answer back through work posted to the
 * world. Get, GetCapped and Post differ only in the body and limits they pass to Send, which
 * starts the thread; there Fetch performs a blocking curl transfer and the thread then posts the
 * completion. The request list is guarded by the mutex, while the closing flag both aborts running
 * transfers and stops further posts. Finished threads are joined by a later Send or by the
 * destructor.
 */
#include "engine/platform/HttpClient.hpp"

#include <curl/curl.h>

#include <mutex>

#include "engine/core/World.hpp"

namespace engine {

namespace {

// Worker threads may get here together, and curl's global setup must run once before a handle is
// made.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct BodyTarget {
    std::string& body;
    std::size_t maxBody;
    bool tooLarge = false;
};

// Answering less than was given stops the transfer.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto& to = *static_cast<BodyTarget*>(target);
    // With a cap of 100 and 90 bytes held, 10 more fit but 11 stop the transfer; a cap of 0 means
    // none. The flag lets Fetch tell this from other write errors.
    if (to.maxBody && to.body.size() + size * count > to.maxBody) {
        to.tooLarge = true;
        return 0;
    }
    to.body.append(data, size * count);
    return size * count;
}

// Called often while a request waits; a non-zero answer aborts it.
int CheckAbort(void* abort, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(abort)->load() ? 1 : 0;
}

}  // namespace

HttpClient::HttpClient(World& world) : world(world) {}

HttpClient::~HttpClient() {
    // Set before joining, so that CheckAbort ends running transfers instead of the joins waiting
    // out their timeouts.
    closing = true;
    std::vector<Request> running;
    {
        std::lock_guard lock(mutex);
        running.swap(requests);
    }
    for (Request& request : running) request.thread.join();
}

void HttpClient::Reap() {
    std::erase_if(requests, [](Request& request) {
        // Joining only finished threads keeps Send, which calls this with the mutex held, from
        // waiting on a transfer.
        if (!request.finished->load()) return false;
        request.thread.join();
        return true;
    });
}

HttpClient& HttpClient::Of(World& world) {
    return world.Statics<HttpClient>(world);
}

void HttpClient::Get(const std::string& url, std::chrono::milliseconds timeout,
                     const Lifetime& owner, Completion done) {
    Send(url, std::nullopt, timeout, {}, owner, std::move(done));
}

void HttpClient::GetCapped(const std::string& url, std::size_t maxBody,
                           std::chrono::milliseconds timeout, const Lifetime& owner,
                           Completion done) {
    Send(url, std::nullopt, timeout, {.maxBody = maxBody, .redirects = false}, owner,
         std::move(done));
}

void HttpClient::Post(const std::string& url, std::string body, std::chrono::milliseconds timeout,
                      const Lifetime& owner, Completion done) {
    Send(url, std::move(body), timeout, {}, owner, std::move(done));
}

void HttpClient::Send(const std::string& url, std::optional<std::string> body,
                      std::chrono::milliseconds timeout, Limits limits, const Lifetime& ownerObject,
                      Completion done) {
    // Weak, so a pending request does not keep the owner alive; the token is checked when the
    // posted work runs, and an expired one drops the answer.
    std::weak_ptr<const void> owner = ownerObject.LifeToken();
    std::lock_guard lock(mutex);
    Reap();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([this, url, body = std::move(body), timeout, limits,
                        owner = std::move(owner), done = std::move(done), finished] {
        HttpResponse response = Fetch(url, body, timeout, limits, closing);
        // The world outlives this client (a per-world static), so posting is safe until then.
        if (!closing)
            world.Post([owner, done, response = std::move(response)] {
                if (!owner.expired()) done(response);
            });
        *finished = true;
    });
    requests.push_back({std::move(thread), std::move(finished)});
}

HttpResponse HttpClient::Fetch(const std::string& url, const std::optional<std::string>& body,
                               std::chrono::milliseconds timeout, Limits limits,
                               const std::atomic<bool>& abort) {
    InitCurlOnce();
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "cannot start a request";
        return response;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, limits.redirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    BodyTarget target{response.body, limits.maxBody};
    // A declared length above the cap is refused before any of the body is read.
    if (limits.maxBody)
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBody));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    // Without this curl may use signals for timeouts, which do not mix with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &target);
    // Progress reports are off by default, and CheckAbort would then not be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckAbort);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &abort);
    curl_slist* headers = nullptr;
    if (body) {
        headers = curl_slist_append(headers, "Content-Type: application/json");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        // The explicit size lets the body hold zero bytes; curl does not copy the data, so the
        // body must outlive the transfer.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
    }
    CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    if (code == CURLE_OK) {
        // Means only that the transfer completed: a 404 arrives with ok true and status 404.
        response.ok = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        const bool tooLarge = target.tooLarge || code == CURLE_FILESIZE_EXCEEDED;
        response.error =
            tooLarge ? "the answer is larger than " + std::to_string(limits.maxBody) + " bytes"
            : errorText[0] ? errorText
                           : curl_easy_strerror(code);
        // A failed transfer may have left part of a body behind.
        response.body.clear();
    }
    curl_easy_cleanup(curl);
    return response;
}

}  // namespace engine
