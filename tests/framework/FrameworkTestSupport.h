#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/MainThreadQueue.h"
#include "framework/core/platform/IPlatformFacade.h"

namespace FrameworkTest {

// A platform facade that records what it is told. A consent update logs in: the facade raises
// ZeltoPlatformInitialized on the main thread (unless holdLogin), as the real one does after its login.
class FakePlatform : public ZeltoExternals::IPlatformFacade {
public:
    void Initialize(const ZeltoExternals::AppProperties& app, ZeltoExternals::SessionPropertyDelegate session) override {
        ++initializeCalls;
        appProperties = app;
        sessionProperties = std::move(session);
    }
    bool IsInitialized() override { return initializeCalls > 0; }
    void UpdateUserConsent(bool ad, bool analytics) override {
        consents.push_back({ad, analytics});
        if (!holdLogin) Engine::MainThreadQueue::Main().Post([this] { initialized.Raise(); });
    }
    void RunFromMainThread(std::function<void()> callback) override { Engine::MainThreadQueue::Main().Post(std::move(callback)); }
    int64_t ServerTimeMs() override { return serverTime; }
    void RequestDataDownload(const std::string& email, const std::string& phone) override { downloads.push_back(email + "|" + phone); }
    void RequestDataRemoval(const std::string& email, const std::string& phone) override { removals.push_back(email + "|" + phone); }
    ZeltoExternals::ConcurrentEvent<>& ZeltoPlatformInitialized() override { return initialized; }
    ZeltoExternals::ConcurrentEvent<const std::string&, bool, const std::string&>& IDFAResponseReceived() override { return idfa; }
    ZeltoExternals::ConcurrentEvent<bool>& LoginSuccessful() override { return login; }

    int initializeCalls = 0;
    ZeltoExternals::AppProperties appProperties;
    ZeltoExternals::SessionPropertyDelegate sessionProperties;
    std::vector<std::pair<bool, bool>> consents;     // (ad, analytics)
    std::vector<std::string> downloads, removals;
    bool holdLogin = false;
    int64_t serverTime = 1767225600000;
    ZeltoExternals::ConcurrentEvent<> initialized;
    ZeltoExternals::ConcurrentEvent<const std::string&, bool, const std::string&> idfa;
    ZeltoExternals::ConcurrentEvent<bool> login;
};

// Registers a platform facade for one test.
struct PlatformScope {
    std::shared_ptr<FakePlatform> platform = std::make_shared<FakePlatform>();
    PlatformScope() { ZeltoExternals::SetPlatformFacade(platform); }
    ~PlatformScope() { ZeltoExternals::SetPlatformFacade(nullptr); }
};

}  // namespace FrameworkTest
