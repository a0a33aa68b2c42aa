#pragma once
#include "tests/framework/FrameworkTestSupport.h"

#include "framework/core/ZeltoFramework.h"
#include "framework/core/modules/data/DataRecords.h"

#include "engine/DeviceClock.h"
#include "engine/Runtime.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace FrameworkTest {

// Program runs of the default framework, analytics switched on, over the local services and a
// fake platform, recording the bus events of the given types.
struct RunningFramework : Services {
    using GameEventType = Zelto::Modules::GameEvent::GameEventType;
    using Texts = std::vector<std::string>;

    PlatformScope platform;
    std::unique_ptr<Engine::Runtime> rt;
    Zelto::Common::ZeltoGameManager* root = nullptr;
    std::vector<std::pair<GameEventType, Texts>> events;                 // the recorded bus events, in order
    std::function<void(Zelto::Common::ZeltoFrameworkSetup&)> configure;  // applied to each run's setup

    explicit RunningFramework(std::vector<GameEventType> recorded) : recorded(std::move(recorded)) {}

    // A run of the program from startMs on: the framework built and started (the first continue is done).
    void start(int64_t startMs = Engine::RuntimeSettings::kSimulatedStartUnixMs) {
        Zelto::Modules::Data::TrackingData::_didSendFirstSessionEvent = false;
        Engine::RuntimeSettings settings;
        settings.startUnixMs = startMs;
        rt = std::make_unique<Engine::Runtime>(settings);
        auto setup = Zelto::Common::DefaultFrameworkSetup();
        setup.globalConfig->analyticsEnabled = true;
        if (configure) configure(setup);
        root = Zelto::Common::CreateZeltoGameManager(setup);
        auto* bus = root->GameEventManager().get();  // not kept by its own listener
        auto listen = [this, bus] {
            for (auto type : recorded)
                bus->SubscribeGameEvent(type, [this, type](const Zelto::Modules::GameEvent::GameEventData& d) {
                    events.emplace_back(type, *d);
                });
        };
        if (bus->IsInitCompleted()) listen();
        else bus->InitCompleted().Add(listen);
        ASSERT_TRUE(rt->RunUntil([&] { return root->Started(); }, 5));
    }
    void stop() {
        if (!rt) return;
        rt->Quit();
        rt.reset();
    }
    // Time in the background, then the return.
    void away(double seconds) {
        rt->SetPaused(true);
        Engine::DeviceClock::Advance(seconds);
        rt->SetPaused(false);
    }
    std::vector<GameEventType> types() const {
        std::vector<GameEventType> out;
        for (auto& [type, texts] : events) out.push_back(type);
        return out;
    }
    Texts last(GameEventType type) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->first == type) return it->second;
        return {};
    }

private:
    std::vector<GameEventType> recorded;
};

}  // namespace FrameworkTest
