#pragma once
#include "sdk/common/DefaultService.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Sdk::HeaderBidding {

enum class MraidPolicy { Default, MoPub, Custom };
enum class CmpFlavor { MOPUB_CMP = 2 };
enum class ConsentStatus { EXPLICIT_YES = 1, EXPLICIT_NO = 2 };

// A winning bid: the targeting keywords to pass with the mediation request.
class BidResponse {
public:
    explicit BidResponse(std::string keywords) : keywords(std::move(keywords)) {}
    const std::string& GetMoPubKeywords() const { return keywords; }

private:
    std::string keywords;
};

// One bid request of a slot (a banner of a size, or an interstitial). Each LoadAd answers once,
// success or failure, on a worker thread; the handlers are set before the first LoadAd.
class IBidRequest {
public:
    using SuccessHandler = std::function<void(const BidResponse&)>;
    using FailureHandler = std::function<void(const std::string& message)>;
    virtual ~IBidRequest() = default;
    virtual void SetHandlers(SuccessHandler onSuccess, FailureHandler onFailure) = 0;
    // Banners: the service bids again every refreshSeconds while on.
    virtual void SetAutoRefreshMoPub(bool on, int refreshSeconds) = 0;
    virtual void LoadAd() = 0;
};

// The header-bidding SDK.
class IHeaderBiddingSdk {
public:
    virtual ~IHeaderBiddingSdk() = default;
    virtual void Initialize(const std::string& apiKey) = 0;
    virtual bool IsInitialized() = 0;
    virtual void SetTestMode(bool on) = 0;
    virtual void EnableLogging(bool on) = 0;
    virtual void UseGeoLocation(bool on) = 0;
    virtual void SetMRAIDPolicy(MraidPolicy policy) = 0;
    virtual void SetCMPFlavor(CmpFlavor flavor) = 0;
    virtual void SetConsentStatus(ConsentStatus status) = 0;
    virtual std::shared_ptr<IBidRequest> CreateBannerRequest(int width, int height, const std::string& slotId) = 0;
    virtual std::shared_ptr<IBidRequest> CreateInterstitialRequest(const std::string& slotId) = 0;
};

// How the local bidder answers a slot's bids: the answers in order, then the default (a win with
// keywords naming the slot).
struct BidAnswer {
    bool win = true;
    std::string text;  // the keywords of a win, the message of a failure
};

// Local stand-in: keeps what it was told; every LoadAd answers on a worker thread of its own.
class LocalHeaderBiddingSdk : public IHeaderBiddingSdk, public std::enable_shared_from_this<LocalHeaderBiddingSdk> {
public:
    struct State {
        bool initialized = false;
        std::string apiKey;
        bool testMode = false, logging = false, geoLocation = false;
        MraidPolicy mraidPolicy = MraidPolicy::Default;
        int cmpFlavor = 0, consentStatus = 0;  // 0: not set
    };
    ~LocalHeaderBiddingSdk() override;
    void Initialize(const std::string& apiKey) override;
    bool IsInitialized() override;
    void SetTestMode(bool on) override;
    void EnableLogging(bool on) override;
    void UseGeoLocation(bool on) override;
    void SetMRAIDPolicy(MraidPolicy policy) override;
    void SetCMPFlavor(CmpFlavor flavor) override;
    void SetConsentStatus(ConsentStatus status) override;
    std::shared_ptr<IBidRequest> CreateBannerRequest(int width, int height, const std::string& slotId) override;
    std::shared_ptr<IBidRequest> CreateInterstitialRequest(const std::string& slotId) override;
    State Current() const;

    // Scripting: a slot's next answers.
    void Script(const std::string& slotId, std::deque<BidAnswer> answers);
    // The bids made, one text each ("banner slot 320x50", "interstitial slot"), and the requests created.
    std::vector<std::string> Bids() const;
    int RequestsCreated() const;
    // Waits for the answers under way.
    void JoinWorkers();

private:
    class Request;
    BidAnswer next(const std::string& slotId, const std::string& what);
    void answerOnWorker(std::shared_ptr<Request> request);

    mutable std::mutex mu;
    State state;                                           // guarded by mu
    std::map<std::string, std::deque<BidAnswer>> scripts;  // guarded by mu
    std::vector<std::string> bids;                         // guarded by mu
    int requestsCreated = 0;                               // guarded by mu
    std::vector<std::thread> workers;                      // guarded by mu
};

using Default = DefaultService<IHeaderBiddingSdk, LocalHeaderBiddingSdk>;

}  // namespace Sdk::HeaderBidding
