#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;  // bytes or text
    double connectTimeoutSeconds = 10;
    double timeoutSeconds = 30;  // whole request
    // Redirects are followed (a few hops) only to https or to this machine over plain http; false
    // follows none: the redirect is the reply.
    bool followRedirects = true;
};

struct HttpResponse {
    long status = 0;  // 0 when no reply arrived
    HttpHeaders headers;
    std::string body;
    std::string error;  // transport failure text; empty when a reply arrived

    bool Ok() const { return error.empty() && status >= 200 && status < 300; }
    std::string Header(std::string_view name) const;  // case-insensitive; "" when absent
};

// Sends a request; `done` may run on any thread, exactly once.
struct CurlOptions;  // engine/http/CurlTransport.h

class IHttpTransport {
public:
    virtual ~IHttpTransport() = default;
    virtual void Send(HttpRequest request, std::function<void(HttpResponse)> done) = 0;
};

// The engine's HTTP client. Replies are delivered on the main thread (through the main-thread queue).
// Requests go to the transport routed for the longest matching base address, else to the default
// transport (libcurl on worker threads).
class Http {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    static void Get(const std::string& url, Callback done, HttpHeaders headers = {});
    static void Post(const std::string& url, std::string body, Callback done, HttpHeaders headers = {});
    static void Send(HttpRequest request, Callback done);

    static void SetDefaultTransport(std::shared_ptr<IHttpTransport> t);
    static std::shared_ptr<IHttpTransport> DefaultTransport();
    // The options the default transport is made with on first use (the program's user agent).
    static void SetDefaultOptions(const CurlOptions& options);
    // Requests whose URL starts with baseUrl go to t (the embedded backend, test servers). The
    // base matches whole path steps: "http://h:80" takes "http://h:80/x", not "http://h:8080/x".
    // A second route for the same base replaces the first; a null transport removes it.
    static void Route(const std::string& baseUrl, std::shared_ptr<IHttpTransport> t);
    static void ClearRoutes();
    static std::shared_ptr<IHttpTransport> TransportFor(const std::string& url);

    // Drops the routes and the default transport (joining its threads); requests still in flight
    // are answered with an error. The next request makes a new default transport. Called at quit.
    static void Shutdown();
};

}  // namespace Engine
