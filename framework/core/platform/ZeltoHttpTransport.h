#pragma once
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include <thrift/transport/TVirtualTransport.h>

namespace ZeltoExternals {

// Thrift transport over HTTP POST: writes collect the request in memory, flush posts it and the
// answer's body becomes the read source. HTTPS verifies the peer and its host name; plain HTTP is
// refused except to the loopback host. Responses may be gzip- or deflate-compressed.
// One transport serves one thread at a time.
class ZeltoHttpTransport
    : public apache::thrift::transport::TVirtualTransport<ZeltoHttpTransport> {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    static constexpr int ConnectTimeoutMs = 30000;   // also the whole request's time-out
    static constexpr int MaxResponseBytes = 16 * 1024 * 1024;

    explicit ZeltoHttpTransport(std::string url, Headers extraHeaders = {}, std::string userAgent = {},
                                bool debugMode = false);
    ~ZeltoHttpTransport() override;
    ZeltoHttpTransport(const ZeltoHttpTransport&) = delete;
    ZeltoHttpTransport& operator=(const ZeltoHttpTransport&) = delete;

    bool isOpen() const override { return true; }
    void open() override;                            // fails only when already cancelled
    void close() override {}

    uint32_t read(uint8_t* buf, uint32_t len);
    void write(const uint8_t* buf, uint32_t len);
    void flush() override;

    // Token of the call in flight: once stopped, the POST under way is aborted.
    void SetCancellation(std::stop_token token);

    const std::string& Url() const { return url; }
    // Whether the URL may be used: https, or http to 127.0.0.1 / localhost / [::1], with no user
    // information, the host read as libcurl reads it.
    static bool IsAllowedUrl(const std::string& url);

private:
    std::string url;
    Headers headers;
    std::string userAgent;
    bool debugMode;
    void* curl = nullptr;    // easy handle, reused for keep-alive
    void* multi = nullptr;   // drives the transfer so that cancelling wakes it
    std::string request;
    std::string response;
    size_t readPos = 0;
    bool sent = false;
    std::mutex tokenMutex;
    std::stop_token cancellation;
};

}  // namespace ZeltoExternals
