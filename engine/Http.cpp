/*
 * Routes each HTTP request to a transport and brings its reply back through the main-thread queue.
 * Get and Post only fill in a request for Send, which picks a transport by URL, wraps the callback
 * so that one reply gets through, and turns a missing or throwing transport into an error
 * response. Routes, the default transport and its options live in one registry behind a mutex.
 * Transports taken out of it are destroyed after the mutex is released.
 */
#include "engine/Http.h"

#include "engine/Debug.h"
#include "engine/MainThreadQueue.h"
#include "engine/http/CurlTransport.h"

#include <atomic>
#include <cctype>
#include <exception>
#include <mutex>

namespace Engine {
namespace {
struct Registry {
    Registry() { MainThreadQueue::Main(); }  // the queue must outlive the transports' last replies
    std::mutex mu;
    std::shared_ptr<IHttpTransport> defaultTransport;
    bool defaultSet = false;     // SetDefaultTransport was called (maybe with null)
    CurlOptions defaultOptions;  // of the default transport made on first use
    std::vector<std::pair<std::string, std::shared_ptr<IHttpTransport>>> routes;
};

Registry& registry() {
    static Registry r;
    return r;
}

// The base matches at a path-step boundary of the URL.
bool baseMatches(const std::string& base, const std::string& url) {
    if (base.empty() || url.compare(0, base.size(), base) != 0) return false;
    if (url.size() == base.size() || base.back() == '/') return true;
    char next = url[base.size()];
    return next == '/' || next == '?' || next == '#';
}

void deliver(const Http::Callback& done, HttpResponse response) {
    if (!done) return;
    // The lambda owns copies of the callback and response, since it may run after the caller's
    // frame is gone.
    MainThreadQueue::Main().Post([done, response = std::move(response)] { done(response); });
}
}  // namespace

std::string HttpResponse::Header(std::string_view name) const {
    for (const auto& [k, v] : headers) {
        // Equal lengths keep name[i] in range below.
        if (k.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < k.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(k[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        // With repeated headers the first one wins.
        if (same) return v;
    }
    return "";
}

void Http::Get(const std::string& url, Callback done, HttpHeaders headers) {
    HttpRequest r;
    r.url = url;
    r.headers = std::move(headers);
    Send(std::move(r), std::move(done));
}

void Http::Post(const std::string& url, std::string body, Callback done, HttpHeaders headers) {
    HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.body = std::move(body);
    r.headers = std::move(headers);
    Send(std::move(r), std::move(done));
}

void Http::Send(HttpRequest request, Callback done) {
    // This shared_ptr keeps the transport alive during Send even if another thread replaces the
    // route or calls Shutdown.
    auto transport = TransportFor(request.url);
    if (!transport) {
        HttpResponse failure;
        failure.error = "no HTTP transport for " + request.url;
        deliver(done, std::move(failure));
        return;
    }
    // The transport's completion may come from any thread; the reply reaches the caller once, on
    // the main thread, even if a transport misbehaves and completes twice.
    auto once = std::make_shared<std::atomic<bool>>(false);
    auto completion = [done, once](HttpResponse response) {
        // exchange returns the earlier value, so only the first completion sees false; copies of
        // the lambda share the flag.
        if (once->exchange(true)) return;
        deliver(done, std::move(response));
    };
    try {
        // The completion is copied, not moved, because the handlers below still need it. If the
        // transport replied before throwing, their error is dropped.
        transport->Send(std::move(request), completion);
    } catch (const std::exception& e) {
        HttpResponse failure;
        failure.error = std::string("HTTP transport failed: ") + e.what();
        completion(std::move(failure));
    } catch (...) {
        HttpResponse failure;
        failure.error = "HTTP transport failed";
        completion(std::move(failure));
    }
}

void Http::SetDefaultTransport(std::shared_ptr<IHttpTransport> t) {
    auto& r = registry();
    std::shared_ptr<IHttpTransport> old;
    {
        std::lock_guard lock(r.mu);
        old = std::move(r.defaultTransport);
        r.defaultTransport = std::move(t);
        // Makes a null transport stick: DefaultTransport then returns null instead of creating
        // one, and unrouted requests fail.
        r.defaultSet = true;
    }
    // `old` is released here, outside the lock (a transport may join threads when destroyed).
}

std::shared_ptr<IHttpTransport> Http::DefaultTransport() {
    auto& r = registry();
    std::lock_guard lock(r.mu);
    // Creation happens under the lock, so simultaneous first requests share one transport.
    if (!r.defaultTransport && !r.defaultSet) r.defaultTransport = std::make_shared<CurlTransport>(r.defaultOptions);
    return r.defaultTransport;
}

void Http::SetDefaultOptions(const CurlOptions& options) {
    auto& r = registry();
    std::lock_guard lock(r.mu);
    // Read only at creation, so a default transport that already exists keeps its old options.
    r.defaultOptions = options;
}

void Http::Route(const std::string& baseUrl, std::shared_ptr<IHttpTransport> t) {
    auto& r = registry();
    // Declared before the lock so that it is destroyed after the unlock.
    std::shared_ptr<IHttpTransport> old;
    std::lock_guard lock(r.mu);
    for (auto it = r.routes.begin(); it != r.routes.end(); ++it)
        if (it->first == baseUrl) {
            old = std::move(it->second);
            r.routes.erase(it);
            break;
        }
    if (t) r.routes.emplace_back(baseUrl, std::move(t));
}

void Http::ClearRoutes() {
    auto& r = registry();
    decltype(r.routes) old;
    std::lock_guard lock(r.mu);
    old.swap(r.routes);
}

std::shared_ptr<IHttpTransport> Http::TransportFor(const std::string& url) {
    {
        auto& r = registry();
        std::lock_guard lock(r.mu);
        // Points into the routes, so it is valid only under the lock, which ends before
        // DefaultTransport takes the same non-recursive mutex.
        const std::pair<std::string, std::shared_ptr<IHttpTransport>>* best = nullptr;
        for (const auto& route : r.routes)
            if (baseMatches(route.first, url) && (!best || route.first.size() > best->first.size())) best = &route;
        if (best) return best->second;
    }
    return DefaultTransport();
}

void Http::Shutdown() {
    auto& r = registry();
    std::shared_ptr<IHttpTransport> oldDefault;
    decltype(r.routes) oldRoutes;
    {
        std::lock_guard lock(r.mu);
        oldDefault = std::move(r.defaultTransport);
        oldRoutes.swap(r.routes);
        // Also undoes an explicit null default; the default options are kept for the next
        // transport.
        r.defaultSet = false;
    }
}

}  // namespace Engine
