#pragma once
// Test support for the login, the start-up checks and the loading gate: the main scene's login
// objects over a local backend (the scripted function client forwards every call to it and keeps
// it), scripted Facebook and Apple services, and scripted static files (status file, geo lookup).
#include "tests/backend/BackendTestSupport.h"

#include "server/Backend.h"

#include "backend/scenes/LoginObjects.h"
#include "shell/screens/PopupsCanvas.h"

#include "backend/AWS.h"
#include "backend/AppleLoginController.h"
#include "backend/FacebookManager.h"
#include "backend/GameStatusChecker.h"
#include "backend/Loading.h"
#include "backend/ProfileVariables.h"
#include "backend/Zelto.h"
#include "shell/PopupsManager.h"

#include "sdk/social/LocalSocial.h"

#include "engine/Debug.h"
#include "engine/DeviceClock.h"
#include "engine/Http.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace LoginTest {

inline constexpr const char* StatusBase = "http://status.test/";
inline constexpr const char* GeoHost = "http://geo.test";
inline constexpr const char* LiveStatus = R"({"mustUpdate":"0","isLive":"1","awsQualifier":""})";

class LoginFixture : public BackendTest::GameFixture {
protected:
    std::optional<TestSupport::TempDir> serverDir;
    std::shared_ptr<Server::Backend> backend;
    std::shared_ptr<Sdk::Social::LocalFacebook> facebook;
    std::shared_ptr<Sdk::Social::LocalAppleSignIn> apple;
    std::shared_ptr<Engine::ScriptedTransport> http = std::make_shared<Engine::ScriptedTransport>();

    AWS* aws = nullptr;
    PopupsManager* popups = nullptr;
    Engine::GameObject *loadingPopup = nullptr, *loadingBG = nullptr, *loadingText = nullptr, *errorPopup = nullptr,
                       *introPopup = nullptr;
    Engine::GameObject* startupScreen = nullptr;
    Engine::Image* bar = nullptr;
    LoginObjects login;
    int tokenSaved = 0;

    void SetUp() override {
        GameFixture::SetUp();
        openBackend();
        Engine::Http::Route(StatusBase, http);
        Engine::Http::Route(GeoHost, http);
        http->SetFallback(Engine::ScriptedTransport::Reply::Ok(LiveStatus));
        fresh();
    }

    void TearDown() override {
        rt.reset();
        Engine::Http::ClearRoutes();
        Halvo::Zelto::ResetForTests();
        Sdk::Social::SetAppleSignIn(nullptr);
        Engine::Time::SetTimeScale(1);
        GameFixture::TearDown();
    }

    // A backend on a fresh store, and a fresh function client (as a new process has) that forwards
    // every call to it.
    void openBackend() {
        backend.reset();
        serverDir.emplace();
        Server::BackendSettings s;
        s.storePath = *serverDir / "trevolo.db";
        s.clock = [] { return Engine::DeviceClock::UtcNowMs(); };  // as the embedded backend: time away moves it
        std::string error;
        backend = Server::Backend::Open(std::move(s), &error);
        ASSERT_TRUE(backend) << error;
        client = std::make_shared<BackendTest::ScriptedFunctionClient>();
        client->responder =
            [b = backend](const BackendTest::Invocation& c) -> std::optional<Sdk::Functions::InvokeResult> {
            // As the identity of the call's credentials: the backend's player-id binding holds.
            auto r = b->Invoke(c.function, c.payload, c.qualifier, Server::Caller{c.identityId, "", 0});
            Sdk::Functions::InvokeResult out;
            out.status = r.status;
            out.payload = r.body;
            out.functionError = r.functionError;
            return out;
        };
        AWS::SetFunctionClient(client);
    }

    // The state of a first start: services without a session, consent applied, the run's profile.
    void fresh() {
        facebook = std::make_shared<Sdk::Social::LocalFacebook>();
        apple = std::make_shared<Sdk::Social::LocalAppleSignIn>();
        Sdk::Social::SetFacebook(facebook);
        Sdk::Social::SetAppleSignIn(apple);
        Halvo::Zelto::ResetForTests();
        Halvo::Zelto::ConsentApplied = true;
        ProfileVariables::ReloadShared();
    }

    // A new run on a fresh device against a fresh backend: the objects gone, the stores emptied,
    // new services.
    void NewRun() {
        rt.reset();
        Engine::PlayerPrefs::DeleteAll();
        openBackend();
        http->ClearRequests();
        tokenSaved = 0;
        fresh();
        rt.emplace();
    }

    // The main scene's backend client, popup host, start-up loading screen and login objects.
    void Build() {
        rt->Build([&] {
            aws = CreateAWS();
            popups = BuildPopupsCanvas(100);
            loadingPopup = popups->loadingPopup.get();
            loadingBG = popups->loadingBG.get();
            loadingText = popups->loadingText.get();
            errorPopup = popups->errorPopup.get();
            introPopup = popups->introPopup.get();
            auto* startup = Engine::CreateCanvas("StartupLoadingCanvas", 50);
            startupScreen = Engine::GameObject::Create<Engine::RectTransform>("LoadingScreen", startup);
            bar = Engine::GameObject::Create<Engine::RectTransform>("LoadingBar", startupScreen)
                      ->AddComponent<Engine::Image>();
            bar->type = Engine::Image::Type::Filled;
            login = BuildLoginObjects({StatusBase, GeoHost, 60, 2}, aws, startupScreen, bar);
        });
        AWS::OnTokenSaved.Add([this] { ++tokenSaved; });
    }

    // The loading bar's 96 frames: the login decision has started.
    void RunToLoginDecision() { rt->RunFrames(96); }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (const auto& b : BackendTest::Batches(*client)) out.insert(out.end(), b.begin(), b.end());
        return out;
    }
    bool Logged(const std::string& name) const {
        auto names = EventNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    // Backend-side facts, asked of the backend directly.
    bool HasAccount(const std::string& id) const {
        auto r = backend->Invoke("Trevolo-CheckForFBAccount", R"({"FBid":")" + id + R"("})", "multidraw");
        return r.body.find("true") != std::string::npos;
    }
    void Register(const std::string& id) const {
        auto r =
            backend->Invoke("Trevolo-doInitChecks", R"({"FBid":")" + id + R"(","email":"x@example.com"})", "multidraw");
        ASSERT_FALSE(r.functionError) << r.body;
    }
};

}  // namespace LoginTest
