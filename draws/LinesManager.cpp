#include "draws/LinesManager.h"

#include <algorithm>

#include "ads/AdController.h"
#include "backend/AWS.h"
#include "backend/FacebookManager.h"
#include "bonus/BannersController.h"
#include "bonus/TokensAnimation.h"
#include "draws/Countdown.h"
#include "draws/CurrentTime.h"
#include "draws/Draw.h"
#include "draws/DrawCountdown.h"
#include "draws/DrawsAssets.h"
#include "draws/GameRules.h"
#include "engine/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/StateMachine.h"
#include "shell/HeaderController.h"
#include "shell/PopupsManager.h"

namespace {
const char* const LoadingText = "LOADING TREVOLO...";

const DrawData* RulesDraw(const std::string& id) {
    if (!GameRules::instance || !GameRules::instance->_rules) return nullptr;
    for (const auto& d : GameRules::instance->_rules->draws)
        if (d.id == id) return &d;
    return nullptr;
}

int ListOrder(const std::string& id) {
    if (id == "twohours") return 0;
    if (id == "sixhours") return 1;
    if (id == "twelvehours") return 2;
    return 3;
}
}  // namespace

void LinesManager::Awake() {
    instance = this;
    loadLines = false;
    addingLines = false;
    onGate = DrawCountdown::OnCountdownFinished.Add([this] { getState(); });
    // A write may have been applied without its reply: show what the server holds.
    onUncertain = AWS::OnStateUncertain.Add([this] {
        if (currentState) getState();
    });
}

void LinesManager::OnDestroy() {
    DrawCountdown::OnCountdownFinished.Remove(onGate);
    AWS::OnStateUncertain.Remove(onUncertain);
    if (instance == this) instance = nullptr;
}

int LinesManager::serverHour() const {
    return CurrentTime::Now().Hour();
}

void LinesManager::getState() {
    if (gettingState || !AWS::Instance) return;
    gettingState = true;
    loadLines = true;
    isWatchingAd = false;
    lobbyReady = false;
    GetStateRequest request;
    request.FBid = FacebookManager::FBid();
    Engine::Ref<LinesManager> self(this);
    AWS::Instance->CallLambdaFunctionWithTypedCallback<GetStateResponse>(
        getStateFunction, request, [self](const AWS::ErrorText& error, const GetStateResponse& reply) {
            if (self) self->stateAnswered(error, reply);
        });
}

void LinesManager::stateAnswered(const std::optional<std::string>& error, const GetStateResponse& reply) {
    gettingState = false;
    if (AWS::IsError(error)) {
        // One error popup per failing series: the cards' retries stay silent until one succeeds.
        if (PopupsManager::instance) {
            if (stateFailing) PopupsManager::instance->hideLoading();
            else PopupsManager::instance->showError();
        }
        stateFailing = true;
        return;
    }
    stateFailing = false;
    currentState = reply;
    if (_LoginPrompt) _LoginPrompt->SetActive(false);
    if (TokensAnimation::instance) TokensAnimation::instance->SetNewAmount(reply.tokens);
    tokens = reply.tokens;
    SetDraws();
    if (addingLines) DrawSelected(selectedDraw);
}

int LinesManager::getNextRefreshForDraw(const std::string& id) const {
    const DrawData* draw = RulesDraw(id);
    if (!draw || draw->times.empty()) return 0;
    const int hour = serverHour();
    for (int t : draw->times)
        if (t > hour) return t;
    return draw->times.front();
}

const LinesManager::DrawResponse* LinesManager::FindDraw(const std::string& id) const {
    if (!currentState) return nullptr;
    for (const auto& d : currentState->draws)
        if (d.id == id) return &d;
    return nullptr;
}

std::vector<LinesManager::DrawToDisplay> LinesManager::DrawList() const {
    std::vector<DrawToDisplay> list;
    if (currentState)
        for (const auto& d : currentState->draws) {
            const int lines = static_cast<int>(d.lines.size());
            if (RulesDraw(d.id)) {
                bool drawn = !d.bonus1.empty() || !d.bonus2.empty();
                list.push_back({d.id, drawn, getNextRefreshForDraw(d.id), lines});
            } else {
                list.push_back({d.id, true, 0, lines});
            }
        }
    if (GameRules::instance && GameRules::instance->_rules)
        for (const auto& r : GameRules::instance->_rules->draws)
            if (std::none_of(list.begin(), list.end(), [&](const DrawToDisplay& e) { return e.id == r.id; }))
                list.push_back({r.id, false, getNextRefreshForDraw(r.id), 0});
    std::stable_sort(list.begin(), list.end(),
                     [](const DrawToDisplay& a, const DrawToDisplay& b) { return ListOrder(a.id) < ListOrder(b.id); });
    return list;
}

LinesManager::DrawToDisplay LinesManager::HeaderDraw(const std::vector<DrawToDisplay>& list) const {
    if (list.empty()) return {};
    std::vector<DrawToDisplay> byTime = list;
    std::stable_sort(byTime.begin(), byTime.end(),
                     [](const DrawToDisplay& a, const DrawToDisplay& b) { return a.time < b.time; });
    const int hour = serverHour();
    for (const auto& e : byTime)
        if (e.time > hour) return e;
    return byTime.front();
}

void LinesManager::SetDraws() {
    std::vector<DrawToDisplay> list = DrawList();
    if (DrawsHeader && !list.empty()) {
        DrawToDisplay header = HeaderDraw(list);
        DrawsHeader->setDrawData(header.id, header.time, header.amountLines);
    }
    if (PopupsManager::instance) PopupsManager::instance->hideLoading();
    if (drawsContainer) {
        for (int i = drawsContainer->childCount() - 1; i >= 0; --i) Engine::Destroy(drawsContainer->GetChild(i));
        if (drawTemplate)
            for (const auto& e : list) {
                Engine::GameObject* card = Engine::Instantiate(drawTemplate, drawsContainer);
                card->transform()->localPosition = Engine::Vector3::Zero();
                card->transform()->localEulerAngles = Engine::Vector3::Zero();
                card->transform()->localScale = Engine::Vector3::One();
                card->SetName("Draw " + e.id);
                if (auto* draw = card->GetComponent<Draw>()) draw->setDrawId(e.id, e.results, e.amountLines, e.time);
            }
    }
    if (!lobbyReady) {
        lobbyReady = true;
        if (AWS::Instance) AWS::Instance->RecordEvent("Lobby_Ready", "Lobby", 0, 0, "");
    }
    if (BannersController::instance) BannersController::instance->showBanner();
}

void LinesManager::DrawSelected(const std::string& id) {
    selectedDraw = id;
    refreshHeaders();
    if (Lines) Lines->ChangeState();
}

void LinesManager::refreshHeaders() {
    const DrawResponse* draw = FindDraw(selectedDraw);
    const int lines = draw ? static_cast<int>(draw->lines.size()) : 0;
    const int next = getNextRefreshForDraw(selectedDraw);
    if (LinesHeader) LinesHeader->setDrawData(selectedDraw, next, lines);
    if (PickNumbersHeader) PickNumbersHeader->setDrawData(selectedDraw, next, lines);
    Engine::Color tint = DrawsAssets::getDrawColor(selectedDraw);
    tint.a = 0.15f;
    if (colorBG_lines) colorBG_lines->color = tint;
    if (colorBG_numbers) colorBG_numbers->color = tint;
    if (Countdown::instance) Countdown::instance->setTime({next, 0});
}

std::string LinesManager::DrawLogName(const std::string& id) {
    if (id == "morning") return "VudodUrud";
    if (id == "afternoon") return "DezedAdara";
    return "VozovEdad";
}

std::string LinesManager::getCurrentDrawName() const {
    if (bonusScratchScreen && bonusScratchScreen->activeInHierarchy()) return "bonusScratch";
    return DrawLogName(selectedDraw);
}

void LinesManager::goToDrawsPage() {
    if (drawsPage) drawsPage->ChangeState();
}

void LinesManager::OnApplicationFocus(bool focus) {
    const double now = Engine::Time::fixedTime();
    if (!focus) {
        timerNoFocus = now;
        return;
    }
    if (loadLines && !isWatchingAd && now - timerNoFocus >= focusReloadSeconds) {
        if (PopupsManager::instance) PopupsManager::instance->showLoading(false, LoadingText);
        addingLines = false;
        getState();
    }
    if (AdController::Instance) AdController::Instance->LoadAds(true, true, true);
}
