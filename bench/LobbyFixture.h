#pragma once
// The lobby benchmarks' scene: the lobby as the main scene builds it, one frame run, with a server
// clock that asks once and gets no answer.
#include "draws/screens/Lobby.h"

#include "engine/Http.h"
#include "engine/Runtime.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/ui/Canvas.h"

#include <memory>

struct LobbyFixture {
    // Routed before the runtime starts, cleared after it has ended.
    struct SilentClock {
        SilentClock() {
            auto http = std::make_shared<Engine::ScriptedTransport>();
            http->When([](const Engine::HttpRequest&) { return true; }, Engine::ScriptedTransport::Reply::None());
            Engine::Http::Route(kTimeHost, http);
        }
        ~SilentClock() { Engine::Http::ClearRoutes(); }
    };
    static constexpr const char* kTimeHost = "https://time.bench";

    SilentClock clock;
    Engine::Runtime rt;
    LobbyObjects lobby;

    LobbyFixture() {
        rt.Build([&] { lobby = BuildLobby(Engine::CreateCanvas("MainCanvas"), {kTimeHost, nullptr}); });
        rt.Frame();
    }
};
