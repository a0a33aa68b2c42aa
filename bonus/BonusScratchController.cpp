/*
 * Refills the held cards from the backend: the old cards go at once, and the reply later hides the
 * loading indicator, then stores the new cards or opens the error popup.
 */
#include "bonus/BonusScratchController.h"

#include "backend/AWS.h"
#include "backend/FacebookManager.h"
#include "shell/PopupsManager.h"

using namespace BonusScratchControllerRecords;

void BonusScratchController::loadCards() {
    cards.clear();
    if (loadingIndicator) loadingIndicator->SetActive(true);
    if (!AWS::Instance) return;
    // The reply may come after this component is destroyed, so the callback holds a Ref and tests
    // it before touching a member.
    Engine::Ref<BonusScratchController> self(this);
    AWS::Instance->CallLambdaFunctionWithTypedCallback<GetBonusScratchResponse>(
        getCardsFunction, GetBonusScratchRequest{FacebookManager::FBid()},
        [self](const AWS::ErrorText& error, const GetBonusScratchResponse& reply) {
            if (!self) return;
            if (self->loadingIndicator) self->loadingIndicator->SetActive(false);
            if (AWS::IsError(error)) {
                if (PopupsManager::instance) PopupsManager::instance->showError();
                return;
            }
            self->cards = reply.cards;
        });
}
