#pragma once
// GameAnalytics: the build, the initialization, design events (colon-separated paths, with or
// without a value), progression events (with or without a score), resource events and the
// custom user id.
#include "sdk/common/CallLog.h"
#include "sdk/common/DefaultService.h"
#include "sdk/common/ScriptedCompletion.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Sdk::GameAnalytics {

enum class GAResourceFlowType { Undefined = 0, Source = 1, Sink = 2 };
enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
const char* ToString(GAResourceFlowType flow);
const char* ToString(GAProgressionStatus status);

class IGameAnalyticsSdk {
public:
    virtual ~IGameAnalyticsSdk() = default;
    virtual void SetBuildAllPlatforms(const std::string& build) = 0;
    virtual void Initialize() = 0;
    virtual void NewDesignEvent(const std::string& eventName) = 0;
    virtual void NewDesignEvent(const std::string& eventName, float eventValue) = 0;
    virtual void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01) = 0;
    virtual void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01, int score) = 0;
    virtual void NewResourceEvent(GAResourceFlowType flow, const std::string& currency, float amount,
                                  const std::string& itemType, const std::string& itemId) = 0;
    // Any thread: logs "Initializing with custom id: " + id and applies it on the main thread.
    virtual void SetCustomId(const std::string& customId) = 0;
};

// Local stand-in: records every call in order, each logged "[GA] ..."; any thread. Initializes at
// once, or as initScript says (fail, delay, hold); events that come before it has initialized are
// recorded as dropped, as the service drops them.
class LocalGameAnalyticsSdk : public IGameAnalyticsSdk {
public:
    void SetBuildAllPlatforms(const std::string& build) override;
    void Initialize() override;
    void NewDesignEvent(const std::string& eventName) override;
    void NewDesignEvent(const std::string& eventName, float eventValue) override;
    void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01) override;
    void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01, int score) override;
    void NewResourceEvent(GAResourceFlowType flow, const std::string& currency, float amount,
                          const std::string& itemType, const std::string& itemId) override;
    void SetCustomId(const std::string& customId) override;

    std::string Build() const;
    bool IsInitialized() const { return state->initialized; }
    std::string CustomId() const;  // the id applied on the main thread; empty before
    // Every call as logged without the tag: "NewDesignEvent Ad:Rewarded:Loaded:rw",
    // "NewDesignEvent Level_Progression:Level_4 value 0.25", "NewProgressionEvent Start Level_7 score 120",
    // "NewResourceEvent Source Cash 25 GamePlay Progression", "Initializing with custom id: 77".
    std::vector<std::string> Calls() const { return log.Calls(); }

    CompletionScript initScript;
    ScriptedCompletion completions;

private:
    struct State {
        std::atomic<bool> initialized{false};
        mutable std::mutex mu;
        std::string customId;  // guarded by mu
    };
    void event(std::string call);

    CallLog log{"[GA]"};
    mutable std::mutex mu;
    std::string build;  // guarded by mu
    std::shared_ptr<State> state = std::make_shared<State>();
};

using Default = DefaultService<IGameAnalyticsSdk, LocalGameAnalyticsSdk>;

}  // namespace Sdk::GameAnalytics
