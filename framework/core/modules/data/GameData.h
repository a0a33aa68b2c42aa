#pragma once
#include "engine/Debug.h"
#include "engine/Event.h"
#include "engine/Json.h"
#include "engine/PlayerPrefs.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace Zelto::Modules::Data {

// Unix ms of the platform client's server-corrected clock (the device clock before its first login).
int64_t ServerTimeNowMs();

// One persisted record: its JSON text under storageKey in the preference store, loaded on request
// and published synchronously to its listeners. Main thread only.
template <class T>
class GameData {
public:
    using OnDataLoadedCallback = std::function<void(T& data)>;
    using ResultCallback = std::function<void(std::type_index recordType, bool success, const std::string& message)>;
    using Handle = uint64_t;

    explicit GameData(std::string storageKey) : storageKey(std::move(storageKey)) {}

    // Dirty again: the next request loads from storage (the record in memory stays until then).
    void ResetData() {
        dirty = true;
        waitingForResponse = false;
    }

    Handle SubscribeDataLoadedListener(OnDataLoadedCallback callback) { return dataListeners.Add(std::move(callback)); }
    template <class O>
    void SubscribeDataLoadedListener(O* target, void (O::*method)(T&)) {
        dataListeners.Add(target, method);
    }
    void UnsubscribeDataLoadedListener(Handle handle) { dataListeners.Remove(handle); }
    template <class O>
    void UnsubscribeDataLoadedListener(O* target, void (O::*method)(T&)) {
        dataListeners.Remove(target, method);
    }

    Handle SubscribeResultCallbackListener(ResultCallback callback) { return resultListeners.Add(std::move(callback)); }
    template <class O>
    void SubscribeResultCallbackListener(O* target, void (O::*method)(std::type_index, bool, const std::string&)) {
        resultListeners.Add(target, method);
    }
    void UnsubscribeResultCallbackListener(Handle handle) { resultListeners.Remove(handle); }
    template <class O>
    void UnsubscribeResultCallbackListener(O* target, void (O::*method)(std::type_index, bool, const std::string&)) {
        resultListeners.Remove(target, method);
    }

    // Clean: publishes the record and "data is already up to date". Dirty and loading: nothing.
    // Dirty: loads it now. A missing key, or a text that does not read as the record (logged
    // with the key), publishes "ERROR: Data does not exist" and leaves the record in memory as
    // it was; a loaded record is published after "INFO: Data Loaded Succesfully".
    void RequestData() {
        if (!dirty) {
            publishData();
            publishResult(true, "data is already up to date");
            return;
        }
        if (waitingForResponse) return;
        waitingForResponse = true;
        dirty = false;
        waitingForResponse = false;
        lastUpdate = ServerTimeNowMs();
        if (!Engine::PlayerPrefs::HasKey(storageKey)) {
            publishResult(false, "ERROR: Data does not exist");
            return;
        }
        auto loaded = std::make_shared<T>();
        std::string why;
        if (!Engine::Json::FromJson(Engine::PlayerPrefs::GetString(storageKey), *loaded, &why)) {
            Engine::Debug::LogError("[DATA] The record stored under \"" + storageKey + "\" cannot be read (" + why +
                                    "); it is treated as missing.");
            publishResult(false, "ERROR: Data does not exist");
            return;
        }
        data = std::move(loaded);
        publishResult(true, "INFO: Data Loaded Succesfully");
        publishData();
    }

    // Writes the record's JSON under the key (nothing without a record).
    void SaveData() {
        if (data) Engine::PlayerPrefs::SetString(storageKey, Engine::Json::ToJson(*data));
    }

    const std::shared_ptr<T>& Data() const { return data; }
    void SetData(std::shared_ptr<T> record) { data = std::move(record); }
    bool Dirty() const { return dirty; }
    void SetDirty(bool value) { dirty = value; }
    bool WaitingForResponse() const { return waitingForResponse; }
    void SetWaitingForResponse(bool value) { waitingForResponse = value; }
    int64_t LastUpdate() const { return lastUpdate; }
    const std::string& StorageKey() const { return storageKey; }

private:
    void publishData() {
        if (data && !dataListeners.Empty()) dataListeners.Raise(*data);
    }
    void publishResult(bool success, const std::string& message) {
        if (!resultListeners.Empty()) resultListeners.Raise(std::type_index(typeid(T)), success, message);
    }

    std::string storageKey;
    std::shared_ptr<T> data;
    bool dirty = true;
    bool waitingForResponse = false;
    Engine::Event<T&> dataListeners;
    Engine::Event<std::type_index, bool, const std::string&> resultListeners;
    int64_t lastUpdate = 0;
};

}  // namespace Zelto::Modules::Data
