// The tracking record's state reports: the newest session and level entries of the player-model
// timelines as bus events 35 and 36. Main thread, inside the event that triggers them.
#include "framework/core/ZeltoGameManager.h"
#include "framework/core/modules/data/DataRecords.h"
#include "framework/measurement/MLContainers.h"

#include "engine/Debug.h"

#include <algorithm>

namespace Zelto::Modules::Data {

namespace {
namespace ML = Common::Classes::ML;
using GameEvent::GameEventType;

std::shared_ptr<Modules::ML::IMachineLearningManager> mlModule() {
    auto* root = Common::ZeltoGameManager::Instance();
    return root ? root->MLManager() : nullptr;
}

void dispatch(GameEventType type, std::vector<std::string> texts) {
    auto* root = Common::ZeltoGameManager::Instance();
    if (auto bus = root ? root->GameEventManager() : nullptr) bus->DispatchGameEvent(type, std::move(texts));
}

// The entry's details, an entry lacking one read as that detail's initial values.
int64_t entryId(const ML::CollectionEntry& entry) {
    auto* id = entry.GetDetail<ML::IdentifierDetail>();
    return id ? id->EntryID() : ML::IdentifierDetail{}.EntryID();
}
const ML::TimeDetail& timer(const ML::CollectionEntry& entry) {
    static const ML::TimeDetail unset;
    auto* time = entry.GetDetail<ML::TimeDetail>();
    return time ? *time : unset;
}

// The entry reported: the newest that has started (a finished session or level leaves a fresh
// entry behind it, waiting for the next start), else the newest; null without entries.
const ML::CollectionEntry* reported(const ML::MLDataCollection& collection) {
    const auto& entries = collection.Entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (*it && timer(**it).IsStarted()) return it->get();
    return collection.LastEntry();
}
}  // namespace

void TrackingData::DispatchSessionStateUpdate(const std::string& sessionNo) {
    auto ml = mlModule();
    auto sessions = ml ? ml->SessionCollectionContainer() : nullptr;
    const ML::CollectionEntry* last = sessions ? reported(sessions->Collection()) : nullptr;
    if (!last) {
        Engine::Debug::Log("[ML] Session Update Last Entry Does Not Exist");
        return;
    }
    const auto& time = timer(*last);
    dispatch(GameEventType::OnSessionStateUpdate,
             {std::to_string(entryId(*last)), std::to_string(time.StartedAt()), std::to_string(time.FinishedAt()),
              std::to_string(time.GetOnlineDuration()), std::to_string(time.GetOfflineDuration()),
              std::to_string(time.GetInactiveDuration()), std::to_string(time.GetTotalDuration()), sessionNo});
}

void TrackingData::DispatchLevelStateUpdate() {
    auto ml = mlModule();
    auto levels = ml ? ml->LevelCollectionContainer() : nullptr;
    const ML::CollectionEntry* last = levels ? reported(levels->Collection()) : nullptr;
    if (!last) {
        Engine::Debug::Log("[ML] Level Update Last Entry Does Not Exist");
        return;
    }
    const int64_t id = entryId(*last);
    const auto& entries = levels->Collection().Entries();
    auto attempts =
        std::count_if(entries.begin(), entries.end(), [&](const auto& e) { return e && entryId(*e) == id; });
    auto* level = last->GetDetail<ML::LevelDetail>();
    const auto& time = timer(*last);
    dispatch(GameEventType::OnLevelStateUpdate,
             {std::to_string(id), std::to_string(attempts), std::to_string(time.StartedAt()),
              std::to_string(time.FinishedAt()), ML::Name(level ? level->LevelState() : ML::LevelDetail{}.LevelState()),
              std::to_string(time.GetOnlineDuration()), std::to_string(time.GetOfflineDuration()),
              std::to_string(time.GetInactiveDuration()), std::to_string(time.GetTotalDuration())});
}

}  // namespace Zelto::Modules::Data
