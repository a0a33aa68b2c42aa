#pragma once
// The backend's static files and endpoints as an engine HTTP transport, so that the game's requests
// to the embedded backend's base addresses are answered in-process (see Engine::Http::Route).
#include "server/Backend.h"
#include "server/WorkerPool.h"

#include "engine/Http.h"

#include <memory>

namespace Server {

class InProcessHttpTransport : public Engine::IHttpTransport {
public:
    explicit InProcessHttpTransport(std::shared_ptr<Backend> backend, size_t workers = 1);

    // Answers on a worker thread. The URL's path (after scheme and host) selects the file or endpoint.
    void Send(Engine::HttpRequest request, std::function<void(Engine::HttpResponse)> done) override;

    // The path and query of a URL: "http://h:1/a/b?x" gives "/a/b?x".
    static std::string PathOf(const std::string& url);

private:
    std::shared_ptr<Backend> backend;
    WorkerPool pool;
};

}  // namespace Server
