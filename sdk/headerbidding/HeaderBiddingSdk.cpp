/*
 * Answers header-bidding requests locally, from scripted answers or a default win. LoadAd hands
 * the request to the service, which logs the bid, takes the slot's next answer and starts a worker
 * thread that calls the matching handler. A request on auto refresh then posts its next LoadAd to
 * the main thread queue, so the cycle repeats. Requests refer to the service weakly, while a
 * running worker keeps its request alive. The service and each request lock a mutex of their own.
 */
#include "sdk/headerbidding/HeaderBiddingSdk.h"

#include "engine/Debug.h"
#include "engine/MainThreadQueue.h"

namespace Sdk::HeaderBidding {

class LocalHeaderBiddingSdk::Request : public IBidRequest, public std::enable_shared_from_this<Request> {
public:
    Request(std::weak_ptr<LocalHeaderBiddingSdk> owner, std::string slotId, std::string what)
        : owner(std::move(owner)), slotId(std::move(slotId)), what(std::move(what)) {}
    void SetHandlers(SuccessHandler s, FailureHandler f) override {
        std::lock_guard lock(mu);
        onSuccess = std::move(s);
        onFailure = std::move(f);
    }
    void SetAutoRefreshMoPub(bool on, int seconds) override {
        std::lock_guard lock(mu);
        autoRefresh = on;
        refreshSeconds = seconds;
        // A refresh already posted carries the old number and is dropped when due: after a second
        // call, a task holding 1 finds 2. This call posts nothing itself; the next answer does.
        ++refreshGeneration;
    }
    void LoadAd() override {
        if (auto o = owner.lock()) o->answerOnWorker(shared_from_this());
    }
    // Worker thread.
    void Answer(const BidAnswer& answer) {
        SuccessHandler s;
        FailureHandler f;
        {
            // The handlers are copied here and called without the lock, so a handler may call back
            // into this request without deadlocking on mu.
            std::lock_guard lock(mu);
            s = onSuccess;
            f = onFailure;
        }
        // A win without text for slot abc yields hb_slot:abc,hb_bid:local. A handler that was not
        // set is skipped.
        if (answer.win && s) s(BidResponse(answer.text.empty() ? "hb_slot:" + slotId + ",hb_bid:local" : answer.text));
        else if (!answer.win && f) f(answer.text.empty() ? "No bid" : answer.text);
        // A banner on auto refresh bids again later, from the main thread.
        uint64_t generation;
        int seconds;
        {
            std::lock_guard lock(mu);
            if (!autoRefresh || refreshSeconds <= 0) return;
            generation = refreshGeneration;
            seconds = refreshSeconds;
        }
        // The posted task holds the request weakly, so a banner its user has dropped stops bidding
        // instead of being kept alive by its own timer.
        std::weak_ptr<Request> self = weak_from_this();
        Engine::MainThreadQueue::Main().Post(
            [self, generation] {
                auto r = self.lock();
                if (!r) return;
                {
                    std::lock_guard lock(r->mu);
                    if (!r->autoRefresh || r->refreshGeneration != generation) return;
                }
                r->LoadAd();
            },
            seconds, true);
    }

    const std::weak_ptr<LocalHeaderBiddingSdk> owner;
    const std::string slotId, what;

private:
    std::mutex mu;
    SuccessHandler onSuccess;  // guarded by mu
    FailureHandler onFailure;  // guarded by mu
    bool autoRefresh = false;  // guarded by mu
    int refreshSeconds = 0;    // guarded by mu
    uint64_t refreshGeneration = 0;
};

// Destroying a std::thread that is still joinable ends the program, so the workers are joined
// before the members go.
LocalHeaderBiddingSdk::~LocalHeaderBiddingSdk() { JoinWorkers(); }

void LocalHeaderBiddingSdk::Initialize(const std::string& apiKey) {
    {
        std::lock_guard lock(mu);
        state.initialized = true;
        state.apiKey = apiKey;
    }
    Engine::Debug::Log("[APS] Header bidding initialized");
}

bool LocalHeaderBiddingSdk::IsInitialized() {
    std::lock_guard lock(mu);
    return state.initialized;
}
void LocalHeaderBiddingSdk::SetTestMode(bool on) {
    std::lock_guard lock(mu);
    state.testMode = on;
}
void LocalHeaderBiddingSdk::EnableLogging(bool on) {
    std::lock_guard lock(mu);
    state.logging = on;
}
void LocalHeaderBiddingSdk::UseGeoLocation(bool on) {
    std::lock_guard lock(mu);
    state.geoLocation = on;
}
void LocalHeaderBiddingSdk::SetMRAIDPolicy(MraidPolicy policy) {
    std::lock_guard lock(mu);
    state.mraidPolicy = policy;
}
void LocalHeaderBiddingSdk::SetCMPFlavor(CmpFlavor flavor) {
    std::lock_guard lock(mu);
    state.cmpFlavor = static_cast<int>(flavor);
}
void LocalHeaderBiddingSdk::SetConsentStatus(ConsentStatus status) {
    std::lock_guard lock(mu);
    state.consentStatus = static_cast<int>(status);
}

LocalHeaderBiddingSdk::State LocalHeaderBiddingSdk::Current() const {
    std::lock_guard lock(mu);
    return state;
}

std::shared_ptr<IBidRequest> LocalHeaderBiddingSdk::CreateBannerRequest(int width, int height,
                                                                        const std::string& slotId) {
    std::lock_guard lock(mu);
    ++requestsCreated;
    // The request gets a weak pointer to the service, so a shared_ptr has to own the service;
    // otherwise that pointer is empty and LoadAd does nothing.
    return std::make_shared<Request>(weak_from_this(), slotId,
                                     "banner " + slotId + " " + std::to_string(width) + "x" + std::to_string(height));
}

std::shared_ptr<IBidRequest> LocalHeaderBiddingSdk::CreateInterstitialRequest(const std::string& slotId) {
    std::lock_guard lock(mu);
    ++requestsCreated;
    return std::make_shared<Request>(weak_from_this(), slotId, "interstitial " + slotId);
}

void LocalHeaderBiddingSdk::Script(const std::string& slotId, std::deque<BidAnswer> answers) {
    std::lock_guard lock(mu);
    // Replaces the answers still queued for the slot instead of adding to them.
    scripts[slotId] = std::move(answers);
}

BidAnswer LocalHeaderBiddingSdk::next(const std::string& slotId, const std::string& what) {
    std::lock_guard lock(mu);
    bids.push_back(what);
    // A slot without a script gets an empty queue here, and an empty queue gives the default
    // BidAnswer, a win without text.
    auto& queue = scripts[slotId];
    if (queue.empty()) return {};
    auto answer = queue.front();
    queue.pop_front();
    return answer;
}

void LocalHeaderBiddingSdk::answerOnWorker(std::shared_ptr<Request> request) {
    // Taken on the calling thread, so scripted answers follow the order of the LoadAd calls and
    // not that of the workers. next locks mu itself, so it has to return before the lock below.
    auto answer = next(request->slotId, request->what);
    std::lock_guard lock(mu);
    // Simulated frames wait for the answer, so it lands on the same frame however long the worker takes.
    auto pending = std::make_shared<Engine::PendingOperation>();
    workers.emplace_back([request, answer, pending]() mutable {
        request->Answer(answer);
        pending.reset();
    });
}

std::vector<std::string> LocalHeaderBiddingSdk::Bids() const {
    std::lock_guard lock(mu);
    return bids;
}

int LocalHeaderBiddingSdk::RequestsCreated() const {
    std::lock_guard lock(mu);
    return requestsCreated;
}

void LocalHeaderBiddingSdk::JoinWorkers() {
    std::vector<std::thread> running;
    {
        std::lock_guard lock(mu);
        // Joining happens outside the lock, since a handler still running may call LoadAd, which
        // needs mu. Workers started after the swap are left for the next call.
        running.swap(workers);
    }
    for (auto& t : running)
        if (t.joinable()) t.join();
}

}  // namespace Sdk::HeaderBidding
