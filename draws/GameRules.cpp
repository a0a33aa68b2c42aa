#include "draws/GameRules.h"

#include "backend/AWS.h"
#include "backend/DeviceChecker.h"
#include "backend/FacebookManager.h"
#include "bonus/CurrencyController.h"
#include "engine/Debug.h"
#include "engine/Device.h"

void GameRules::Awake() {
    instance = this;
    AWS::OnTokenSaved.Add(this, &GameRules::FetchGameRules);
}

void GameRules::OnDestroy() {
    AWS::OnTokenSaved.RemoveTarget(this);
    if (instance == this) instance = nullptr;
}

void GameRules::FetchGameRules() {
    if (!AWS::Instance) return;
    GameRulesRequest request;
    request.version = Engine::Device::applicationVersion();
    request.UID = FacebookManager::FBid();
    if (auto* checker = _deviceChecker.get()) request.IDFA = checker->deviceInfo().Idfa;
    Engine::Ref<GameRules> self(this);
    AWS::Instance->CallLambdaFunctionWithTypedCallback<GameRulesResponse>(
        gameRulesLambda, request, [self](const AWS::ErrorText& error, const GameRulesResponse& reply) {
            auto* me = self.get();
            if (!me) return;
            if (AWS::IsError(error)) {
                Engine::Debug::LogError("[RULES] the rules request failed: " + *error);
                return;
            }
            me->_rules = reply;
            if (CurrencyController::instance) CurrencyController::instance->setCurrencies(reply.currencies);
            OnInitComplete.Raise();
        });
}
