#include "backend/scenes/LoginObjects.h"

#include "backend/screens/AccountFoundPopup.h"
#include "backend/screens/LoginPrompt.h"
#include "backend/screens/StatusScreens.h"
#include "bonus/screens/CurrencyPopup.h"

#include "backend/AWS.h"
#include "backend/AppleLoginController.h"
#include "backend/ConnectionChecker.h"
#include "backend/ConnectionIndicator.h"
#include "backend/DeviceChecker.h"
#include "backend/FacebookManager.h"
#include "backend/GameStatusChecker.h"
#include "backend/Loading.h"
#include "backend/ProfileVariables.h"
#include "bonus/BannersController.h"
#include "bonus/BonusScratchController.h"
#include "bonus/CurrencyController.h"
#include "bonus/VIPController.h"
#include "bonus/VIPPurchases.h"
#include "shell/SettingsController.h"

#include "shell/kit/UiBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

using namespace Engine;

LoginObjects BuildLoginObjects(const LoginSceneSettings& settings, AWS* aws, GameObject* loadingScreen,
                               Image* loadingBar) {
    LoginObjects o;
    auto& profile = ProfileVariables::Shared();

    auto* statusCanvas = CreateCanvas("StatusCanvas", LoginLayers::StatusScreens);
    GameObject* serversDown = BuildServersDownScreen(statusCanvas);
    GameObject* updateVersion = BuildUpdateVersionScreen(statusCanvas);
    GameObject* offline = BuildOfflineScreen(statusCanvas);
    Image* indicatorImage = BuildConnectionIndicator(statusCanvas);

    auto* accountCanvas = CreateCanvas("AccountCanvas", LoginLayers::Account);
    LoginPromptParts prompt = BuildLoginPrompt(accountCanvas);
    GameObject* accountFound = BuildAccountFoundPopup("AccountFoundPopup", accountCanvas);
    GameObject* accountFoundApple = BuildAccountFoundPopup("AccountFoundPopupApple", accountCanvas);
    GameObject* settingsAccountFound = BuildAccountFoundPopup("SettingsAccountFoundPopup", accountCanvas);
    RegisterCurrencySprites();
    CurrencyPopupParts currencyPopup = BuildCurrencyPopup(accountCanvas);

    auto* coverCanvas = CreateCanvas("CoverCanvas", LoginLayers::Cover);
    GameObject* black = UiBuilder::Panel("BlackCover", coverCanvas, Color::Black())->gameObject();
    black->SetActive(false);

    // The login manager outlives the scene from its login decision on: a root object of its own.
    o.facebook = GameObject::Create("FacebookManager")->AddComponent<FacebookManager>();
    o.facebook->_LoginPrompt = prompt.prompt;
    o.facebook->_errorText = prompt.errorText;
    o.facebook->_black = black;
    o.facebook->accountFoundPopup = accountFound;
    o.facebook->_profilePicGuest = UiBuilder::PortraitPlaceholder("ProfileGuest");
    o.facebook->_firstname = profile.firstname;
    o.facebook->_surname = profile.surname;
    o.facebook->_email = profile.email;
    o.facebook->_gameId = profile.gameId;
    o.facebook->_profilePicUrl = profile.profilePicUrl;
    Ref<FacebookManager> fb(o.facebook);
    prompt.login->onClick.AddListener([fb] {
        if (auto* f = fb.get()) f->ShowFBLogin();
    });
    prompt.close->onClick.AddListener([fb] {
        if (auto* f = fb.get()) f->ClosePrompt();
    });

    auto* login = GameObject::Create("Login");
    o.gate = login->AddComponent<GameStatusChecker>();
    o.gate->_configURL = settings.configURL;
    o.gate->_serversDown = serversDown;
    o.gate->_updateVersion = updateVersion;
    o.gate->gameStatusCheckIntervalInSec = settings.statusPollSeconds;
    o.gate->loadingPopup = loadingScreen;
    o.gate->loadingBar = loadingBar;
    o.gate->facebook = o.facebook;
    o.facebook->gameStatus = o.gate;

    o.apple = login->AddComponent<AppleLoginController>();
    o.apple->gameStatus = o.gate;
    o.apple->accountFoundPopupApple = accountFoundApple;

    o.device = login->AddComponent<DeviceChecker>();
    o.device->gameStatus = o.gate;
    if (aws) aws->_deviceChecker = o.device;

    o.loading = login->AddComponent<Loading>();
    o.loading->_email = profile.email;
    o.loading->_firstName = profile.firstname;
    o.loading->_surname = profile.surname;
    o.loading->_profilePic = profile.profilePicUrl;
    o.loading->deviceChecker = o.device;
    o.loading->geoServiceURL = settings.geoHost;

    o.connection = login->AddComponent<ConnectionChecker>();
    o.connection->_checkIntervalInSeconds = settings.connectionCheckSeconds;
    o.connection->_offlineScreen = offline;

    o.indicator = indicatorImage->gameObject()->AddComponent<ConnectionIndicator>();
    o.indicator->_indicator = indicatorImage;
    o.indicator->_connectionIcon = Sprites::Get("PlatformConnected");
    o.indicator->_disconnectionIcon = Sprites::Get("PlatformDisconnected");

    o.settings = GameObject::Create("Settings")->AddComponent<SettingsController>();
    o.settings->accountFoundPopup = settingsAccountFound;

    auto* bonus = GameObject::Create("BonusControllers");
    o.currency = bonus->AddComponent<CurrencyController>();
    o.currency->currenciesPopup = currencyPopup.popup;
    o.currency->currencyPrefab = CurrencyRowPrefab();
    o.currency->scrollViewContent = currencyPopup.content;
    o.currency->play = currencyPopup.play;
    o.currency->flagGBP = Sprites::Get("FlagGBP");
    o.currency->flagUSD = Sprites::Get("FlagUSD");
    o.currency->poundIcon = Sprites::Get("PoundIcon");
    o.currency->dollarIcon = Sprites::Get("DollarIcon");
    Ref<CurrencyController> currency(o.currency);
    currencyPopup.play->onClick.AddListener([currency] {
        if (auto* c = currency.get()) c->currencyConfirmed();
    });
    o.vip = bonus->AddComponent<VIPController>();
    bonus->AddComponent<VIPPurchases>();
    o.banners = bonus->AddComponent<BannersController>();
    o.scratch = bonus->AddComponent<BonusScratchController>();
    return o;
}
