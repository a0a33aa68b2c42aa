/*
 * Serves engine HTTP requests from the backend's static files and endpoints on worker threads; the
 * callback runs on the worker that made the reply.
 */
#include "server/InProcessHttpTransport.h"

#include "engine/MainThreadQueue.h"

namespace Server {

InProcessHttpTransport::InProcessHttpTransport(std::shared_ptr<Backend> b, size_t workers)
    : backend(std::move(b)), pool(workers) {}

std::string InProcessHttpTransport::PathOf(const std::string& url) {
    auto scheme = url.find("://");
    size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    auto slash = url.find('/', start);
    // Without a scheme the text already counts as a path: "a/b" gives "/a/b" and an empty string
    // gives "/".
    if (scheme == std::string::npos) return url.empty() || url[0] != '/' ? "/" + url : url;
    return slash == std::string::npos ? "/" : url.substr(slash);
}

void InProcessHttpTransport::Send(Engine::HttpRequest request, std::function<void(Engine::HttpResponse)> done) {
    // The timeout is read here, before the request is moved into the task.
    auto op = std::make_shared<Engine::PendingOperation>(request.timeoutSeconds);  // frames wait for the reply
    pool.Post([backend = backend, request = std::move(request), done = std::move(done), op]() mutable {
        StaticReply r = backend->Static(request.method, PathOf(request.url), request.body);
        Engine::HttpResponse out;
        out.status = r.status;
        out.body = std::move(r.body);
        out.headers = {{"Content-Type", r.contentType}};
        if (done) done(std::move(out));
        op.reset();  // the reply is posted
    });
}

}  // namespace Server
