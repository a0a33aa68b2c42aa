#pragma once
// The ad networks seen in impressions: one entry per network, at its first impression of any kind.
#include "framework/measurement/adminpanel/PanelUi.h"
#include "framework/measurement/adminpanel/Tabs.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Zelto::Modules::Advertisement {
class IAdManager;
}

namespace ZeltoAdminPanel::Scripts {

class AdNetworksPage : public TabPage {
public:
    Ui::EntryStack entries;

    static Engine::GameObject* Build(Engine::GameObject* parent);

    void Init() override;
    // An impression of that kind ("Banner", "Interstitial", "Rewarded") from the network.
    void OnImpression(const std::string& network, const char* kind);
    std::vector<std::string> Entries() const;

protected:
    void OnDestroy() override;

private:
    std::set<std::string> seen;
    std::vector<Engine::Text*> texts;
    std::weak_ptr<Zelto::Modules::Advertisement::IAdManager> ads;
    uint64_t handles[3] = {0, 0, 0};
};

}  // namespace ZeltoAdminPanel::Scripts
