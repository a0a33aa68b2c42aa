#pragma once
#include "wire/platform/BoundedProtocol.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thrift/transport/TVirtualTransport.h>
#include <utility>
#include <vector>

namespace ZeltoExternals {

// A transport of the platform client's calls: writes collect a request, flush sends it and the
// answer becomes the read source. Reads count against the answer's size, which BoundedProtocol
// also learns (SizedMessage). An answer larger than the transport's reply bound is refused before
// it is read; once a call is over, ReleaseReply frees its answer.
class PlatformTransport : public apache::thrift::transport::TTransportDefaults, public Oskel::SizedMessage {
public:
    // Token of the call in flight: once stopped, a call under way is aborted.
    virtual void SetCancellation(std::stop_token token) = 0;
    size_t MessageBytes() const override { return response.size(); }
    void ReleaseReply() {
        std::string().swap(response);
        readPos = 0;
    }

protected:
    uint32_t readReply(uint8_t* buf, uint32_t len);  // the next bytes of the answer, counted
    std::string response;
    size_t readPos = 0;
};

// The calls answered in this process by `service` (the embedded platform): it takes a request
// and fills the answer, returning an HTTP status; anything but 200 fails the call.
class LocalPlatformTransport
    : public apache::thrift::transport::TVirtualTransport<LocalPlatformTransport, PlatformTransport> {
public:
    using Service = std::function<int(const std::string& request, std::string& answer)>;
    explicit LocalPlatformTransport(Service service, size_t maxReplyBytes = Oskel::WireLimits{}.maxMessageBytes);
    bool isOpen() const override { return true; }
    void open() override {}
    void close() override {}
    uint32_t read(uint8_t* buf, uint32_t len);
    void write(const uint8_t* buf, uint32_t len) { request.append(reinterpret_cast<const char*>(buf), len); }
    void flush() override;
    void SetCancellation(std::stop_token) override {}

private:
    Service service;
    size_t maxReplyBytes;
    std::string request;
};

// Thrift transport over HTTP POST: writes collect the request in memory, flush posts it and the
// answer's body becomes the read source. HTTPS verifies the peer and its host name; plain HTTP is
// refused except to the loopback host. Responses may be gzip- or deflate-compressed; a body (as
// decompressed) over maxReplyBytes fails the call, one whose stated length is over it before it
// is received.
// One transport serves one thread at a time.
class ZeltoHttpTransport : public apache::thrift::transport::TVirtualTransport<ZeltoHttpTransport, PlatformTransport> {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    static constexpr int ConnectTimeoutMs = 30000;  // also the whole request's time-out

    explicit ZeltoHttpTransport(std::string url, Headers extraHeaders = {}, std::string userAgent = {},
                                bool debugMode = false, size_t maxReplyBytes = Oskel::WireLimits{}.maxMessageBytes);
    ~ZeltoHttpTransport() override;
    ZeltoHttpTransport(const ZeltoHttpTransport&) = delete;
    ZeltoHttpTransport& operator=(const ZeltoHttpTransport&) = delete;

    bool isOpen() const override { return true; }
    void open() override;  // fails only when already cancelled
    void close() override {}

    uint32_t read(uint8_t* buf, uint32_t len);
    void write(const uint8_t* buf, uint32_t len);
    void flush() override;

    void SetCancellation(std::stop_token token) override;

    const std::string& Url() const { return url; }
    // Whether the URL may be used: https, or http to 127.0.0.1 / localhost / [::1], with no user
    // information, the host read as libcurl reads it.
    static bool IsAllowedUrl(const std::string& url);

private:
    std::string url;
    Headers headers;
    std::string userAgent;
    bool debugMode;
    size_t maxReplyBytes;
    void* curl = nullptr;   // easy handle, reused for keep-alive
    void* multi = nullptr;  // drives the transfer so that cancelling wakes it
    std::string request;
    bool sent = false;
    std::mutex tokenMutex;
    std::stop_token cancellation;
};

}  // namespace ZeltoExternals
