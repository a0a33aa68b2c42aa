/*
 * Requests the winners from the backend and rebuilds the cards from the answer. loadWinners is the
 * throttled entry; it hands over to loadAllWinners, which clears the old cards and sends the call,
 * and OnGetWinnersReturned ends the in-flight state and creates the new cards. The waiting time is
 * measured from the answered request's start, and an error leaves lastLoad as it was.
 */
#include "draws/WinnersGalleryController.h"

#include "backend/AWS.h"
#include "backend/Loading.h"
#include "draws/GameRules.h"
#include "draws/Winner.h"
#include "shell/PopupsManager.h"

#include "framework/core/ZeltoExtensions.h"

#include "engine/Runtime.h"
#include "engine/ui/Text.h"

using namespace Engine;

void WinnersGalleryController::Awake() {
    // The handler captures this, so OnDestroy has to remove it through the kept handle.
    onChecks = Loading::OnUserInitChecksComplete.Add([this] { loadWinners(); });
}

void WinnersGalleryController::OnDestroy() { Loading::OnUserInitChecksComplete.Remove(onChecks); }

void WinnersGalleryController::loadWinners() {
    if (inFlight) return;
    const double t = Time::realtimeSinceStartup();
    // With 3600 seconds, a load requested at 100 holds back others until 3700. A lastLoad of 0
    // skips the wait, so the first load is not delayed.
    if (lastLoad != 0 && t - lastLoad < reloadSeconds) return;
    requestedAt = t;
    loadAllWinners();
}

void WinnersGalleryController::loadAllWinners() {
    // The cards go before the call is made, so after an error the gallery stays empty until
    // another load succeeds.
    if (container) Zelto::Common::ZeltoExtensions::DestroyAllChildren(container->transform());
    if (!AWS::Instance) return;
    inFlight = true;
    Ref<WinnersGalleryController> self(this);
    AWS::Instance->CallLambdaFunctionWithTypedCallback<GetWinnersResponse>(
        getWinnersFunction, GetWinnersRequest{}, [self](const AWS::ErrorText& err, const GetWinnersResponse& reply) {
            if (auto* me = self.get()) me->OnGetWinnersReturned(err, reply);
        });
    if (loading) loading->SetActive(true);
}

void WinnersGalleryController::OnGetWinnersReturned(const std::optional<std::string>& err,
                                                    const GetWinnersResponse& response) {
    inFlight = false;
    if (AWS::IsError(err)) {
        if (loading) loading->SetActive(false);
        if (PopupsManager::instance) PopupsManager::instance->showError();
        return;
    }
    // requestedAt is still 0 if loadAllWinners was called without loadWinners ever having set it;
    // the current time then stands in.
    lastLoad = requestedAt > 0 ? requestedAt : Time::realtimeSinceStartup();
    if (totalWinnersText) {
        totalWinnersText->SetText(std::to_string(response.totalWinners));
        totalWinnersText->gameObject()->SetActive(true);
    }
    // While no rules are loaded this is false, and scratch winners are left out.
    const bool scratchShown = GameRules::instance && GameRules::instance->_rules &&
                              GameRules::instance->_rules->bonusScratch.showBonusAndroid;
    // The cap comes before the scratch-card filter, so fewer cards may show.
    const size_t count = std::min(response.winners.size(), MaxCards);
    for (size_t i = 0; i < count && winnerTemplate && container; ++i) {
        const WinnerData& w = response.winners[i];
        if (!scratchShown && w.draw == "scratch") continue;
        GameObject* card = Instantiate(winnerTemplate, container);
        if (auto* winner = card->GetComponent<Winner>())
            winner->setAllInfo(w.profilePic, w.name, w.currency, w.amount, w.date, w.draw);
    }
    if (loading) loading->SetActive(false);
}
