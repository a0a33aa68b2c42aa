#pragma once
#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/PlayerPrefs.h"

#include <optional>
#include <string>

namespace ZeltoExternals {

// The platform identity of this device.
struct UserLoginData {
    static constexpr const char* TypeName = "UserLoginData";
    std::optional<std::string> _authToken;
    std::optional<std::string> _zeltoUserId;
    std::optional<std::string> _deviceToken;

    UserLoginData() = default;
    UserLoginData(std::string authToken, std::string zeltoUserId, std::string deviceToken)
        : _authToken(std::move(authToken)), _zeltoUserId(std::move(zeltoUserId)), _deviceToken(std::move(deviceToken)) {
    }
    std::string AuthToken() const { return _authToken.value_or(""); }
    std::string ZeltoUserID() const { return _zeltoUserId.value_or(""); }
    std::string DeviceToken() const { return _deviceToken.value_or(""); }
    void SetAuthToken(std::string v) { _authToken = std::move(v); }
    void SetZeltoUserID(std::string v) { _zeltoUserId = std::move(v); }
    void SetDeviceToken(std::string v) { _deviceToken = std::move(v); }
};
JSON_RECORD(UserLoginData, _authToken, _zeltoUserId, _deviceToken)

struct UserConsentData {
    static constexpr const char* TypeName = "UserConsentData";
    bool _adConsent = false;
    bool _analyticsConsent = false;
    bool _consentApplicabilityCollected = false;
    bool _consentApplicabilityResponseReceived = false;
    bool _ATTPermittedForZelto = false;
    bool _ATTPermittedForIOS = false;
    bool _nativeATTPopUpResponded = false;
    int _ATTStatus = -1;

    bool AdConsent() const { return _adConsent; }
    void SetAdConsent(bool v) { _adConsent = v; }
    bool AnalyticsConsent() const { return _analyticsConsent; }
    void SetAnalyticsConsent(bool v) { _analyticsConsent = v; }
    bool ConsentApplicabilityCollected() const { return _consentApplicabilityCollected; }
    void SetConsentApplicabilityCollected(bool v) { _consentApplicabilityCollected = v; }
    bool ConsentApplicabilityResponseReceived() const { return _consentApplicabilityResponseReceived; }
    void SetConsentApplicabilityResponseReceived(bool v) { _consentApplicabilityResponseReceived = v; }
    bool ATTPermittedForZelto() const { return _ATTPermittedForZelto; }
    void SetATTPermittedForZelto(bool v) { _ATTPermittedForZelto = v; }
    bool ATTPermittedForIOS() const { return _ATTPermittedForIOS; }
    void SetATTPermittedForIOS(bool v) { _ATTPermittedForIOS = v; }
    bool NativeATTPopUpResponded() const { return _nativeATTPopUpResponded; }
    void SetNativeATTPopUpResponded(bool v) { _nativeATTPopUpResponded = v; }
    int ATTStatus() const { return _ATTStatus; }
    void SetATTStatus(int v) { _ATTStatus = v; }
};
JSON_RECORD(UserConsentData, _adConsent, _analyticsConsent, _consentApplicabilityCollected,
            _consentApplicabilityResponseReceived, _ATTPermittedForZelto, _ATTPermittedForIOS, _nativeATTPopUpResponded,
            _ATTStatus)

// Replay ids of the cached events, each followed by a comma.
struct ZeltoEventLookup {
    static constexpr const char* TypeName = "ZeltoEventLookup";
    std::string _eventLookup;
};
JSON_RECORD(ZeltoEventLookup, _eventLookup)

// Keeps one platform record as JSON in the preference store under "zelto_platform_" + its type
// name. Main thread only (the preference store is).
template <class T>
class StorableData {
public:
    std::optional<T> Data;

    static std::string StorageKey() { return std::string("zelto_platform_") + T::TypeName; }

    // Writes the record (nothing when there is none) and makes it durable.
    void Save() const {
        if (!Data) return;
        Engine::PlayerPrefs::SetString(StorageKey(), Engine::Json::ToJson(*Data));
        Engine::PlayerPrefs::Save();
    }

    // Reads the record; absent text gives none, unreadable text none and an error in the log.
    void Load() {
        std::string text = Engine::PlayerPrefs::GetString(StorageKey(), "");
        if (text.empty()) {
            Data.reset();
            return;
        }
        T record;
        if (!Engine::Json::FromJson(text, record)) {
            Data.reset();
            Engine::Debug::LogError("Json Data is corrupted or invalid");
            return;
        }
        Data = std::move(record);
    }
};

}  // namespace ZeltoExternals
