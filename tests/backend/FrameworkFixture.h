#pragma once
// The framework root as the first scene builds it, with the consent module's step and the root
// step finished by the test.
#include "backend/Zelto.h"

#include "framework/core/ZeltoFramework.h"
#include "framework/core/modules/consent/IConsentManager.h"

#include "engine/Runtime.h"

#include <memory>

namespace GameTest {

struct ManualStep : Zelto::Common::SDKInitializationStep {
    using SDKInitializationStep::SDKInitializationStep;
    void InternalStep() override {}
    void Finish() { FinalizeStep(); }
};

struct Framework {
    std::shared_ptr<ManualStep> consentStep = std::make_shared<ManualStep>("ConsentStep");
    std::shared_ptr<ManualStep> rootStep = std::make_shared<ManualStep>("RootStep");

    // The setup with the consent module waiting for consentStep and the root step replaced.
    Zelto::Common::ZeltoFrameworkSetup Setup() const {
        auto setup = Zelto::Common::DefaultFrameworkSetup();
        setup.rootInitStep = rootStep;
        for (auto& installer : setup.installers)
            if (auto consent = std::dynamic_pointer_cast<Zelto::Modules::Consent::ConsentSettingsInstaller>(installer))
                consent->settings->_moduleInitializationStep = consentStep;
        return setup;
    }
    Zelto::Common::ZeltoGameManager* Create() const { return Zelto::Common::CreateZeltoGameManager(Setup()); }

    static Zelto::Common::ZeltoGameManager* Root() { return Zelto::Common::ZeltoGameManager::Instance(); }
    static std::shared_ptr<Zelto::Modules::Consent::IConsentManager> Consent() {
        return Root() ? Root()->ConsentManager() : nullptr;
    }
    // Finishes the consent step and runs frames until the consent module has completed.
    bool CompleteConsent(Engine::Runtime& rt) const {
        consentStep->Finish();
        return rt.RunUntil([] { return Consent() && Consent()->IsInitCompleted(); }, 1);
    }
    bool StartFramework(Engine::Runtime& rt) const {
        rootStep->Finish();
        return rt.RunUntil([] { return Root() && Root()->Started(); }, 1);
    }
};

// A fresh bridge for each test, and none left behind.
struct BridgeReset {
    BridgeReset() { Halvo::Zelto::ResetForTests(); }
    ~BridgeReset() { Halvo::Zelto::ResetForTests(); }
};

}  // namespace GameTest
