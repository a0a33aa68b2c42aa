/*
 * Brings each consent decision together in ApplyConsent, whether it comes from the consent UI's
 * event or from the start-up routine RequestConsent. From there the values go to the platform or
 * the local record, to attribution and analytics once the root has started, to the mediation SDK
 * once ads are initialized, and to the listeners. The stored record is the shared state: it is
 * loaded afresh for each use, and RequestConsent watches it to learn that the player has accepted.
 */
#include "framework/core/modules/consent/ConsentManager.h"

#include "framework/core/FrameworkBridge.h"
#include "framework/core/ZeltoExtensions.h"
#include "framework/core/ZeltoGameManager.h"
#include "framework/core/platform/IPlatformFacade.h"
#include "framework/ui/consent/ConsentManagementUI.h"

#include "sdk/mediation/MediationSdk.h"

#include "engine/Debug.h"

namespace Zelto::Modules::Consent {

using Common::ZeltoGameManager;
using Engine::Debug;

namespace {}  // namespace

// Returns a copy, so changes to it last only if SaveRecord is called. Without a facade and with
// nothing stored, the result is a default-constructed record.
ZeltoExternals::UserConsentData ConsentManager::LoadRecord() {
    if (auto platform = ZeltoExternals::PlatformFacade()) return platform->LoadUserConsentData();
    ZeltoExternals::StorableData<ZeltoExternals::UserConsentData> stored;
    stored.Load();
    return stored.Data.value_or(ZeltoExternals::UserConsentData{});
}

void ConsentManager::SaveRecord(const ZeltoExternals::UserConsentData& record) {
    if (auto platform = ZeltoExternals::PlatformFacade()) platform->SaveUserConsentData(record);
    else ZeltoExternals::StorableData<ZeltoExternals::UserConsentData>{record}.Save();
}

ConsentManager::~ConsentManager() { ::Zelto::UI::ConsentManagementUI::ConsentApplied().Remove(centreHandle); }

// Dropping the previous handle first keeps a repeated initialization from leaving two callbacks,
// which would apply each choice twice. The callback captures this, so the destructor removes it as
// well.
void ConsentManager::OnInitialize() {
    Debug::Log("[CONSENT] Consent Manager Initialize");
    ::Zelto::UI::ConsentManagementUI::ConsentApplied().Remove(centreHandle);
    centreHandle = ::Zelto::UI::ConsentManagementUI::ConsentApplied().Add(
        [this](ConsentChangeReason reason, bool analytics, bool ads) { OnConsentApplied(reason, analytics, ads); });
}

void ConsentManager::OnConsentApplied(ConsentChangeReason reason, bool analytics, bool ads) {
    auto record = LoadRecord();
    // Saved before ApplyConsent runs, because that method loads its own copy of the record and
    // would otherwise not see the mark.
    record.SetConsentApplicabilityCollected(true);
    SaveRecord(record);
    ApplyConsent(reason, analytics, ads, false);
}

// Finishes at once with Skip if the record already holds the acceptance. Otherwise it opens the
// popup and reads the record again every frame, since a copy taken once would never change.
Engine::Routine ConsentManager::RequestConsent() {
    if (LoadRecord().ATTPermittedForZelto()) {
        ApplyConsent(ConsentChangeReason::Skip, true, true, true);
        Debug::Log("Skipping Zelto consent with true");
        co_return;
    }
    auto* root = ZeltoGameManager::Instance();
    if (auto ui = root ? root->UIManager() : nullptr) ui->OpenNewConsentPopUp(false);
    else Debug::LogError("[CONSENT] No UI module: the consent popup cannot open.");
    while (!LoadRecord().ATTPermittedForZelto()) co_await Engine::NextFrame();
    ApplyConsent(ConsentChangeReason::Forced, true, true, true);
    Debug::Log("Forced Zelto consent with true");
}

void ConsentManager::ApplyConsent(ConsentChangeReason reason, bool analytics, bool ads, bool forceApplyAd) {
    auto record = LoadRecord();
    Debug::Log("[ZeltoATT] isAnalyticsConsentOn: " + Common::ZeltoExtensions::BoolText(analytics) +
               ", isAdvertisementConsentOn : " + Common::ZeltoExtensions::BoolText(ads) + ", ");
    Debug::Log("[ZeltoATT] ATTZeltoStatus: " + Common::ZeltoExtensions::BoolText(record.ATTPermittedForZelto()) +
               ", ATTIOSStatus: " + Common::ZeltoExtensions::BoolText(record.ATTPermittedForIOS()));
    Debug::Log("[ZeltoATT] ATTIOSPopUpResponded: " +
               Common::ZeltoExtensions::BoolText(record.NativeATTPopUpResponded()));
    // Set before any deferred work or event, so a listener that asks for LastAppliedConsent while
    // handling the event gets these values.
    last = AppliedConsent{reason, analytics, ads};

    auto platform = ZeltoExternals::PlatformFacade();
    if (platform) {
        // With a login response the update is sent only on a change: a stored analytics true and
        // ads false, applied as true and true, differs in ads and is sent. The call passes ads
        // before analytics, the reverse of this method's parameters.
        if (!platform->HasLoginResponse() || record.AnalyticsConsent() != analytics || record.AdConsent() != ads)
            platform->UpdateUserConsent(ads, analytics);
    } else {
        record.SetAnalyticsConsent(analytics);
        record.SetAdConsent(ads);
        SaveRecord(record);
    }

    auto* root = ZeltoGameManager::Instance();
    if (root) {
        // The action may run after this method has returned, so it captures by value and looks the
        // modules up only then.
        root->DoAfter([root] { return root->Started(); },
                      [root, analytics] {
                          if (auto attribution = root->AttributionManager()) attribution->SetConsent(analytics);
                          if (auto analyticsModule = root->AnalyticsManager()) analyticsModule->SetConsent(analytics);
                      });
        auto mediation = Sdk::Mediation::Default::Get();
        auto& config = root->ZeltoGlobalConfig();
        // Decided now, not when the deferred action runs. Choices from the consent UI pass
        // forceApplyAd as false and so depend on the SDK's answer, while both calls in
        // RequestConsent pass true.
        if (config && config->advertisementEnabled && (forceApplyAd || mediation->ShouldShowConsentDialog())) {
            root->DoAfter([root] { return root->AdManager() && root->AdManager()->IsInitCompleted(); },
                          [mediation, ads] {
                              if (ads) {
                                  mediation->GrantConsent();
                                  Debug::Log("[Mopub] Ad Consent Granted");
                              } else {
                                  mediation->RevokeConsent();
                                  Debug::Log("[Mopub] Ad Consent Revoked");
                              }
                              Common::FrameworkBridge::ToggleFacebookTracking(ads);
                          });
        }
    }

    Debug::Log("[CONSENT EVENT] Consent Status Changed event dispatched.");
    // Without listeners the ad module is not asked for its applicability. With listeners but no ad
    // module, they receive Unknown.
    if (consentApplied.Count() == 0) return;
    auto adManager = root ? root->AdManager() : nullptr;
    auto applicability = adManager ? adManager->IsConsentApplicable() : ConsentApplicability::Unknown;
    consentApplied.Raise(reason, applicability, analytics, ads);
}

}  // namespace Zelto::Modules::Consent
