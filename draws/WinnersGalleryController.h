#pragma once
// The winners gallery: the number of winners and up to twenty cards of recent winners. It loads
// when the start-up checks are done and from the tab's control, at most once per `reloadSeconds`
// of real time after a load that answered (a failed load holds nothing back).
#include "wire/draws/WinnersRecords.h"

#include "engine/Event.h"
#include "engine/Object.h"

#include <string>

namespace Engine {
class Text;
}

class WinnersGalleryController : public Engine::Component {
public:
    using GetWinnersRequest = WinnersGalleryControllerRecords::GetWinnersRequest;
    using GetWinnersResponse = WinnersGalleryControllerRecords::GetWinnersResponse;
    using WinnerData = WinnersGalleryControllerRecords::WinnerData;

    static constexpr size_t MaxCards = 20;

    // Scene references (any may be unset).
    Engine::GameObject* container = nullptr;
    Engine::Prefab winnerTemplate;  // a card carrying a Winner
    Engine::GameObject* loading = nullptr;
    Engine::Text* totalWinnersText = nullptr;  // hidden until the first answer

    // Settings.
    std::string getWinnersFunction = "Trevolo-GetWinners";
    double reloadSeconds = 3600;

    double lastLoad = 0;  // real time of the last load that answered; 0: none

    void loadWinners();
    void loadAllWinners();
    void OnGetWinnersReturned(const std::optional<std::string>& err, const GetWinnersResponse& response);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Event<>::Handle onChecks = 0;
    bool inFlight = false;
    double requestedAt = 0;
};
