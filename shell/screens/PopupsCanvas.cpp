/*
 * Assembles the popup canvas: the host component goes on first, then the builders hang their
 * popups under the canvas and store references on that host. Siblings built later lie over earlier
 * ones, so the sequence of calls is also the stacking order, with the error popup on top.
 */
#include "shell/screens/PopupsCanvas.h"

#include "shell/screens/ClaimPopups.h"
#include "shell/screens/ErrorPopup.h"
#include "shell/screens/GamePopups.h"
#include "shell/screens/IntroPopup.h"
#include "shell/screens/LinePopups.h"
#include "shell/screens/LoadingPopup.h"
#include "shell/screens/ResultsPopups.h"

#include "shell/PopupsManager.h"
#include "shell/ShareScript.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

using namespace Engine;

PopupsManager* BuildPopupsCanvas(int sortingOrder) {
    auto* canvas = CreateCanvas("PopupsCanvas", sortingOrder);
    auto* host = canvas->AddComponent<PopupsManager>();
    host->introPopup = BuildIntroPopup(canvas);
    canvas->AddComponent<ShareScript>();
    BuildLinePopups(canvas, host);
    BuildResultsPopups(canvas, host);
    BuildClaimPopups(canvas, host);
    BuildGamePopups(canvas, host);
    auto loading = BuildLoadingPopup(canvas);
    host->loadingPopup = loading.popup;
    host->loadingText = loading.text;
    host->loadingBG = loading.background;
    host->errorPopup = BuildErrorPopup(canvas);
    if (auto* ok = host->errorPopup->FindPath("ErrorWindow/ErrorCloseButton"); ok && ok->GetComponent<Button>()) {
        // The listener keeps a Ref, not the raw pointer, so a press after the host is gone finds
        // null and does nothing.
        Ref<PopupsManager> self(host);
        ok->GetComponent<Button>()->onClick.AddListener([self] {
            if (auto* h = self.get()) h->closeError();
        });
    }
    return host;
}
