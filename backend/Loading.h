#pragma once
// The start-up checks: on every identity-ready event the game tells its backend who the player is
// ("Trevolo-doInitChecks") and learns whether the player is new, the account's currency, the
// database id and the country; a player without a known country is looked up by the geo service.
// A failed answer shows the error popup and the checks are sent again (RetrySeries) until one
// answer comes: the lobby waits for it.
#include "backend/StringVar.h"
#include "shell/RetrySeries.h"

#include "wire/backend/LoadingRecords.h"

#include "engine/Event.h"
#include "engine/Object.h"

#include <memory>
#include <string>

class DeviceChecker;

class Loading : public Engine::Component {
public:
    using InitChecksRequest = LoadingRecords::InitChecksRequest;
    using InitChecksResponse = LoadingRecords::InitChecksResponse;
    using CountryRequest = LoadingRecords::CountryRequest;
    using CountryResponse = LoadingRecords::CountryResponse;

    // Raised after every successful answer, once its database id and country are stored.
    static inline Engine::Event<> OnUserInitChecksComplete;
    static inline Engine::Event<> OnGameReady;  // not raised by the game

    // Scene.
    std::shared_ptr<StringVar> _email, _firstName, _surname, _profilePic;
    Engine::Ref<DeviceChecker> deviceChecker;
    std::string initChecksFunction = "Trevolo-doInitChecks";
    std::string geoServiceURL;  // the geo service's base address; "/live/geo" is appended

    bool newUser = false;  // the last answer's

    // Sends the start-up request (every identity-ready event).
    void DoServerInitChecks();
    // Applies an answer: on success newUser, "DBID", "Country" (or the geo lookup), the event, the
    // currency; on failure the error popup and a retry.
    void OnInitCheckReturned(const std::optional<std::string>& error, const InitChecksResponse& reply);
    // The geo lookup: POST {UID, gameName} to geoServiceURL + "/live/geo"; its country is stored.
    void getCountry();

    // The request as built now (field values from the profile, the player id and the device).
    InitChecksRequest BuildRequest() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    RetrySeries retries{*this, [this] { DoServerInitChecks(); }};
};
