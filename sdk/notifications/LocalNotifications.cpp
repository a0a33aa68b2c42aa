/*
 * Holds scheduled and displayed notifications in memory and mirrors them to a JSON file, so a
 * later run picks them up again. The interface's operations take the mutex and go through
 * record(), which notes the call, makes sure the right file is loaded and moves notifications
 * whose time has come to the displayed list before the operation does its own work. No timer runs:
 * time is noticed only when a call arrives. Changes to the two lists are written back with save().
 * The rest parses the JSON settings that script the service's answers and installs a service with
 * them.
 */
#include "sdk/common/TextFile.h"
#include "sdk/notifications/Notifications.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/Json.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace Sdk::Notifications {

// Of the service's state only Held goes to the file; channels, the initialized flag and the
// recorded calls last as long as the object.
JSON_RECORD(NotificationIntent, id, title, text, channel)
JSON_RECORD(HeldNotification, id, title, body, channel, deliveryLocalMs, reschedule)
JSON_RECORD(LocalNotifications::Held, nextId, scheduled, displayed)

namespace {
using Engine::Debug;

constexpr const char* Tag = "[Notification] ";

// "#id \"title\"" and what follows.
std::string numbered(int32_t id, const std::string& title, const std::string& rest) {
    // With id 3, title Hi and rest " due ..." this gives: #3 "Hi" due ...
    std::string out = "#";
    out += std::to_string(id);
    out += " \"";
    out += title;
    out += "\"";
    out += rest;
    return out;
}

std::string describe(const HeldNotification& n) {
    return numbered(n.id, n.title, " due " + Engine::DateTime::FromUnixMs(n.deliveryLocalMs).ToString());
}

// The first member of `object` not among `known`; "" when there is none.
std::string unknownMember(const Engine::Json::Value& object, std::initializer_list<std::string_view> known) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) return it.key();
    return "";
}
}  // namespace

LocalNotifications::LocalNotifications(NotificationSettings s, std::string p)
    : settings(std::move(s)), explicitPath(std::move(p)) {}

// The caller holds mu, which is not recursive, so nothing called from here may lock it. load()
// comes before showDue() because the due check works on whatever `held` contains.
void LocalNotifications::record(const char* call) {
    calls.emplace_back(call);
    load();
    showDue();
}

void LocalNotifications::load() {
    std::string file =
        explicitPath.empty() ? Engine::Device::persistentDataPath() + "/notifications.json" : explicitPath;
    // `path` starts empty, so the first call always reads. Later calls return here unless the
    // persistent data folder has changed.
    if (file == path) return;
    path = file;  // a new data folder: its own notifications
    // Cleared before reading, so a folder without a file starts empty instead of inheriting the
    // previous folder's notifications.
    held = {};
    auto text = ReadTextFile(path);
    if (!text) return;
    std::string why;
    if (Engine::Json::FromJson(*text, held, &why)) return;
    // A failed parse may have filled part of `held`, so it is reset. Since `path` is already set,
    // the next call does not read again, and the next save() writes a new file there.
    held = {};
    std::error_code ec;
    std::filesystem::rename(path, path + ".corrupt", ec);
    Debug::LogError(std::string(Tag) + "The stored notifications in " + path + " cannot be read (" + why +
                    "): set aside as " + path + ".corrupt; none are held.");
}

void LocalNotifications::save() {
    // A failed write is only logged: `held` stays as it is in memory, and the next save() writes
    // the whole of it again.
    if (std::error_code ec = WriteTextFileAtomically(path, Engine::Json::ToJson(held)))
        Debug::LogError(std::string(Tag) + "The notifications cannot be kept in " + path + ": " + ec.message());
}

void LocalNotifications::showDue() {
    const int64_t now = Engine::DateTime::Now().ToUnixMs();
    // Notifications still to come move to the front and due ones to the back, both in their former
    // order. With now = 1000 and times 500, 2000, 1000 the list becomes 2000, 500, 1000 and `due`
    // points at 500; a time equal to now counts as due.
    auto due = std::stable_partition(held.scheduled.begin(), held.scheduled.end(),
                                     [&](const HeldNotification& n) { return n.deliveryLocalMs > now; });
    // Nothing fell due, so the file is not rewritten on this call.
    if (due == held.scheduled.end()) return;
    for (auto it = due; it != held.scheduled.end(); ++it) {
        Debug::Log(std::string(Tag) + "Displayed " + describe(*it));
        held.displayed.push_back(*it);
    }
    held.scheduled.erase(due, held.scheduled.end());
    save();
}

void LocalNotifications::Initialize(const std::vector<NotificationChannel>& list) {
    std::lock_guard lock(mu);
    record("Initialize");
    // Replaces the former channels; the first of the new list is the one Schedule() uses.
    channels = list;
    initialized = true;
    std::string names;
    for (const auto& c : channels) names += (names.empty() ? "" : ", ") + c.id;
    Debug::Log(std::string(Tag) + "Initialized with the channels: " + names);
}

bool LocalNotifications::Initialized() {
    std::lock_guard lock(mu);
    record("Initialized");
    return initialized;
}

Notification LocalNotifications::CreateNotification(const std::string& title, const std::string& body,
                                                    std::optional<Engine::DateTime> deliveryTime,
                                                    std::optional<int32_t> id) {
    std::lock_guard lock(mu);
    record("CreateNotification");
    // Only builds the value; nothing is held until it is passed to Schedule().
    return Notification{id, title, body, deliveryTime};
}

std::optional<int32_t> LocalNotifications::Schedule(const Notification& n, bool reschedule) {
    std::lock_guard lock(mu);
    record("Schedule");
    if (!initialized || channels.empty() || !n.deliveryTime) {
        Debug::LogError(std::string(Tag) + "\"" + n.title + "\" is not scheduled: " +
                        (n.deliveryTime ? "the scheduler is not initialized" : "it has no delivery time"));
        return std::nullopt;
    }
    // Without an id the notification takes nextId; a given id is used as it is.
    HeldNotification h{n.id.value_or(held.nextId), n.title,   n.body, channels.front().id,
                       n.deliveryTime->ToUnixMs(), reschedule};
    // Keeps nextId above the ids used so far: from 1, a given id 7 makes it 8, and a later given
    // id 3 leaves it at 8.
    held.nextId = std::max(held.nextId, h.id + 1);
    // Scheduling an id again replaces the pending notification with that id; one already displayed
    // under it stays.
    std::erase_if(held.scheduled, [&](const HeldNotification& o) { return o.id == h.id; });
    held.scheduled.push_back(h);
    save();
    Debug::Log(std::string(Tag) + "Scheduled " + describe(h) + (reschedule ? ", rescheduled after a restart" : ""));
    return h.id;
}

void LocalNotifications::CancelAllScheduled() {
    std::lock_guard lock(mu);
    record("CancelAllScheduled");
    // record() has already moved due notifications to the displayed list, so they are neither
    // counted nor cancelled here.
    Debug::Log(std::string(Tag) + "Cancelled every scheduled notification: " + std::to_string(held.scheduled.size()));
    held.scheduled.clear();
    save();
}

void LocalNotifications::DismissAllDisplayed() {
    std::lock_guard lock(mu);
    record("DismissAllDisplayed");
    // Includes notifications that fell due during this very call, as record() displayed them
    // first.
    Debug::Log(std::string(Tag) + "Dismissed every displayed notification: " + std::to_string(held.displayed.size()));
    held.displayed.clear();
    save();
}

std::optional<NotificationIntent> LocalNotifications::LastOpeningIntent() {
    std::lock_guard lock(mu);
    record("LastOpeningIntent");
    const auto& i = settings.launchIntent;
    Debug::Log(std::string(Tag) +
               "Last opening intent: " + (i ? numbered(i->id, i->title, " on " + i->channel) : "none"));
    // The intent is not consumed: later calls return it again until SetLaunchIntent() changes it.
    return i;
}

bool LocalNotifications::AreNotificationsEnabled() {
    std::lock_guard lock(mu);
    record("AreNotificationsEnabled");
    Debug::Log(std::string(Tag) + "areNotificationsEnabled: " + (settings.enabled ? "true" : "false"));
    return settings.enabled;
}

void LocalNotifications::SetEnabled(bool enabled) {
    std::lock_guard lock(mu);
    settings.enabled = enabled;
}

void LocalNotifications::SetLaunchIntent(std::optional<NotificationIntent> intent) {
    std::lock_guard lock(mu);
    settings.launchIntent = std::move(intent);
}

std::vector<NotificationChannel> LocalNotifications::Channels() const {
    std::lock_guard lock(mu);
    return channels;
}

// Brings the lists up to date as record() does, but leaves no entry in `calls`, so inspecting the
// service does not alter what Calls() reports.
std::vector<HeldNotification> LocalNotifications::Scheduled() {
    std::lock_guard lock(mu);
    load();
    showDue();
    return held.scheduled;
}

std::vector<HeldNotification> LocalNotifications::Displayed() {
    std::lock_guard lock(mu);
    load();
    showDue();
    return held.displayed;
}

std::vector<std::string> LocalNotifications::Calls() const {
    std::lock_guard lock(mu);
    return calls;
}

// `out` is written only on success, so a caller keeps its former settings when the text is
// refused.
bool ParseNotificationSettings(const std::string& json, NotificationSettings& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "notification settings: " + why;
        return false;
    };
    Engine::Json::Value doc;
    std::string why;
    if (!Engine::Json::Parse(json, doc, &why)) return fail(why);
    if (!doc.is_object()) return fail("not an object");
    if (auto key = unknownMember(doc, {"enabled", "launchIntent"}); !key.empty())
        return fail(key + ": unknown setting");
    // Starts from the defaults, which stand for members the text leaves out.
    NotificationSettings parsed;
    if (doc.contains("enabled")) {
        if (!doc["enabled"].is_boolean()) return fail("enabled: not true or false");
        parsed.enabled = doc["enabled"].get<bool>();
    }
    if (doc.contains("launchIntent")) {
        const auto& intent = doc["launchIntent"];
        if (!intent.is_object()) return fail("launchIntent: not an object");
        if (auto key = unknownMember(intent, {"id", "title", "text", "channel"}); !key.empty())
            return fail("launchIntent." + key + ": unknown setting");
        NotificationIntent read;
        // The nested object is turned back into text because FromJson() reads from a string; `why`
        // then carries its message.
        if (!Engine::Json::FromJson(intent.dump(), read, &why)) return fail("launchIntent: " + why);
        parsed.launchIntent = read;
    }
    out = std::move(parsed);
    return true;
}

void InstallLocalService(const NotificationSettings& settings) {
    Default::Set(std::make_shared<LocalNotifications>(settings));
}

}  // namespace Sdk::Notifications
