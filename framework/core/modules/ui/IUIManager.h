#pragma once
#include "framework/core/IModule.h"
#include "framework/core/ModuleFactory.h"
#include "framework/core/ModuleSettings.h"
#include "framework/core/SettingsInstaller.h"
#include "framework/core/modules/consent/ConsentTypes.h"
#include "framework/core/modules/gamemod/ZeltoContentItem.h"
#include "framework/core/modules/ui/UIEvent.h"
#include "framework/ui/GlobalUIConfigurations.h"

#include "engine/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Canvas;
}

// The contract of the UI module: UI events, panels per game state, the consent popups and the
// entry points of the framework screens; the root object holds one instance.
namespace Zelto::Modules::UI {

// The UI module's settings asset. The add, delete and set operations edit the asset. Main thread only.
class IUISettings : public Common::ModuleSettings {
public:
    virtual std::shared_ptr<GlobalUIConfigurations> GetGlobalConfig() = 0;
    virtual std::string GetSettingsName() = 0;
    // The global configuration's specification of the device type; null when it lists none.
    virtual const MobileDeviceSpecs* GetMobileDevice() = 0;
    virtual MobileDeviceType GetMobileDeviceType() = 0;
    virtual std::vector<int32_t> GetUIPanelItemIds() = 0;  // a copy
    virtual void AddUIPanelItem(int32_t id) = 0;
    virtual void DeleteUIPanelItem(int32_t id) = 0;  // every entry of that id
    virtual void SetUIPanelItems(const GameMod::ContentItemList& items) = 0;
    virtual void SetUIPanelItemIds(std::vector<int32_t> ids) = 0;
    virtual std::vector<int32_t> GetUIPopupItemIds() = 0;  // a copy
    virtual void AddUIPopupItem(int32_t id) = 0;
    virtual void DeleteUIPopupItem(int32_t id) = 0;
    virtual void SetUIPopupItems(const GameMod::ContentItemList& items) = 0;
    virtual void SetUIPopupItemIds(std::vector<int32_t> ids) = 0;
    // The templates; an empty one is none.
    virtual const Engine::Prefab& GetPopupPrefab() = 0;
    virtual void SetPopupPrefab(Engine::Prefab prefab) = 0;
    virtual const Engine::Prefab& GetRetryScreenPrefab() = 0;
    virtual void SetRetryScreenPrefab(Engine::Prefab prefab) = 0;
    virtual const Engine::Prefab& GetResultScreenPrefab() = 0;
    virtual void SetResultScreenPrefab(Engine::Prefab prefab) = 0;
    virtual const Engine::Prefab& GetShopPanelPrefab() = 0;
    virtual void SetShopPanelPrefab(Engine::Prefab prefab) = 0;
    virtual const Engine::Prefab& GetRewardEntryPrefab() = 0;
    virtual void SetRewardEntryPrefab(Engine::Prefab prefab) = 0;
    virtual const Engine::Prefab& GetConsentPopupPrefab() = 0;
    virtual void SetConsentPopupPrefab(Engine::Prefab prefab) = 0;
};

class UISettings : public IUISettings {
public:
    MobileDeviceType mobileDeviceType = MobileDeviceType::iPhone_8;
    std::shared_ptr<GlobalUIConfigurations> globalConfig = std::make_shared<GlobalUIConfigurations>();
    std::string settingsName;
    std::vector<int32_t> uiPopupItemIds;
    std::vector<int32_t> uiPanelItemsIds;
    Engine::Prefab popupPrefab;
    Engine::Prefab retryScreenPrefab;
    Engine::Prefab shopPanelPrefab;
    Engine::Prefab resultScreenPrefab;
    Engine::Prefab rewardEntryPrefab;
    Engine::Prefab consentPopupPrefab;

    std::shared_ptr<GlobalUIConfigurations> GetGlobalConfig() override { return globalConfig; }
    std::string GetSettingsName() override { return settingsName; }
    const MobileDeviceSpecs* GetMobileDevice() override;
    MobileDeviceType GetMobileDeviceType() override { return mobileDeviceType; }
    std::vector<int32_t> GetUIPanelItemIds() override { return uiPanelItemsIds; }
    void AddUIPanelItem(int32_t id) override { uiPanelItemsIds.push_back(id); }
    void DeleteUIPanelItem(int32_t id) override;
    void SetUIPanelItems(const GameMod::ContentItemList& items) override;
    void SetUIPanelItemIds(std::vector<int32_t> ids) override { uiPanelItemsIds = std::move(ids); }
    std::vector<int32_t> GetUIPopupItemIds() override { return uiPopupItemIds; }
    void AddUIPopupItem(int32_t id) override { uiPopupItemIds.push_back(id); }
    void DeleteUIPopupItem(int32_t id) override;
    void SetUIPopupItems(const GameMod::ContentItemList& items) override;
    void SetUIPopupItemIds(std::vector<int32_t> ids) override { uiPopupItemIds = std::move(ids); }
    const Engine::Prefab& GetPopupPrefab() override { return popupPrefab; }
    void SetPopupPrefab(Engine::Prefab p) override { popupPrefab = std::move(p); }
    const Engine::Prefab& GetRetryScreenPrefab() override { return retryScreenPrefab; }
    void SetRetryScreenPrefab(Engine::Prefab p) override { retryScreenPrefab = std::move(p); }
    const Engine::Prefab& GetResultScreenPrefab() override { return resultScreenPrefab; }
    void SetResultScreenPrefab(Engine::Prefab p) override { resultScreenPrefab = std::move(p); }
    const Engine::Prefab& GetShopPanelPrefab() override { return shopPanelPrefab; }
    void SetShopPanelPrefab(Engine::Prefab p) override { shopPanelPrefab = std::move(p); }
    const Engine::Prefab& GetRewardEntryPrefab() override { return rewardEntryPrefab; }
    void SetRewardEntryPrefab(Engine::Prefab p) override { rewardEntryPrefab = std::move(p); }
    const Engine::Prefab& GetConsentPopupPrefab() override { return consentPopupPrefab; }
    void SetConsentPopupPrefab(Engine::Prefab p) override { consentPopupPrefab = std::move(p); }
};

class IUIManager : public Common::IModule, public Common::IConfigurable<IUISettings> {
public:
    // Adds the listener to that event (added twice, called twice); 0, and nothing added, before
    // Initialize or for a value that is not a UIEventType.
    virtual UIEvent::Handle SubscribeUIEvent(UIEventType eventType, OnEventSent callback) = 0;
    virtual void UnsubscribeUIEvent(UIEventType eventType, UIEvent::Handle handle) = 0;
    // Calls the event's listeners synchronously, in subscription order, with the same data.
    virtual void DispatchUIEvent(UIEventType eventType, const UIEventData& eventData) = 0;
    virtual void OpenPopupPageByName(const std::string& popupName, Engine::Canvas* parentCanvas) = 0;
    // The framework consent popup "ConsentPopup_Halvo" (made once, at top level): counts the
    // opening under "_zelto_att_popup_open_count" and raises bus event 39 with the new count. With
    // the native prompt, its texts are "Next", "Later" and the remote text "zeltoConsentPopupContent".
    virtual void OpenNewConsentPopUp(bool shouldShowNativePopUp) = 0;
    // The consent centre "ConsentManagementPopup", with the reason it is opened for; UI event 15
    // follows once the module has started and analytics is ready.
    virtual void OpenConsentManagementPopup(Consent::ConsentChangeReason reason) = 0;
    // A popup resource shown on the overlay canvas "ConsentCanvas" (made once, kept across scene loads).
    virtual void OpenConsentPopupPageByName(const std::string& name) = 0;
    // The retry screen with "CONTINUE" and "No, thanks".
    virtual void ShowRetryScreen(int score) = 0;
    // The screen operations do nothing while their screen (or reward entry) is absent.
    virtual void ShowRetryScreen(int score, const std::string& retryButtonText,
                                 const std::string& rejectButtonText) = 0;
    virtual void ShowNoScoreRetryScreen(const std::string& retryButtonText, const std::string& rejectButtonText) = 0;
    virtual void ShowResultScreen(int score, int rewardAmount, int rewardContentItemID, bool success,
                                  bool rewardedWatched, bool skip, float autoCloseSeconds) = 0;
    virtual void MultiplyReward(int multiplier) = 0;
    virtual void CollectReward() = 0;
};

// Binds its settings when the context chosen for "ui-module" is one of its keys (AndroidDefault
// unless set); a later match replaces an earlier binding.
using UISettingsInstaller =
    Common::SettingsInstaller<UISettings, IUISettings, Common::ModuleKeys::UI, Common::DefaultContexts::AndroidDefault>;

}  // namespace Zelto::Modules::UI
