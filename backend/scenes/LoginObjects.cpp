/*
 * Builds the main scene's login, start-up and bonus objects and wires them together.
 * BuildLoginObjects makes the screens first, then the controllers that point at them, passing each
 * group's pointers on in small structs. The login manager and the status gate refer to each other,
 * so the builder of the second one sets both links. The returned LoginObjects lets the scene
 * connect these controllers to the lobby, the popups and the onboarding, which it builds later.
 */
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

namespace {
// Above everything: the servers-down and must-update screens, the offline notice, the indicator.
struct StatusScreens {
    GameObject* serversDown = nullptr;
    GameObject* updateVersion = nullptr;
    GameObject* offline = nullptr;
    // Has no behaviour of its own until BuildIndicator adds the ConnectionIndicator component to
    // its object.
    Image* indicator = nullptr;
};

// The four parts share one canvas at order 160, so they are drawn over the cover (150) and the
// account popups (110).
StatusScreens BuildStatusScreens() {
    auto* statusCanvas = CreateCanvas("StatusCanvas", LoginLayers::StatusScreens);
    StatusScreens s;
    s.serversDown = BuildServersDownScreen(statusCanvas);
    s.updateVersion = BuildUpdateVersionScreen(statusCanvas);
    s.offline = BuildOfflineScreen(statusCanvas);
    s.indicator = BuildConnectionIndicator(statusCanvas);
    return s;
}

// Above the popup host: the login prompt, the account-found popups and the currency choice.
struct AccountScreens {
    LoginPromptParts prompt;
    // Three separate instances of one popup, for the login manager, the Apple login and the
    // settings in that order, so each controller holds its own.
    GameObject* accountFound = nullptr;
    GameObject* accountFoundApple = nullptr;
    GameObject* settingsAccountFound = nullptr;
    CurrencyPopupParts currencyPopup;
};

AccountScreens BuildAccountScreens() {
    auto* accountCanvas = CreateCanvas("AccountCanvas", LoginLayers::Account);
    AccountScreens a;
    a.prompt = BuildLoginPrompt(accountCanvas);
    a.accountFound = BuildAccountFoundPopup("AccountFoundPopup", accountCanvas);
    a.accountFoundApple = BuildAccountFoundPopup("AccountFoundPopupApple", accountCanvas);
    a.settingsAccountFound = BuildAccountFoundPopup("SettingsAccountFoundPopup", accountCanvas);
    // Done before the currency popup is built and before BuildBonusControllers looks up its
    // sprites by name; keep it ahead of both.
    RegisterCurrencySprites();
    a.currencyPopup = BuildCurrencyPopup(accountCanvas);
    return a;
}

// The black cover, hidden.
GameObject* BuildCover() {
    // Order 150 hides the account popups (110) but leaves the status notices (160) visible, so a
    // servers-down screen still shows while the cover is up.
    auto* coverCanvas = CreateCanvas("CoverCanvas", LoginLayers::Cover);
    GameObject* black = UiBuilder::Panel("BlackCover", coverCanvas, Color::Black())->gameObject();
    // Hides the panel and not its canvas, so reactivating this one object is enough to show the
    // cover.
    black->SetActive(false);
    return black;
}

// The login manager outlives the scene from its login decision on: a root object of its own.
FacebookManager* BuildLoginManager(const AccountScreens& a, GameObject* black) {
    // Needs the account screens and the cover to exist already. The manager is still without its
    // gate when this returns; BuildStartupChecks sets that link.
    auto& profile = ProfileVariables::Shared();
    auto* facebook = GameObject::Create("FacebookManager")->AddComponent<FacebookManager>();
    facebook->_LoginPrompt = a.prompt.prompt;
    facebook->_errorText = a.prompt.errorText;
    facebook->_black = black;
    facebook->accountFoundPopup = a.accountFound;
    facebook->_profilePicGuest = UiBuilder::PortraitPlaceholder("ProfileGuest");
    // Name, surname, email and picture address are also given to Loading in BuildStartupChecks, so
    // both work from the same profile entries; gameId is not passed on there.
    facebook->_firstname = profile.firstname;
    facebook->_surname = profile.surname;
    facebook->_email = profile.email;
    facebook->_gameId = profile.gameId;
    facebook->_profilePicUrl = profile.profilePicUrl;
    // The button handlers keep a Ref and resolve it on every tap. Once the manager is gone, get()
    // gives null and the tap does nothing, where a captured raw pointer would dangle.
    Ref<FacebookManager> fb(facebook);
    a.prompt.login->onClick.AddListener([fb] {
        if (auto* f = fb.get()) f->ShowFBLogin();
    });
    a.prompt.close->onClick.AddListener([fb] {
        if (auto* f = fb.get()) f->ClosePrompt();
    });
    return facebook;
}

// The start-up checks on the "Login" object: the status gate, the Apple login, the device record, the loading gate and the connection checker.
struct StartupChecks {
    GameStatusChecker* gate = nullptr;
    AppleLoginController* apple = nullptr;
    DeviceChecker* device = nullptr;
    Loading* loading = nullptr;
    ConnectionChecker* connection = nullptr;
};

// Puts five components on one object. The gate comes first because the login manager, the Apple
// login and the device checker all point at it, and the device checker comes before Loading, which
// takes it. facebook must not be null; aws may be.
StartupChecks BuildStartupChecks(const LoginSceneSettings& settings, AWS* aws, const StatusScreens& status,
                                 const AccountScreens& account, FacebookManager* facebook) {
    auto& profile = ProfileVariables::Shared();
    auto* login = GameObject::Create("Login");
    StartupChecks o;
    o.gate = login->AddComponent<GameStatusChecker>();
    o.gate->_configURL = settings.configURL;
    o.gate->_serversDown = status.serversDown;
    o.gate->_updateVersion = status.updateVersion;
    // The main scene leaves both intervals at their defaults, so the gate gets 60 s here and the
    // connection checker below gets 2 s.
    o.gate->gameStatusCheckIntervalInSec = settings.statusPollSeconds;
    o.gate->facebook = facebook;
    // The manager was made before the gate existed, so its side of the mutual link can only be set
    // now.
    facebook->gameStatus = o.gate;

    o.apple = login->AddComponent<AppleLoginController>();
    o.apple->gameStatus = o.gate;
    o.apple->accountFoundPopupApple = account.accountFoundApple;

    o.device = login->AddComponent<DeviceChecker>();
    o.device->gameStatus = o.gate;
    // The backend client is made before these objects, so it receives the device checker here;
    // without a client the link is skipped.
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
    o.connection->_offlineScreen = status.offline;
    return o;
}

// Adds the component to the object that already carries the image, so deactivating that object
// affects both.
ConnectionIndicator* BuildIndicator(Image* image) {
    auto* indicator = image->gameObject()->AddComponent<ConnectionIndicator>();
    indicator->_indicator = image;
    indicator->_connectionIcon = Sprites::Get("PlatformConnected");
    indicator->_disconnectionIcon = Sprites::Get("PlatformDisconnected");
    return indicator;
}

// The wallet with its currency choice, VIP, the banners and the scratch cards.
struct BonusControllers {
    CurrencyController* currency = nullptr;
    VIPController* vip = nullptr;
    BannersController* banners = nullptr;
    BonusScratchController* scratch = nullptr;
};

BonusControllers BuildBonusControllers(const CurrencyPopupParts& currencyPopup) {
    auto* bonus = GameObject::Create("BonusControllers");
    BonusControllers o;
    o.currency = bonus->AddComponent<CurrencyController>();
    o.currency->currenciesPopup = currencyPopup.popup;
    o.currency->currencyPrefab = CurrencyRowPrefab();
    o.currency->scrollViewContent = currencyPopup.content;
    // The button is handed to the controller and also wired below, where a tap confirms the
    // currency choice.
    o.currency->play = currencyPopup.play;
    o.currency->flagGBP = Sprites::Get("FlagGBP");
    o.currency->flagUSD = Sprites::Get("FlagUSD");
    o.currency->poundIcon = Sprites::Get("PoundIcon");
    o.currency->dollarIcon = Sprites::Get("DollarIcon");
    // Guarded like the login buttons: a tap after the controller is gone does nothing.
    Ref<CurrencyController> currency(o.currency);
    currencyPopup.play->onClick.AddListener([currency] {
        if (auto* c = currency.get()) c->currencyConfirmed();
    });
    o.vip = bonus->AddComponent<VIPController>();
    // Not kept in the returned struct, so code that needs this component has to look it up on the
    // object.
    bonus->AddComponent<VIPPurchases>();
    o.banners = bonus->AddComponent<BannersController>();
    o.scratch = bonus->AddComponent<BonusScratchController>();
    return o;
}
}  // namespace

// The order follows the pointers: screens and cover first, then the login manager that takes them,
// then the checks that link it to the gate. The status and account structs end with this function,
// but the objects they point at stay in the scene.
LoginObjects BuildLoginObjects(const LoginSceneSettings& settings, AWS* aws, GameObject* loadingScreen,
                               Image* loadingBar) {
    const StatusScreens status = BuildStatusScreens();
    const AccountScreens account = BuildAccountScreens();
    GameObject* black = BuildCover();
    FacebookManager* facebook = BuildLoginManager(account, black);
    const StartupChecks checks = BuildStartupChecks(settings, aws, status, account, facebook);
    // The loading screen and its bar belong to the caller, which has to build them before calling
    // this.
    checks.gate->loadingPopup = loadingScreen;  // the gate drives the start-up loading screen
    checks.gate->loadingBar = loadingBar;
    ConnectionIndicator* indicator = BuildIndicator(status.indicator);
    auto* settingsController = GameObject::Create("Settings")->AddComponent<SettingsController>();
    // Only this popup can be set here; the scene fills in logoutPopup later, once the popups
    // canvas exists.
    settingsController->accountFoundPopup = account.settingsAccountFound;
    const BonusControllers bonus = BuildBonusControllers(account.currencyPopup);
    // Designated initializers have to follow the member order of LoginObjects, so a new member
    // goes in the same position in both places. One left out here would stay null, its default.
    return {.gate = checks.gate,
            .facebook = facebook,
            .apple = checks.apple,
            .loading = checks.loading,
            .device = checks.device,
            .connection = checks.connection,
            .indicator = indicator,
            .settings = settingsController,
            .currency = bonus.currency,
            .vip = bonus.vip,
            .banners = bonus.banners,
            .scratch = bonus.scratch};
}
