#pragma once
#include "engine/Http.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Engine {

struct CurlOptions {
    std::string caBundle;            // PEM file of trusted roots; "" = the system's store
    std::string userAgent;           // "" sends no User-Agent header
    long maxRedirects = 5;           // hops a request that follows redirects may take
    long maxConnections = 16;        // open at once, all hosts together
    size_t maxReplyBytes = 4 << 20;  // a reply's headers and decoded body; more is a transport failure
};

// libcurl on one worker thread running a multi handle: any number of requests in flight, each
// with its own connect and whole-request time-outs. TLS peers and host names are always verified.
// Redirects are followed here, not by libcurl, each target checked first: a request that follows
// them goes on only to an https address or to this machine over plain http (IsSecureOrLoopbackUrl),
// at most maxRedirects hops, without its Authorization and Cookie headers on another host; any other
// target fails the request, logged. A request that follows none gets the redirect as its reply.
// A reply longer than maxReplyBytes (counted after decompression) is cut off and fails.
// A request that gets no reply completes with status 0 and the failure in `error`. Destroying the
// transport completes what is still in flight with an error and joins the worker.
class CurlTransport : public IHttpTransport {
public:
    explicit CurlTransport(CurlOptions options = {});
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void Send(HttpRequest request, std::function<void(HttpResponse)> done) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Engine
