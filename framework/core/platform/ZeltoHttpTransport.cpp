/*
 * Carries Thrift calls through a request buffer and an answer buffer, either to a function in this
 * process or by HTTP POST through libcurl. Writes fill the request; flush takes it, frees the
 * previous answer, runs the exchange and sets the byte counters that readReply draws on. An HTTP
 * exchange runs in perform on libcurl's multi interface, while onBody and onHeader store the
 * answer and hold it to the reply bound. Failures of an exchange leave as TTransportException.
 */
#include "framework/core/platform/ZeltoHttpTransport.h"

#include "engine/Debug.h"
#include "engine/http/CurlLibrary.h"
#include "engine/http/UrlCheck.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thrift/config.h>
#include <thrift/transport/TTransportException.h>

namespace ZeltoExternals {
namespace {

using apache::thrift::transport::TTransportException;

// libcurl, once loaded (curlReady).
const Engine::detail::CurlLibrary& lib() { return *Engine::detail::LoadCurl(); }

// What the two libcurl callbacks reach through their user pointer during one transfer. body points
// at the transport's response, so the answer is collected in place; b3 is kept for the debug log.
struct Exchange {
    std::string* body;
    size_t maxBytes;
    std::vector<std::string> b3;
    std::stop_token cancel;
};

// libcurl takes a returned count other than size * n as CURLE_WRITE_ERROR. The bound is inclusive:
// with maxBytes 100 and 90 bytes held, a piece of 10 is taken and one of 11 is refused.
size_t onBody(char* data, size_t size, size_t n, void* user) {
    auto* ex = static_cast<Exchange*>(user);
    if (ex->body->size() + size * n > ex->maxBytes) return 0;  // too large: the transfer fails
    ex->body->append(data, size * n);
    return size * n;
}

size_t onHeader(char* data, size_t size, size_t n, void* user) {
    auto* ex = static_cast<Exchange*>(user);
    std::string line(data, size * n);
    auto colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (name == "content-length") {
            // The body in one piece when it may be taken; refused before it comes when it may not.
            unsigned long long length = std::strtoull(line.c_str() + colon + 1, nullptr, 10);
            if (length > ex->maxBytes) return 0;
            // For a compressed answer this is the compressed length, so the reservation is only a
            // hint and onBody still counts the unpacked bytes.
            ex->body->reserve(static_cast<size_t>(length));
        }
        if (name == "b3") {
            std::string value = line.substr(colon + 1);
            auto first = value.find_first_not_of(" \t");
            auto last = value.find_last_not_of(" \t\r\n");
            ex->b3.push_back(first == std::string::npos ? "" : value.substr(first, last - first + 1));
        }
    }
    return size * n;
}

// Runs one transfer on the transport's multi handle, so that a cancellation wakes it at once.
CURLcode perform(CURLM* multi, CURL* h, const std::stop_token& cancel) {
    if (!multi) return CURLE_FAILED_INIT;
    lib().curl_multi_add_handle(multi, h);
    // If a stop was requested before this point, the callback runs here at once. Its destructor
    // waits for a callback running on another thread, so multi is not woken through it after the
    // return.
    std::stop_callback wake(cancel, [multi] { lib().curl_multi_wakeup(multi); });
    CURLcode rc = CURLE_OK;
    int running = 1;
    while (running) {
        if (lib().curl_multi_perform(multi, &running) != CURLM_OK) {
            rc = CURLE_FAILED_INIT;
            break;
        }
        // Tested before the cancellation, so a transfer that has finished keeps its result even
        // when a stop arrived meanwhile.
        if (!running) break;
        if (cancel.stop_requested()) {
            rc = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        lib().curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    }
    if (running == 0) {
        int left = 0;
        while (CURLMsg* msg = lib().curl_multi_info_read(multi, &left))
            if (msg->msg == CURLMSG_DONE) rc = msg->data.result;
    }
    // Detached after a cancellation too, so that the easy handle can be reset and added again; the
    // multi handle keeps its connections for the next call.
    lib().curl_multi_remove_handle(multi, h);
    return rc;
}

bool curlReady() { return Engine::detail::LoadCurl() != nullptr; }

}  // namespace

uint32_t PlatformTransport::readReply(uint8_t* buf, uint32_t len) {
    if (len == 0) return 0;
    // The end of the answer is an exception, not a count of 0. With a 10-byte answer, reads of 8
    // bytes give 8, then 2, then throw.
    if (readPos >= response.size())
        throw TTransportException(TTransportException::END_OF_FILE, "No more data available");
    uint32_t n = static_cast<uint32_t>(std::min<size_t>(len, response.size() - readPos));
    std::memcpy(buf, response.data() + readPos, n);
    readPos += n;
    countConsumedMessageBytes(n);
    return n;
}

LocalPlatformTransport::LocalPlatformTransport(Service s, size_t maxReply)
    : service(std::move(s)), maxReplyBytes(maxReply) {
    resetConsumedMessageSize();
}

uint32_t LocalPlatformTransport::read(uint8_t* buf, uint32_t len) { return readReply(buf, len); }

void LocalPlatformTransport::flush() {
    std::string body;
    // Taken out before the call, so a failure leaves no bytes of this request in front of the next
    // one.
    body.swap(request);
    ReleaseReply();
    int status = service ? service(body, response) : 0;
    if (status != 200) {
        ReleaseReply();
        throw TTransportException(TTransportException::UNKNOWN, "HTTP status " + std::to_string(status));
    }
    if (response.size() > maxReplyBytes) {
        ReleaseReply();
        throw TTransportException(TTransportException::UNKNOWN,
                                  "an answer over " + std::to_string(maxReplyBytes) + " bytes");
    }
    // The full reset comes first because Thrift lets a known message size shrink but not grow:
    // after a 100-byte answer, a 300-byte one would otherwise be rejected.
    resetConsumedMessageSize();
    updateKnownMessageSize(static_cast<long>(response.size()));
}

ZeltoHttpTransport::ZeltoHttpTransport(std::string url_, Headers extra, std::string agent, bool debug, size_t maxReply)
    : url(std::move(url_)), debugMode(debug), maxReplyBytes(maxReply) {
    userAgent = agent.empty() ? std::string("Thrift/") + PACKAGE_VERSION + " (C++/THttpClient)" : std::move(agent);
    headers = {{"Accept", "application/x-thrift"}, {"User-Agent", userAgent}};
    for (auto& h : extra) headers.push_back(std::move(h));
    // When libcurl cannot be loaded, both handles stay null and construction still succeeds; flush
    // then throws NOT_OPEN.
    if (curlReady()) {
        curl = lib().curl_easy_init();
        multi = lib().curl_multi_init();
    }
    resetConsumedMessageSize();
}

ZeltoHttpTransport::~ZeltoHttpTransport() {
    if (multi) lib().curl_multi_cleanup(static_cast<CURLM*>(multi));
    if (curl) lib().curl_easy_cleanup(static_cast<CURL*>(curl));
}

bool ZeltoHttpTransport::IsAllowedUrl(const std::string& u) { return Engine::IsSecureOrLoopbackUrl(u); }

void ZeltoHttpTransport::SetCancellation(std::stop_token token) {
    std::lock_guard lock(tokenMutex);
    cancellation = std::move(token);
}

void ZeltoHttpTransport::open() {
    std::lock_guard lock(tokenMutex);
    if (cancellation.stop_requested()) throw TTransportException(TTransportException::INTERRUPTED, "Open cancelled");
}

void ZeltoHttpTransport::write(const uint8_t* buf, uint32_t len) {
    request.append(reinterpret_cast<const char*>(buf), len);
}

uint32_t ZeltoHttpTransport::read(uint8_t* buf, uint32_t len) {
    if (!sent) throw TTransportException(TTransportException::NOT_OPEN, "No request has been sent");
    return readReply(buf, len);
}

void ZeltoHttpTransport::flush() {
    std::string body;
    body.swap(request);
    ReleaseReply();
    Exchange ex{&response, maxReplyBytes, {}, {}};
    {
        std::lock_guard lock(tokenMutex);
        // The transfer works on this copy, so a token set later applies to the next call and not
        // to the one running.
        ex.cancel = cancellation;
    }
    try {
        if (!IsAllowedUrl(url))
            throw TTransportException(TTransportException::NOT_OPEN,
                                      "Refusing a plain HTTP endpoint that is not loopback");
        if (!curl || !multi) throw TTransportException(TTransportException::NOT_OPEN, "HTTP client unavailable");
        auto* h = static_cast<CURL*>(curl);
        sent = true;
        // Drops the options of the last call, whose Exchange and header list no longer exist, but
        // keeps open connections.
        lib().curl_easy_reset(h);
        curl_slist* list = nullptr;
        list = lib().curl_slist_append(list, "Content-Type: application/x-thrift");
        for (auto& [k, v] : headers) list = lib().curl_slist_append(list, (k + ": " + v).c_str());
        lib().curl_easy_setopt(h, CURLOPT_URL, url.c_str());
        lib().curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect is not followed, since only url itself passed IsAllowedUrl; a 302 ends as a
        // failed status below.
        lib().curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
        lib().curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        lib().curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        lib().curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        lib().curl_easy_setopt(h, CURLOPT_POST, 1L);
        // libcurl keeps only the pointer, so body must live until perform returns. The size is
        // given because serialized Thrift data may contain zero bytes.
        lib().curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
        lib().curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        lib().curl_easy_setopt(h, CURLOPT_HTTPHEADER, list);
        lib().curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "deflate, gzip");
        lib().curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeoutMs));
        lib().curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(ConnectTimeoutMs));
        lib().curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxReplyBytes));
        lib().curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
        lib().curl_easy_setopt(h, CURLOPT_WRITEDATA, &ex);
        lib().curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
        lib().curl_easy_setopt(h, CURLOPT_HEADERDATA, &ex);
        CURLcode rc = perform(static_cast<CURLM*>(multi), h, ex.cancel);
        // libcurl reads the list during the transfer, so it is freed only now, and ahead of the
        // throws below, which would skip it.
        lib().curl_slist_free_all(list);
        if (rc == CURLE_ABORTED_BY_CALLBACK)
            throw TTransportException(TTransportException::INTERRUPTED, "Request cancelled");
        // An exchange that breaks off is UNKNOWN, including an answer refused by onBody or
        // onHeader; the remaining codes, a time-out among them, become NOT_OPEN below.
        if (rc == CURLE_WRITE_ERROR || rc == CURLE_READ_ERROR || rc == CURLE_RECV_ERROR || rc == CURLE_SEND_ERROR) {
            Engine::Debug::Log("[IOX] " + std::string(lib().curl_easy_strerror(rc)));
            throw TTransportException(TTransportException::UNKNOWN, lib().curl_easy_strerror(rc));
        }
        if (rc != CURLE_OK) {
            Engine::Debug::Log("[WX] " + std::string(lib().curl_easy_strerror(rc)));
            throw TTransportException(TTransportException::NOT_OPEN,
                                      std::string("Couldn't connect to server: ") + lib().curl_easy_strerror(rc));
        }
        long status = 0;
        lib().curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        // Accepts 200 to 299, where the local transport takes only 200. A 204 without a body
        // passes, and the first read then throws END_OF_FILE.
        if (status < 200 || status >= 300) {
            if (debugMode) {
                std::string d =
                    "A response didn't return with 200.\nRequest: POST\nStatus Code: " + std::to_string(status);
                if (ex.b3.empty()) d += "\nResponse does not have a B3 header.";
                for (auto& v : ex.b3) d += "\nB3: " + v;
                Engine::Debug::Log(d);
            }
            ReleaseReply();
            throw TTransportException(TTransportException::UNKNOWN, "HTTP status " + std::to_string(status));
        }
        resetConsumedMessageSize();
        updateKnownMessageSize(static_cast<long>(response.size()));
    } catch (const TTransportException&) {
        // Caught apart because TTransportException is itself a std::exception: in the next handler
        // an INTERRUPTED would turn into UNKNOWN.
        throw;
    } catch (const std::exception& e) {
        Engine::Debug::Log("[EX] " + std::string(e.what()));
        throw TTransportException(TTransportException::UNKNOWN, e.what());
    }
}

}  // namespace ZeltoExternals
