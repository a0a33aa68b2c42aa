/*
 * Builds the VIP and no-ads interface and wires it to its controllers. Each builder creates its
 * objects, finds the controller through SceneVIP and stores them in its fields; in a scene without
 * a controller the objects are still built, but those fields are not filled. Handlers that reach
 * beyond their own popup look up the popups, VIP or purchases instance at the moment of the click
 * and do nothing when it is absent. The builders set only the starting look; later changes, such
 * as swapping the no-ads picture or showing the banner, are the controller's work.
 */
#include "bonus/screens/VIPScreens.h"

#include "bonus/VIPController.h"
#include "bonus/VIPPurchases.h"
#include "shell/PopupsManager.h"
#include "shell/ShareScript.h"

#include "shell/kit/PopupParts.h"
#include "shell/kit/UiBuilder.h"

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace Engine;
using namespace PopupParts;
namespace C = UiBuilder::Colors;

namespace {

constexpr Color NoAdsGreen{0.34f, 0.69f, 0.0f, 1};  // #56B101, the remaining time's colour
constexpr Color Grey{0.8f, 0.8f, 0.84f, 1};

// The scene's VIP controller (on a root object, built before the screens); null in a scene without one.
VIPController* SceneVIP() {
    // Only components on the root objects themselves are looked at, so the controller has to stay
    // on a root to be found.
    for (auto* root : SceneManager::GetActiveScene().GetRootGameObjects())
        if (auto* vip = root->GetComponent<VIPController>()) return vip;
    return nullptr;
}

void RegisterArt() {
    // The two pictures are registered together, so the first name stands for both.
    if (Sprites::Has("VIP/noAds")) return;
    Sprites::Register("VIP/noAds", {.color = C::Red, .label = "NO ADS"}, {100, 80});
    Sprites::Register("VIP/noAdsPurchased", {.color = NoAdsGreen, .label = "AD FREE"}, {100, 80});
}

Engine::Button* SmallButton(const std::string& name, GameObject* parent, const UiBuilder::ButtonDef& def,
                            int fontSize) {
    auto* button = UiBuilder::Button(name, parent, def);
    // Relies on UiBuilder::Button naming its caption object "Label". The size is set here because
    // these buttons are too small for the builder's usual caption.
    button->gameObject()->FindChild("Label")->GetComponent<Text>()->fontSize = fontSize;
    return button;
}

// A row laid out from its left edge, `width` wide, at `position` of the header.
HorizontalLayoutGroup* HeaderRow(const std::string& name, GameObject* header, Vector2 position, float width) {
    auto* row = UiBuilder::Rect(name, header, position, {width, 90})->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 10;
    row->childAlignment = TextAnchor::MiddleLeft;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    // A starting value: VIPController::refreshVIPUI sets the header paddings later.
    row->padding.left = 80;
    return row;
}

GameObject* VIPButton(const std::string& name, GameObject* row, Vector2 size) {
    auto* button = SmallButton(name, row, {.caption = "VIP", .size = size}, 34);
    // The instance is read at each click, not captured, so the button can be built before the
    // popups exist.
    button->onClick.AddListener([] {
        if (PopupsManager::instance) PopupsManager::instance->showVIP();
    });
    return button->gameObject();
}

Engine::Image* NoAdsHeaderButton(GameObject* row) {
    RegisterArt();
    // White lets the two pictures show in their own colours.
    auto* button = SmallButton("noAdsHeaderButton", row, {.size = {100, 80}, .color = Color::White()}, 20);
    button->gameObject()->FindChild("Label")->SetActive(false);  // the pictures carry their words
    // The button's own image is returned so that the controller can swap its sprite between the
    // offered and purchased pictures.
    auto* image = button->GetComponent<Image>();
    image->sprite = Sprites::Get("VIP/noAds");
    button->onClick.AddListener([] {
        if (VIPController::instance) VIPController::instance->showNoAdsPanel();
    });
    return image;
}

// The bonus window and its background are siblings, so hiding one leaves the other on screen; each
// way of closing the popup has to hide both.
void CloseBoth(GameObject* a, GameObject* b) {
    a->SetActive(false);
    b->SetActive(false);
}

// vipBonusBG (it closes the popup) and vipBonus over it.
void BonusPopup(GameObject* parent, VIPController* vip) {
    auto* bg = UiBuilder::Panel("vipBonusBG", parent, C::Dim)->gameObject();
    // Created after the background under the same parent, so it is drawn over it.
    auto* window = UiBuilder::Box("vipBonus", parent, {0, 0}, {900, 700}, C::Panel)->gameObject();
    UiBuilder::Label(
        "VIPBonusTitle", window,
        {.text = "VIP BONUS", .position = {0, 260}, .size = {820, 110}, .fontSize = 72, .color = C::Purple})
        ->fontStyle = FontStyle::Bold;
    Message("VIPBonusMessage", window, "Your VIP bonus tokens are in your wallet. Enjoy!", 40);
    auto* ok = WindowButton("VIPBonusOkButton", window, "OK", -220);
    ok->onClick.AddListener([bg, window] { CloseBoth(bg, window); });
    // A press anywhere on the dimmed background closes the popup just as OK does.
    bg->AddComponent<Engine::Button>()->onClick.AddListener([bg, window] { CloseBoth(bg, window); });
    bg->SetActive(false);
    window->SetActive(false);
    if (vip) {
        vip->vipBonusBG = bg;
        vip->vipBonus = window;
    }
}

void ConfirmationPopup(GameObject* parent, VIPController* vip) {
    Window w = PopupWindow("VIPConfirmationPopup", parent, 900, "YOU'RE A VIP!");
    Message("VIPConfirmationMessage", w.body, "Lucky lines and auto lines are yours, with no ads between lines.", 120);
    WindowButton("VIPShareButton", w.body, "SHARE", -90)->onClick.AddListener([] {
        if (VIPController::instance) VIPController::instance->shareScreenshot();
    });
    auto* ok = WindowButton("VIPConfirmationOkButton", w.body, "OK", -260, Grey);
    // Copies just the popup pointer, because the Window value w ends with this function while the
    // handler lives on.
    ok->onClick.AddListener([popup = w.popup] { popup->SetActive(false); });
    if (vip) vip->VIPConfirmationPopup = w.popup;
}

// The offer and its buy button while no period runs; noAdsBought with the remaining time while one does.
void NoAdsPanel(GameObject* parent, VIPController* vip) {
    Window w = PopupWindow("NoAdsPopup", parent, 900, "NO ADS");
    // Offer and noAdsBought fill the same place in the window, so only one of them may be active
    // at a time. The close button belongs to the body and therefore stays for both.
    auto* offer = UiBuilder::Rect("NoAdsOffer", w.body, {0, 20}, {900, 460});
    Message("NoAdsOfferMessage", offer, "No ads between your lines for 7 days.", 120);
    WindowButton("NoAdsBuyButton", offer, "BUY", -90)->onClick.AddListener([] {
        // The panel stays open during the purchase; the loading popup raised by VIPPurchases::buy
        // covers the wait.
        if (VIPPurchases::instance) VIPPurchases::instance->buyNoAds();
    });
    auto* bought = UiBuilder::Rect("noAdsBought", w.body, {0, 20}, {900, 460});
    Message("NoAdsBoughtMessage", bought, "No ads between your lines", 120);
    // Built without text: showNoAdsPanel has updateDaysRemaining write it before the panel opens.
    auto* remaining = UiBuilder::Label("noAdsRemainingDays", bought,
                                       {.position = {0, -40}, .size = {820, 100}, .fontSize = 56, .color = C::Ink});
    remaining->fontStyle = FontStyle::Bold;
    // Hidden at the start, which leaves the offer showing until the controller finds a running
    // period.
    bought->SetActive(false);
    auto* close = WindowButton("NoAdsCloseButton", w.body, "CLOSE", -330, Grey);
    close->onClick.AddListener([popup = w.popup] { popup->SetActive(false); });
    if (vip) {
        vip->noAdsPanel = w.popup;
        vip->noAdsOffer = offer;
        vip->noAdsBought = bought;
        vip->noAdsRemainingDays = remaining;
    }
}

void OnlyVIPPopup(GameObject* parent, PopupsManager* host) {
    Window w = PopupWindow("VIPPopup", parent, 900, "VIP ONLY");
    // This popup belongs to the popups host, not to the VIP controller, and
    // VIPPurchases::subscribe hides it through this field. Unlike the controller, the host is
    // required.
    host->vipPopup = w.popup;
    Message("VIPMessage", w.body, "Auto lines and lucky lines are for VIP players.", 150);
    WindowButton("VIPSubscribeButton", w.body, "SUBSCRIBE", -80)->onClick.AddListener([] {
        if (VIPPurchases::instance) VIPPurchases::instance->subscribe();
    });
    auto* ok = WindowButton("VIPCloseButton", w.body, "OK", -250, Grey);
    ok->onClick.AddListener([popup = w.popup] { popup->SetActive(false); });
}

}  // namespace

namespace VIPScreens {

void DrawsHeaderButtons(GameObject* header) {
    VIPController* vip = SceneVIP();
    // The row's contents fill its width exactly: 80 padding, the 70 wide VIP button, 10 spacing
    // and the 100 wide no-ads button make 260. A wider button needs a wider row.
    auto* row = HeaderRow("headerButtonsLayout_draws", header, {-385, 35}, 260);
    auto* button = VIPButton("VIPButton_draws", row->gameObject(), {70, 80});
    auto* noAds = NoAdsHeaderButton(row->gameObject());
    if (!vip) return;
    vip->headerButtonsLayout_draws = row;
    vip->VIPButton_draws = button;
    vip->noAdsHeaderButton = noAds;
    // Both names exist by now because NoAdsHeaderButton has called RegisterArt; these lookups must
    // stay after it.
    vip->noAdsOffered = Sprites::Get("VIP/noAds");
    vip->noAdsPurchased = Sprites::Get("VIP/noAdsPurchased");
}

void LinesHeaderButtons(GameObject* header) {
    VIPController* vip = SceneVIP();
    // Here 80 padding and the one 100 wide button take 180 of the row's 200.
    auto* row = HeaderRow("headerButtonsLayout_lines", header, {-75, 40}, 200);
    auto* button = VIPButton("VIPButton_lines", row->gameObject(), {100, 80});
    if (!vip) return;
    vip->headerButtonsLayout_lines = row;
    vip->VIPButton_lines = button;
}

void LinesBanner(GameObject* page) {
    // The strip is only 46 high, hence the small caption of 26.
    auto* banner = SmallButton("vipBanner", page,
                               {.caption = "GO VIP: LUCKY LINES, AUTO LINES AND NO ADS BETWEEN LINES",
                                .position = {0, -757},
                                .size = {1000, 46},
                                .color = C::Purple},
                               26);
    banner->gameObject()->FindChild("Label")->GetComponent<Text>()->color = C::Gold;
    banner->onClick.AddListener([] {
        if (PopupsManager::instance) PopupsManager::instance->showVIP();
    });
    if (auto* vip = SceneVIP()) vip->vipBanner = banner->gameObject();
}

void AutoLinesGroup(GameObject* autoLinesButton) {
    // A canvas group fades a button together with all its children through one alpha, so the
    // controller can dim it without touching each graphic.
    auto* group = autoLinesButton->AddComponent<CanvasGroup>();
    if (auto* vip = SceneVIP()) vip->AutoLines = group;
}

void LuckyLinesGroup(GameObject* luckyLinesButton) {
    auto* group = luckyLinesButton->AddComponent<CanvasGroup>();
    if (auto* vip = SceneVIP()) vip->LuckyLinesButton = group;
}

void ProfileBadge(GameObject* list, Vector2 position) {
    auto* badge = UiBuilder::Box("profileVIP", list, position, {100, 48}, C::Gold);
    // The badge is only a picture and must not catch presses meant for the menu list beneath it.
    badge->raycastTarget = false;
    UiBuilder::Label("Label", badge->gameObject(), {.text = "VIP", .size = {100, 48}, .fontSize = 32, .color = C::Ink})
        ->fontStyle = FontStyle::Bold;
    // Hidden until the controller finds the player to be a VIP.
    badge->gameObject()->SetActive(false);
    if (auto* vip = SceneVIP()) vip->profileVIP = badge->gameObject();
}

void BuildVIPPopups(GameObject* parent, PopupsManager* host) {
    VIPController* vip = SceneVIP();
    // The order of these calls is the stacking order: a later popup is drawn over an earlier one,
    // so the confirmation covers the bonus popup when both are open.
    OnlyVIPPopup(parent, host);
    BonusPopup(parent, vip);
    ConfirmationPopup(parent, vip);
    NoAdsPanel(parent, vip);
    if (vip) vip->share = parent->GetComponent<ShareScript>();
}

}  // namespace VIPScreens
