#pragma once
#include "engine/Http.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Engine {

// A transport for tests: replies come from a script, every request is recorded, nothing touches
// the network. A reply is chosen in this order: the next queued reply for the exact URL, the next
// queued reply for any URL, the most recently added matching rule, the fallback (status 0 with an
// error "no scripted reply", unless SetFallback). Replies are handed back at once, or after a delay
// through the main-thread queue (real time), or never (held until ReleaseHeld).
class ScriptedTransport : public IHttpTransport {
public:
    struct Reply {
        long status = 200;
        std::string body;
        HttpHeaders headers;
        std::string error;  // non-empty: a transport failure (status forced to 0)
        double delaySeconds = 0;
        bool noReply = false;  // the request stays unanswered (see ReleaseHeld)

        static Reply Ok(std::string body) {
            Reply r;
            r.body = std::move(body);
            return r;
        }
        static Reply Status(long status, std::string body = {}) {
            Reply r;
            r.status = status;
            r.body = std::move(body);
            return r;
        }
        static Reply Failure(std::string error) {
            Reply r;
            r.status = 0;
            r.error = std::move(error);
            return r;
        }
        static Reply None() {
            Reply r;
            r.noReply = true;
            return r;
        }
        Reply After(double seconds) const {
            Reply r = *this;
            r.delaySeconds = seconds;
            return r;
        }
    };
    using Predicate = std::function<bool(const HttpRequest&)>;
    using Responder = std::function<Reply(const HttpRequest&)>;

    void On(const std::string& url, Reply reply);  // every request to exactly url
    void When(Predicate match, Reply reply);
    void When(Predicate match, Responder respond);    // reply computed per request
    void Queue(Reply reply);                          // the next request, any URL
    void Queue(const std::string& url, Reply reply);  // the next request to url
    void SetFallback(Reply reply);

    std::vector<HttpRequest> Requests() const;  // in arrival order
    std::vector<HttpRequest> RequestsTo(const std::string& url) const;
    size_t RequestCount() const;
    HttpRequest LastRequest() const;  // empty request when none
    void ClearRequests();

    size_t Held() const;
    void ReleaseHeld(Reply reply);  // answers every held request
    void Reset();                   // script, records and held requests

    void Send(HttpRequest request, std::function<void(HttpResponse)> done) override;

private:
    struct Rule {
        Predicate match;
        Responder respond;
    };
    mutable std::mutex mu;
    std::vector<Rule> rules;
    std::deque<Reply> anyQueue;
    std::vector<std::pair<std::string, std::deque<Reply>>> urlQueues;
    Reply fallback = Reply::Failure("");
    bool fallbackSet = false;
    std::vector<HttpRequest> requests;
    std::vector<std::function<void(HttpResponse)>> held;
};

}  // namespace Engine
