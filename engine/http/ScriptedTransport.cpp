/*
 * Answers requests from a script held in memory and keeps a copy of each one sent. The script, the
 * record and the held callbacks are shared state behind one mutex. Send picks a reply under that
 * lock, then releases it before running a responder or completion callback, so those may call back
 * into the transport. A reply marked noReply parks its callback until ReleaseHeld answers it or
 * Reset drops it.
 */
#include "engine/http/ScriptedTransport.h"

#include "engine/Debug.h"
#include "engine/MainThreadQueue.h"

namespace Engine {

void ScriptedTransport::On(const std::string& url, Reply reply) {
    When([url](const HttpRequest& r) { return r.url == url; }, std::move(reply));
}

// Wraps the fixed reply in a responder, so Send handles one kind of rule; each match gets its own
// copy.
void ScriptedTransport::When(Predicate match, Reply reply) {
    When(std::move(match), [reply = std::move(reply)](const HttpRequest&) { return reply; });
}

void ScriptedTransport::When(Predicate match, Responder respond) {
    std::lock_guard lock(mu);
    rules.push_back({std::move(match), std::move(respond)});
}

void ScriptedTransport::Queue(Reply reply) {
    std::lock_guard lock(mu);
    anyQueue.push_back(std::move(reply));
}

void ScriptedTransport::Queue(const std::string& url, Reply reply) {
    std::lock_guard lock(mu);
    // A URL keeps its entry after its queue runs dry, so later replies reuse it and Send has to
    // test for an empty queue.
    for (auto& [u, q] : urlQueues)
        if (u == url) {
            q.push_back(std::move(reply));
            return;
        }
    urlQueues.emplace_back(url, std::deque<Reply>{std::move(reply)});
}

void ScriptedTransport::SetFallback(Reply reply) {
    std::lock_guard lock(mu);
    fallback = std::move(reply);
    fallbackSet = true;
}

std::vector<HttpRequest> ScriptedTransport::Requests() const {
    std::lock_guard lock(mu);
    return requests;
}

std::vector<HttpRequest> ScriptedTransport::RequestsTo(const std::string& url) const {
    std::lock_guard lock(mu);
    std::vector<HttpRequest> out;
    for (const auto& r : requests)
        if (r.url == url) out.push_back(r);
    return out;
}

size_t ScriptedTransport::RequestCount() const {
    std::lock_guard lock(mu);
    return requests.size();
}

HttpRequest ScriptedTransport::LastRequest() const {
    std::lock_guard lock(mu);
    return requests.empty() ? HttpRequest{} : requests.back();
}

void ScriptedTransport::ClearRequests() {
    std::lock_guard lock(mu);
    requests.clear();
}

size_t ScriptedTransport::Held() const {
    std::lock_guard lock(mu);
    return held.size();
}

namespace {
// A non-empty error wins over the status: status 200 with an error goes out as 0.
HttpResponse responseOf(const ScriptedTransport::Reply& reply) {
    HttpResponse r;
    r.status = reply.error.empty() ? reply.status : 0;
    r.headers = reply.headers;
    r.body = reply.body;
    r.error = reply.error;
    return r;
}
}  // namespace

void ScriptedTransport::ReleaseHeld(Reply reply) {
    std::vector<std::function<void(HttpResponse)>> waiting;
    {
        std::lock_guard lock(mu);
        // Swapping the list out first lets callbacks send again without a deadlock; a request held
        // during this loop waits for the next release.
        waiting.swap(held);
    }
    for (auto& done : waiting)
        if (done) done(responseOf(reply));
}

// Held callbacks are destroyed without being called, so their senders get no completion.
void ScriptedTransport::Reset() {
    std::lock_guard lock(mu);
    rules.clear();
    anyQueue.clear();
    urlQueues.clear();
    fallback = Reply::Failure("");
    fallbackSet = false;
    requests.clear();
    held.clear();
}

void ScriptedTransport::Send(HttpRequest request, std::function<void(HttpResponse)> done) {
    Reply reply;
    Responder respond;
    bool chosen = false;
    {
        std::lock_guard lock(mu);
        requests.push_back(request);
        for (auto& [u, q] : urlQueues)
            if (u == request.url && !q.empty()) {
                reply = std::move(q.front());
                q.pop_front();
                chosen = true;
                break;
            }
        if (!chosen && !anyQueue.empty()) {
            reply = std::move(anyQueue.front());
            anyQueue.pop_front();
            chosen = true;
        }
        // Predicates run under the lock, so they must not call this transport. The search goes
        // backwards, so a later rule overrides an earlier one that also matches.
        if (!chosen)
            for (auto it = rules.rbegin(); it != rules.rend(); ++it)
                if (it->match && it->match(request)) {
                    respond = it->respond;
                    chosen = true;
                    break;
                }
        if (!chosen) {
            reply = fallback;
            if (!fallbackSet) {
                reply.error = "no scripted reply for " + request.method + " " + request.url;
                Debug::LogWarning("ScriptedTransport: " + reply.error);
            }
        }
    }
    // Must come before the noReply and delay checks, since a responder may ask for either.
    if (respond) reply = respond(request);
    if (reply.noReply) {
        std::lock_guard lock(mu);
        held.push_back(std::move(done));
        return;
    }
    if (!done) return;
    if (reply.delaySeconds > 0) {
        MainThreadQueue::Main().Post([done = std::move(done), response = responseOf(reply)] { done(response); },
                                     reply.delaySeconds, true);
        return;
    }
    done(responseOf(reply));
}

}  // namespace Engine
