/*
 * Polls the local mediation service once a frame and mirrors its current ad on a canvas of its
 * own. Update destroys the canvas when the ad is gone or its unit has changed, and builds a new
 * one for the next ad. The buttons just report to the service; the canvas goes at a later poll,
 * once the service stops reporting the ad.
 */
#include "ads/ShownAdScreen.h"

#include "shell/kit/UiBuilder.h"

#include "sdk/mediation/MediationSdk.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace {
// Null when the installed mediation SDK is not the local one: Update then sees no ad and the
// buttons do nothing.
std::shared_ptr<Sdk::Mediation::LocalMediationSdk> localService() {
    return std::dynamic_pointer_cast<Sdk::Mediation::LocalMediationSdk>(Sdk::Mediation::Default::Get());
}
Engine::Ref<ShownAdScreen>& attached() {
    static Engine::Ref<ShownAdScreen> screen;
    return screen;
}
}  // namespace

void ShownAdScreen::Attach() {
    if (attached()) return;
    auto* object = Engine::GameObject::Create("ShownAdScreen");
    Engine::DontDestroyOnLoad(object);
    attached() = object->AddComponent<ShownAdScreen>();
}

void ShownAdScreen::build(const std::string& network, bool rewarded) {
    auto* root = Engine::CreateCanvas("ShownAdCanvas", Sorting);
    Engine::DontDestroyOnLoad(root);
    auto* backdrop = UiBuilder::Panel("ShownAd", root, Engine::Color::Black());
    auto* panel = backdrop->gameObject();
    UiBuilder::Label("AdNetwork", panel, {.text = network, .position = {0, 220}, .size = {900, 120}, .fontSize = 80});
    UiBuilder::Label("AdKind", panel,
                     {.text = rewarded ? "REWARDED AD" : "INTERSTITIAL AD", .position = {0, 100}, .size = {900, 80}});
    // Null for an interstitial, which makes Update skip the countdown.
    timeLeft = rewarded ? UiBuilder::Label("AdTimeLeft", panel, {.position = {0, -20}, .size = {900, 80}}) : nullptr;
    UiBuilder::Button("AdOpen", panel, {.caption = "OPEN AD", .position = {0, -200}, .size = {420, 110}})
        ->onClick.AddListener([] {
            if (auto local = localService()) local->ClickShownAd();
        });
    UiBuilder::Button("AdClose", panel, {.caption = "CLOSE", .position = {0, -360}, .size = {420, 110}})
        ->onClick.AddListener([] {
            if (auto local = localService()) local->CloseShownAd();
        });
    canvas = root;
}

void ShownAdScreen::Update() {
    auto local = localService();
    auto ad = local ? local->CurrentShownAd() : std::nullopt;
    if (canvas && (!ad || ad->adUnitId != shownUnit)) {
        Engine::Destroy(canvas.get());
        // Emptied at once, so an ad with another unit gets its new canvas further down in the same
        // call.
        canvas = {};
        timeLeft = nullptr;
    }
    if (!ad) return;
    if (!canvas) {
        shownUnit = ad->adUnitId;
        build(ad->network, ad->rewarded);
    }
    // Rounded up: 4.2 seconds read as "5 S LEFT", and 0 appears once no time is left.
    if (timeLeft) timeLeft->SetText(std::to_string(static_cast<int>(std::ceil(ad->secondsLeft))) + " S LEFT");
}
