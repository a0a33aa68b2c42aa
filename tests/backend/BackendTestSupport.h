#pragma once
// Test support for the backend client: a scripted function client whose calls a test answers (or
// never answers), and a fixture with a simulated runtime, a fresh preference store and device.
#include "tests/engine/TestSupport.h"
#include "tests/server/ServerTestSupport.h"

#include "server/InProcessFunctionClient.h"

#include "backend/AWS.h"
#include "backend/FacebookManager.h"

#include "sdk/functions/FunctionClient.h"
#include "sdk/social/LocalSocial.h"

#include "engine/Device.h"
#include "engine/DeviceClock.h"
#include "engine/Format.h"
#include "engine/Json.h"
#include "engine/MainThreadQueue.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace BackendTest {

struct Invocation {
    std::string function;
    std::string payload;
    std::string qualifier;
    std::string identityId;  // the identity of the call's credentials
    Sdk::Functions::IFunctionClient::Callback done;
};

inline Sdk::Functions::InvokeResult Replied(std::string payload) {
    Sdk::Functions::InvokeResult r;
    r.status = 200;
    r.payload = std::move(payload);
    return r;
}

inline Sdk::Functions::InvokeResult Failed(std::string error) {
    Sdk::Functions::InvokeResult r;
    r.transportError = std::move(error);
    return r;
}

// An identity service that answers at once: a new identity per GetId, credentials for an hour.
class InstantIdentityService : public Sdk::Functions::IIdentityService {
public:
    int credentialsIssued = 0;
    void GetId(const std::string&, const Sdk::Functions::Logins&, IdCallback done) override {
        done("eu-west-2:" + Engine::Format::NewGuid(), nullptr);
    }
    void GetCredentialsForIdentity(const std::string& identityId, const Sdk::Functions::Logins&,
                                   CredentialsCallback done) override {
        ++credentialsIssued;
        done({identityId, "ASIAINSTANT" + std::to_string(credentialsIssued), "secret", "token",
              Engine::DeviceClock::UtcNowMs() + 3'600'000},
             nullptr);
    }
};

// A writing call's request without its request id (written as its last member), and that id.
inline std::string WithoutRequestId(const std::string& payload, std::string* id = nullptr) {
    const std::string member = std::string("\"") + AWS::RequestIdMember + "\":\"";
    auto at = payload.rfind(member);
    if (at == std::string::npos) return payload;
    auto end = payload.find('"', at + member.size());
    if (id) *id = payload.substr(at + member.size(), end - at - member.size());
    size_t from = at > 0 && payload[at - 1] == ',' ? at - 1 : at;
    return payload.substr(0, from) + payload.substr(end + 1);
}

// Keeps every call. A call is answered when the responder gives a result for it (through the
// main-thread queue, as a transport delivers), or later by Answer; otherwise never.
class ScriptedFunctionClient : public Sdk::Functions::FunctionClientBase {
public:
    std::function<std::optional<Sdk::Functions::InvokeResult>(const Invocation&)> responder;
    std::vector<Invocation> calls;

    explicit ScriptedFunctionClient(std::string identityFile = "")
        : FunctionClientBase(std::make_shared<InstantIdentityService>(),
                             {AWS::DefaultIdentityPoolId, std::move(identityFile), "scripted"}, "eu-west-2",
                             [] { return Engine::DeviceClock::UtcNowMs(); }) {}

    void Answer(size_t index, Sdk::Functions::InvokeResult r) {
        auto done = calls.at(index).done;
        Engine::MainThreadQueue::Main().Post([done, r] { done(r); });
    }

    // The calls of one function.
    std::vector<Invocation> Of(const std::string& function) const {
        std::vector<Invocation> out;
        for (const auto& c : calls)
            if (c.function == function) out.push_back(c);
        return out;
    }

protected:
    void Send(const Attempt& a, SendCallback done) override {
        calls.push_back({a.functionName, a.payload, a.qualifier, a.credentials.identityId,
                         [done](const Sdk::Functions::InvokeResult& r) { done(r, false); }});
        if (responder)
            if (auto r = responder(calls.back())) Answer(calls.size() - 1, *r);
    }
};

// The event batches sent so far, one list of event names per batch.
inline std::vector<std::vector<std::string>> Batches(const ScriptedFunctionClient& c) {
    std::vector<std::vector<std::string>> out;
    for (const auto& call : c.Of("Framework-RecordEventBatch")) {
        AWS::EventDataBatch batch;
        EXPECT_TRUE(Engine::Json::FromJson(call.payload, batch)) << call.payload;
        std::vector<std::string> names;
        for (const auto& e : batch.events) names.push_back(e.eventDescription);
        out.push_back(names);
    }
    return out;
}

// Every event sent so far, whole; only those named `name` when one is given.
inline std::vector<AWS::EventInfo> SentEvents(const ScriptedFunctionClient& c, const std::string& name = {}) {
    std::vector<AWS::EventInfo> out;
    for (const auto& call : c.Of("Framework-RecordEventBatch")) {
        AWS::EventDataBatch batch;
        EXPECT_TRUE(Engine::Json::FromJson(call.payload, batch)) << call.payload;
        for (const auto& e : batch.events)
            if (name.empty() || e.eventDescription == name) out.push_back(e);
    }
    return out;
}

// The names of the events under "BatchedEvents".
inline std::vector<std::string> StoredEventNames() {
    std::vector<AWS::EventInfo> events;
    std::string text = Engine::PlayerPrefs::GetString("BatchedEvents");
    if (!text.empty()) {
        EXPECT_TRUE(Engine::Json::FromJson(text, events)) << text;
    }
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.eventDescription);
    return names;
}

// A simulated runtime (restartable), a preference store and device in a fresh folder, and the
// scripted client installed as the game's function client. Event batches are answered at once.
class GameFixture : public ::testing::Test {
protected:
    TestSupport::TempDir dir;
    std::optional<Engine::Runtime> rt;
    std::shared_ptr<ScriptedFunctionClient> client = std::make_shared<ScriptedFunctionClient>();

    void SetUp() override {
        Engine::Device::ResetForTests();
        Engine::Device::SetPersistentDataPath(dir.path());
        Engine::Device::SetDeviceUniqueIdentifier("device-1");
        Engine::PlayerPrefs::Open(dir / "prefs.db");
        Sdk::Social::SetFacebook(nullptr);
        client->responder = [](const Invocation& c) -> std::optional<Sdk::Functions::InvokeResult> {
            if (c.function == "Framework-RecordEventBatch") return Replied("{}");
            return std::nullopt;
        };
        AWS::SetFunctionClient(client);
        rt.emplace();
    }
    void TearDown() override {
        rt.reset();
        AWS::SetFunctionClient(nullptr);
        Sdk::Social::SetFacebook(nullptr);
        Engine::PlayerPrefs::Close();
        Engine::Device::ResetForTests();
    }

    // A new run of the program over the same data folder, awaySeconds after this one quit: stores
    // saved and reopened, the device clock going on.
    void Restart(double awaySeconds = 0) {
        rt->Quit();
        Engine::RuntimeSettings next;
        next.startUnixMs = Engine::DeviceClock::UtcNowMs() + static_cast<int64_t>(awaySeconds * 1000);
        rt.reset();
        Engine::PlayerPrefs::Close();
        Engine::PlayerPrefs::Open(dir / "prefs.db");
        client->calls.clear();
        rt.emplace(next);
    }

    // A Facebook service holding a valid session's token.
    static void HoldFacebookToken(const std::string& userId, const std::string& token) {
        Sdk::Social::FacebookSettings s;
        s.session = Sdk::Social::FacebookSession{userId, token, true};
        Sdk::Social::SetFacebook(std::make_shared<Sdk::Social::LocalFacebook>(s));
    }

    AWS* CreateAWS() { return Engine::GameObject::Create("AWS")->AddComponent<AWS>(); }
};

// The game's client over the local backend in-process, on a fresh store.
class InProcessFixture : public GameFixture {
protected:
    ServerTest::TestBackend backend;
    AWS* aws = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        AWS::SetFunctionClient(std::make_shared<Server::InProcessFunctionClient>(backend.backend));
        aws = CreateAWS();
    }
};

}  // namespace BackendTest
