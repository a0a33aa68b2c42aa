#include "framework/core/ZeltoGameInstaller.h"

#include "ads/module/AdManager.h"
#include "framework/core/modules/abtesting/ABTestingManager.h"
#include "framework/core/modules/consent/ConsentManager.h"
#include "framework/core/modules/data/DataManager.h"
#include "framework/core/modules/gameevent/GameEventManager.h"
#include "framework/core/modules/gamemod/GameModManager.h"
#include "framework/core/modules/gamestate/GameStateManager.h"
#include "framework/measurement/AnalyticsManager.h"
#include "framework/measurement/AttributionManager.h"
#include "framework/measurement/MachineLearningManager.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/economy/GameEconomicsManager.h"

namespace Zelto::Common {

using namespace Zelto::Modules;

void ZeltoGameInstaller::InstallBindings(Engine::Container& c) {
    c.BindSingle<ABTesting::IABTestingManager, ABTesting::ABTestingManager>();
    c.BindSingle<GameState::IGameStateManager, GameState::GameStateManager>();
    c.BindSingle<Data::IDataManager, Data::DataManager>();
    c.BindSingle<Advertisement::IAdManager, Advertisement::AdManager>();
    c.BindSingle<Analytics::IAnalyticsManager, Analytics::AnalyticsManager>();
    c.BindSingle<Attribution::IAttributionManager, Attribution::AttributionManager>();
    c.BindSingle<UI::IUIManager, UI::UIManager>();
    c.BindSingle<GameEvent::IGameEventManager, GameEvent::GameEventManager>();
    c.BindSingle<GameMod::IGameModManager, GameMod::GameModManager>();
    c.BindSingle<GameEconomics::IGameEconomicsManager, GameEconomics::GameEconomicsManager>();
    c.BindSingle<ML::IMachineLearningManager, Classes::ML::MachineLearningManager>();
    c.BindSingle<Consent::IConsentManager, Consent::ConsentManager>();
}

}  // namespace Zelto::Common
