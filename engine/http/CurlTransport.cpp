/*
 * Sends HTTP requests through one libcurl multi handle driven by a worker thread. Send checks a
 * request and queues it under a mutex; the loop in run takes the queue, start sets up a curl easy
 * handle for each transfer, and onHeader and onBody fill its response. finished then completes the
 * transfer, or redirected checks the new target and calls start again. While the worker runs,
 * other threads may only wake the multi handle. A request refused in Send is answered through done
 * before Send returns; a queued one is answered on the worker thread.
 */
#include "engine/http/CurlTransport.h"

#include "engine/Debug.h"
#include "engine/MainThreadQueue.h"
#include "engine/http/CurlLibrary.h"
#include "engine/http/UrlCheck.h"

#include <cmath>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Engine {
namespace {
// libcurl, once a transport has loaded it (nothing below runs before).
const detail::CurlLibrary& lib() { return *detail::LoadCurl(); }

// Held by unique_ptr so that its address stays fixed while it moves between lists: curl keeps
// pointers to the Transfer, its errorText and its request body while the easy handle is in use.
struct Transfer {
    HttpRequest request;
    std::function<void(HttpResponse)> done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpResponse response;
    char errorText[CURL_ERROR_SIZE] = {};
    MainThreadQueue::OperationId operation = 0;  // in flight on the main-thread queue; 0: none
    size_t replyLimit = 0;                       // bytes of headers and body a reply may take
    size_t replyBytes = 0;
    bool tooLong = false;
    long hops = 0;  // redirects followed

    // Counts n more bytes of the reply; false once it is longer than its limit.
    bool take(size_t n) {
        // The limit itself is allowed: with a limit of 100, 60 and then 40 bytes pass and one more
        // fails. tooLong stays set, and finished uses it to tell this failure from other write
        // errors.
        replyBytes += n;
        tooLong = tooLong || replyBytes > replyLimit;
        return !tooLong;
    }

    ~Transfer() {
        if (headers) lib().curl_slist_free_all(headers);
        if (easy) lib().curl_easy_cleanup(easy);
    }
};

size_t onBody(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    if (!t->take(size * n)) return 0;  // ends the transfer with a write error
    t->response.body.append(data, size * n);
    return size * n;
}

size_t onHeader(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    if (!t->take(size * n)) return 0;
    std::string_view line(data, size * n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.substr(0, 5) == "HTTP/") {
        // Only the headers of the last reply are kept. replyBytes is not reset here, so interim
        // replies count against the same limit.
        t->response.headers.clear();  // a new reply (after a redirect or an interim reply)
        return size * n;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return size * n;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    t->response.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    return size * n;
}

bool isToken(std::string_view s) {
    if (s.empty()) return false;
    for (unsigned char c : s) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                  std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
        if (!ok) return false;
    }
    return true;
}

// A request curl must not see: a bad method or header could split the request on the wire.
std::string invalidReason(const HttpRequest& r) {
    if (!isToken(r.method)) return "invalid method";
    if (r.url.compare(0, 7, "http://") != 0 && r.url.compare(0, 8, "https://") != 0)
        return "unsupported URL (http and https only)";
    // Read as unsigned char, so bytes from 0x80 up pass; as negative signed values they would fail
    // the test against 0x20.
    for (unsigned char c : r.url)
        if (c <= 0x20 || c == 0x7f) return "invalid character in URL";
    for (const auto& [name, value] : r.headers) {
        if (!isToken(name)) return "invalid header name";
        for (unsigned char c : value)
            if (c == '\r' || c == '\n' || c == 0) return "invalid header value";
    }
    return "";
}

long millis(double seconds) {
    // The negated test also turns NaN into 0. Rounding up below keeps a tiny limit a limit: 0.0004
    // seconds is 0.4 ms and becomes 1, not 0.
    if (!(seconds > 0)) return 0;  // 0: no limit
    return std::lround(std::ceil(seconds * 1000));
}

// Hands the reply over; the operation ends after `done` has posted it to the main thread.
void complete(Transfer& t) {
    // An exception that left the worker thread would end the process, so it is logged here and the
    // operation still ends.
    try {
        if (t.done) t.done(std::move(t.response));
    } catch (const std::exception& e) {
        Debug::LogException(std::string("HTTP completion threw: ") + e.what());
    } catch (...) {
        Debug::LogException("HTTP completion threw");
    }
    if (t.operation) MainThreadQueue::Main().EndOperation(std::exchange(t.operation, 0));
}

void failWith(Transfer& t, std::string error) {
    // Starts from a blank response, so a partly received reply does not reach the caller along
    // with the error.
    t.response = HttpResponse{};
    t.response.error = std::move(error);
    complete(t);
}
}  // namespace

struct CurlTransport::Impl {
    CurlOptions options;
    std::string unavailable;  // why libcurl could not be loaded
    CURLM* multi = nullptr;
    std::mutex mu;
    std::vector<std::unique_ptr<Transfer>> incoming;  // guarded by mu
    bool stopping = false;                            // guarded by mu
    std::vector<std::unique_ptr<Transfer>> active;    // worker only
    std::thread worker;

    void run();
    void start(std::unique_ptr<Transfer> t);
    void finished(CURL* easy, CURLcode code);
    // A redirect reply the request follows: true when it went on (or failed) here.
    bool redirected(std::unique_ptr<Transfer>& t);
};

CurlTransport::CurlTransport(CurlOptions options) : impl(std::make_unique<Impl>()) {
    MainThreadQueue::Main();  // made first, so it outlives a transport kept in a static
    impl->options = std::move(options);
    if (!detail::LoadCurl(&impl->unavailable)) {
        Debug::LogError("HTTP: " + impl->unavailable);
        return;  // every request fails with the reason
    }
    impl->multi = lib().curl_multi_init();
    lib().curl_multi_setopt(impl->multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, impl->options.maxConnections);
    impl->worker = std::thread([this] { impl->run(); });
}

// The wakeup spares the worker the rest of its poll. The join must come before the multi handle is
// cleaned up, because the worker still removes its transfers from it. Without a multi handle no
// worker was started.
CurlTransport::~CurlTransport() {
    if (!impl->multi) return;
    {
        std::lock_guard lock(impl->mu);
        impl->stopping = true;
    }
    lib().curl_multi_wakeup(impl->multi);
    impl->worker.join();
    lib().curl_multi_cleanup(impl->multi);
}

void CurlTransport::Send(HttpRequest request, std::function<void(HttpResponse)> done) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    if (auto reason = invalidReason(t->request); !reason.empty()) {
        failWith(*t, "invalid request: " + reason);
        return;
    }
    if (!impl->multi) {
        failWith(*t, impl->unavailable);
        return;
    }
    {
        std::lock_guard lock(impl->mu);
        if (!impl->stopping) {
            // Stored before the worker can see the transfer. If it began after the push, the
            // request could complete with operation still 0, and the operation would not be ended.
            t->operation = MainThreadQueue::Main().BeginOperation(t->request.timeoutSeconds);
            impl->incoming.push_back(std::move(t));
            t = nullptr;
        }
    }
    // Still holding t means stopping was set: the worker may have taken its last batch already and
    // would not answer this request.
    if (t) {
        failWith(*t, "request cancelled: HTTP transport shut down");
        return;
    }
    lib().curl_multi_wakeup(impl->multi);
}

void CurlTransport::Impl::start(std::unique_ptr<Transfer> t) {
    CURL* e = lib().curl_easy_init();
    if (!e) {
        failWith(*t, "cannot create a curl handle");
        return;
    }
    t->easy = e;
    t->replyLimit = options.maxReplyBytes;
    const HttpRequest& r = t->request;
    lib().curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    lib().curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    lib().curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    lib().curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    lib().curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    lib().curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);  // redirects are checked and followed in `finished`
    lib().curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    lib().curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caBundle.empty()) lib().curl_easy_setopt(e, CURLOPT_CAINFO, options.caBundle.c_str());
    lib().curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(r.connectTimeoutSeconds));
    lib().curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(r.timeoutSeconds));
    if (!options.userAgent.empty()) lib().curl_easy_setopt(e, CURLOPT_USERAGENT, options.userAgent.c_str());
    lib().curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    // Ends a transfer early when the announced length is over the limit; the count in take covers
    // replies that announce none.
    lib().curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxReplyBytes));
    lib().curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    lib().curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    lib().curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    lib().curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());

    if (r.method == "GET") {
        lib().curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (r.method == "HEAD") {
        lib().curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        if (r.method == "POST" || !r.body.empty()) {
            // curl does not copy the body, which stays in the Transfer; the size is given because
            // the data may hold zero bytes. An empty POST comes here too, since setting the fields
            // is what makes curl send a POST.
            lib().curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            lib().curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
        }
        if (r.method != "POST") lib().curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }

    bool expectGiven = false;
    for (const auto& [name, value] : r.headers) {
        if (lib().curl_strequal(name.c_str(), "Expect")) expectGiven = true;
        // "Name;" is curl's way of sending a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t->headers = lib().curl_slist_append(t->headers, line.c_str());
    }
    if (!expectGiven) t->headers = lib().curl_slist_append(t->headers, "Expect:");  // no 100-continue wait
    lib().curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

    if (lib().curl_multi_add_handle(multi, e) != CURLM_OK) {
        failWith(*t, "cannot start the request");
        return;
    }
    active.push_back(std::move(t));
}

void CurlTransport::Impl::finished(CURL* easy, CURLcode code) {
    // The easy handle must leave the multi handle before redirected or the Transfer's destructor
    // cleans it up.
    lib().curl_multi_remove_handle(multi, easy);
    for (auto it = active.begin(); it != active.end(); ++it) {
        if ((*it)->easy != easy) continue;
        std::unique_ptr<Transfer> t = std::move(*it);
        // Taken out before redirected runs, because start appends to active and may invalidate the
        // iterator.
        active.erase(it);
        if (code == CURLE_OK) {
            long status = 0;
            lib().curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            t->response.status = status;
            if (redirected(t)) return;
            complete(*t);
        } else if (t->tooLong || code == CURLE_FILESIZE_EXCEEDED) {
            failWith(*t, "reply too long: over " + std::to_string(options.maxReplyBytes) + " bytes");
        } else {
            std::string error = lib().curl_easy_strerror(code);
            if (t->errorText[0]) error += std::string(": ") + t->errorText;
            failWith(*t, std::move(error));
        }
        return;
    }
}

bool CurlTransport::Impl::redirected(std::unique_ptr<Transfer>& t) {
    const long status = t->response.status;
    const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    if (!redirect || !t->request.followRedirects) return false;
    char* location = nullptr;
    lib().curl_easy_getinfo(t->easy, CURLINFO_REDIRECT_URL, &location);
    if (!location) return false;
    // Copied because curl owns the string and frees it with the easy handle, which is cleaned up
    // below.
    const std::string target = location;
    std::string why;
    // With maxRedirects 3, redirects are followed at hops 0, 1 and 2, and the fourth fails.
    if (t->hops >= options.maxRedirects) why = "more than " + std::to_string(options.maxRedirects) + " redirects";
    else if (!IsSecureOrLoopbackUrl(target, &why)) why = "redirect to '" + target.substr(0, 200) + "' refused: " + why;
    if (!why.empty()) {
        Debug::LogWarning("HTTP: " + t->request.url.substr(0, 200) + ": " + why);
        failWith(*t, why);
        return true;
    }
    // 303, and 301/302 after a POST, go on as a GET without the body.
    HttpRequest& r = t->request;
    // A 303 turns a PUT into a GET but leaves a HEAD alone; a 302 changes a POST, while a PUT
    // keeps its method and body; 307 and 308 change nothing.
    if (status == 303 ? r.method != "HEAD" : (status <= 302 && r.method == "POST")) {
        r.method = "GET";
        r.body.clear();
        std::erase_if(r.headers, [](const auto& h) { return lib().curl_strequal(h.first.c_str(), "Content-Type"); });
    }
    UrlParts from, to;
    if (!ParseUrl(r.url, from) || !ParseUrl(target, to) || from.host != to.host || from.scheme != to.scheme)
        std::erase_if(r.headers, [](const auto& h) {
            return lib().curl_strequal(h.first.c_str(), "Authorization") ||
                   lib().curl_strequal(h.first.c_str(), "Cookie");
        });
    r.url = target;
    // The easy handle goes before the header list it uses. The exchanges leave null behind, so the
    // destructor frees neither twice if start fails early.
    lib().curl_easy_cleanup(std::exchange(t->easy, nullptr));
    lib().curl_slist_free_all(std::exchange(t->headers, nullptr));
    t->response = HttpResponse{};
    t->replyBytes = 0;
    t->tooLong = false;
    t->errorText[0] = 0;
    ++t->hops;
    start(std::move(t));
    return true;
}

void CurlTransport::Impl::run() {
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> fresh;
        bool stop;
        {
            std::lock_guard lock(mu);
            // The queue and the stop flag are read under one lock, so no request is left behind:
            // once stop is seen, Send queues nothing more.
            fresh.swap(incoming);
            stop = stopping;
        }
        if (stop) {
            for (auto& t : active) {
                lib().curl_multi_remove_handle(multi, t->easy);
                failWith(*t, "request cancelled: HTTP transport shut down");
            }
            active.clear();
            for (auto& t : fresh) failWith(*t, "request cancelled: HTTP transport shut down");
            return;
        }
        for (auto& t : fresh) start(std::move(t));

        int running = 0;
        lib().curl_multi_perform(multi, &running);
        int left = 0;
        // finished removes the handle, which invalidates msg, so the handle and the result are
        // passed by value.
        while (CURLMsg* msg = lib().curl_multi_info_read(multi, &left))
            if (msg->msg == CURLMSG_DONE) finished(msg->easy_handle, msg->data.result);
        // Sleeps until there is network activity, a curl timer is due, a wakeup comes or a second
        // passes. A wakeup sent before the poll begins makes it return at once, so a request
        // queued just after the swap does not wait.
        lib().curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

}  // namespace Engine
