#include "framework/measurement/MachineLearningManager.h"

#include <charconv>
#include <typeinfo>

#include "engine/Debug.h"
#include "engine/Runtime.h"
#include "framework/core/ZeltoGameManager.h"

namespace Zelto::Common::Classes::ML {

using Engine::Debug;
using Modules::GameEvent::GameEventType;

namespace {
// The integer text data[index]; false (the event logged as ignored) when it is missing or not a number.
template <class T>
bool number(const std::vector<std::string>& data, size_t index, const char* event, T& out) {
    if (index < data.size()) {
        const std::string& text = data[index];
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        if (ec == std::errc() && end == text.data() + text.size()) return true;
    }
    Debug::LogError(std::string("[ML] ") + event + " ignored: its text " + std::to_string(index) +
                    (index < data.size() ? " \"" + data[index] + "\" is not a number." : " is missing."));
    return false;
}
}  // namespace

MachineLearningManager::MachineLearningManager()
    : StepBoundModule(Common::ModuleKeys::ML),
      level(std::make_shared<ML::LevelContainer>()),
      session(std::make_shared<ML::SessionContainer>()),
      banner(std::make_shared<ML::BannerAdContainer>()),
      interstitial(std::make_shared<ML::InterstitialAdContainer>()),
      rewarded(std::make_shared<ML::RewardedAdContainer>()) {}

void MachineLearningManager::Initialize(std::shared_ptr<Modules::ML::IMachineLearningSettings> s) {
    if (!std::dynamic_pointer_cast<Modules::ML::MachineLearningSettings>(s)) throw std::bad_cast();
    StepBoundModule::Initialize(std::move(s));
}

void MachineLearningManager::OnInitialize() {
    int64_t count = LoadAll({level.get(), session.get(), rewarded.get(), interstitial.get(), banner.get()});
    Debug::LogWarning("[ML] Total Data Size: " + std::to_string(count * 2));
}

void MachineLearningManager::subscribe(GameEventType type,
                                       void (MachineLearningManager::*handler)(const std::vector<std::string>&)) {
    auto* root = ZeltoGameManager::Instance();
    auto bus = root ? root->GameEventManager() : nullptr;
    if (!bus) return;
    bus->SubscribeGameEvent(type, [this, handler](const Modules::GameEvent::GameEventData& data) {
        static const std::vector<std::string> none;
        (this->*handler)(data ? *data : none);
    });
}

void MachineLearningManager::OnStepFinished() {
    subscribe(GameEventType::OnLevelStarted, &MachineLearningManager::OnLevelStarted);
    subscribe(GameEventType::OnLevelPassed, &MachineLearningManager::OnLevelPassed);
    subscribe(GameEventType::OnLevelFailed, &MachineLearningManager::OnLevelFailed);
    subscribe(GameEventType::OnSkipLevelRewardApplied, &MachineLearningManager::OnSkipLevelRewardApplied);
    subscribe(GameEventType::OnLevelResumed, &MachineLearningManager::OnLevelResumed);
    subscribe(GameEventType::OnSessionStart, &MachineLearningManager::OnSessionStart);
    subscribe(GameEventType::OnSessionEnd, &MachineLearningManager::OnSessionEnd);
    subscribe(GameEventType::OnSessionPause, &MachineLearningManager::OnSessionPause);
    subscribe(GameEventType::OnSessionContinue, &MachineLearningManager::OnSessionContinue);
    CompleteInitialization();
}

void MachineLearningManager::flushAll() {
    lastFlush = Engine::Time::realtimeSinceStartup();
    for (BaseCollectionContainer* c : std::initializer_list<BaseCollectionContainer*>{
             level.get(), session.get(), rewarded.get(), interstitial.get(), banner.get()})
        if (c) c->Flush();
}

void MachineLearningManager::Update(float deltaTime) {
    if (session) session->UpdateOnlineStatus(deltaTime);
    if (level) level->UpdateOnlineStatus(deltaTime);
    if (Engine::Time::realtimeSinceStartup() - lastFlush >= BaseCollectionContainer::FlushInterval) flushAll();
}

void MachineLearningManager::OnPauseChanged(bool pause) {
    if (pause) flushAll();
}

void MachineLearningManager::OnQuitting() { flushAll(); }

// ---- bus handlers ----

void MachineLearningManager::OnLevelStarted(const std::vector<std::string>& data) {
    if (int32_t id; number(data, 0, "OnLevelStarted", id)) level->StartLevel(id);
}

void MachineLearningManager::OnLevelPassed(const std::vector<std::string>& data) {
    if (int32_t id; number(data, 0, "OnLevelPassed", id)) level->FinishLevel(id, true);
}

void MachineLearningManager::OnLevelFailed(const std::vector<std::string>& data) {
    if (int32_t id; number(data, 0, "OnLevelFailed", id)) level->FinishLevel(id, false);
}

void MachineLearningManager::OnSkipLevelRewardApplied(const std::vector<std::string>&) { level->SkippedLevel(); }

void MachineLearningManager::OnLevelResumed(const std::vector<std::string>& data) {
    if (data.size() < 3) {
        Debug::LogError("[ML] OnLevelResumed ignored: its text 2 is missing.");
        return;
    }
    if (data[2] == "RewardedVideo") level->RetryAtLevel();
}

void MachineLearningManager::OnSessionStart(const std::vector<std::string>& data) {
    int64_t id = 0, instant = 0;
    if (!number(data, 1, "OnSessionStart", id) || !number(data, 2, "OnSessionStart", instant)) return;
    session->StartSession(id, instant);
    level->ContinueLevel(instant);
}

void MachineLearningManager::OnSessionEnd(const std::vector<std::string>& data) {
    int64_t id = 0, instant = 0;
    if (!number(data, 1, "OnSessionEnd", id) || !number(data, 2, "OnSessionEnd", instant)) return;
    session->EndSession(id, instant);
    level->PauseLevel(instant);
}

void MachineLearningManager::OnSessionPause(const std::vector<std::string>& data) {
    int64_t id = 0, instant = 0;
    if (!number(data, 1, "OnSessionPause", id) || !number(data, 2, "OnSessionPause", instant)) return;
    session->PauseSession(id, instant);
    level->PauseLevel(instant);
}

void MachineLearningManager::OnSessionContinue(const std::vector<std::string>& data) {
    int64_t id = 0, instant = 0;
    if (!number(data, 1, "OnSessionContinue", id) || !number(data, 2, "OnSessionContinue", instant)) return;
    session->ContinueSession(id, instant);
    level->ContinueLevel(instant);
}

}  // namespace Zelto::Common::Classes::ML
