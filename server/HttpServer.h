#pragma once
// HTTP/1.1 on event loops: an idle or slow connection costs a socket and a small buffer, never a
// thread. Each loop has several threads: the one that reads a request runs its handler while another
// goes on with the loop's other connections, so a slow request delays none of them; large requests
// run on threads of their own. The backend's routes are one table.
#include "server/Backend.h"
#include "server/Gateway.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Server {

struct HttpServerSettings {
    std::string host = "127.0.0.1";
    int port = 0;                       // 0: a free port (see Port())
    size_t threads = 16;                // event loops: their connections' reads, handlers and writes
    size_t threadsPerLoop = 2;          // threads running each loop: while one runs a handler, another serves the rest
    size_t largeBodyBytes = 64 * 1024;  // a request with a larger body runs on the large workers
    size_t largeWorkers = 2;            // threads running the handlers of larger requests
    size_t maxBodyBytes = 1 << 20;      // larger request bodies answer 413
    size_t maxHeaderBytes = 16 * 1024;  // request line and header fields; larger answer 431
    int headerTimeoutMs = 5000;         // from a request's first byte to the end of its header
    int bodyTimeoutMs = 10000;          // from the end of the header to the end of the body; also a reply's write
    int keepAliveTimeoutMs = 2000;      // an idle kept-alive connection closes after this
    int keepAliveMaxCount = 100000;     // requests per connection
    size_t maxConnections = 10000;      // connections past this are closed at once
    int peerSharePercent = 50;          // of maxConnections, what one peer address (IPv6: /64) may hold
};

namespace Http {

// One request as its handler sees it. Views point into the connection's own storage and hold until
// the handler returns.
struct Request {
    std::string_view method;
    std::string_view target;                 // as sent: path and query
    std::string path;                        // percent-decoded, without the query
    std::string_view query;                  // after '?', as sent
    std::vector<std::string_view> captures;  // the text of the route's "{}" segments, in order
    std::vector<std::pair<std::string_view, std::string_view>> headers;  // as received
    std::string body;

    // The first field of that name (case-insensitive); "" when absent.
    std::string_view Header(std::string_view name) const;
    // A query parameter, percent-decoded ('+' is a space); "" when absent.
    std::string Param(std::string_view name) const;
};

struct Reply {
    int status = 200;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // further header fields
};

using Handler = std::function<void(const Request&, Reply&)>;
// Runs before its route's handler; false: the reply it filled is sent and the handler does not run.
using Check = std::function<bool(const Request&, Reply&)>;

// Requests by method and path. A pattern is a path whose "{}" segments each match one segment of
// the request's path. Routes are tried in the order added; what none matches goes to the fallback
// (without one, 404).
class Routes {
public:
    struct Route {
        std::string method;
        std::vector<std::string> segments;  // "{}" matches any one
        Handler handler;
        Check check;
    };

    Routes& Add(std::string method, std::string_view pattern, Handler handler, Check check = {});
    Routes& Fallback(Handler handler, Check check = {});

    // The route answering a request, its captures filled; null for none.
    const Route* Match(Request& request) const;

private:
    std::vector<Route> routes;
    Route fallback;
};

}  // namespace Http

class HttpServer {
public:
    HttpServer(Http::Routes routes, HttpServerSettings settings);
    // The backend's routes (BackendRoutes).
    HttpServer(std::shared_ptr<Backend> backend, HttpServerSettings settings);
    ~HttpServer();  // stops
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and starts serving; false with a reason when the address is unusable.
    bool Start(std::string* error = nullptr);
    // Stops accepting, closes idle and half-received connections, lets running requests finish and
    // send their replies, joins. Safe to call twice.
    void Stop();

    int Port() const;
    std::string Address() const;  // "http://127.0.0.1:8080"

    struct Impl;  // the loop and its connections (HttpServer.cpp)

private:
    std::unique_ptr<Impl> impl;
};

// The backend's routes (Gateway): the identity service, the signed invoke path
// POST /2015-03-31/functions/{name}/invocations?Qualifier=q, and the static files and endpoints.
Http::Routes BackendRoutes(std::shared_ptr<Gateway> gateway);
Http::Routes BackendRoutes(std::shared_ptr<Backend> backend);  // with a gateway of its own

// Raises the process's soft limit of open files towards `wanted` (at most to the hard limit);
// returns the limit now in force.
size_t RaiseOpenFileLimit(size_t wanted);

}  // namespace Server
