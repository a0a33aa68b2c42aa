#pragma once
// The remote-config service's values by source: fetched values (shown), defaults (hidden) and keys
// the remote-config module does not declare (hidden), each kind shown or hidden by its toggle.
#include "framework/measurement/adminpanel/PanelUi.h"
#include "framework/measurement/adminpanel/Tabs.h"

#include <string>
#include <vector>

namespace ZeltoAdminPanel::Scripts {

class RemoteConfigPage : public TabPage {
public:
    enum class Kind { Fetched = 0, Default = 1, NotExisting = 2 };

    Ui::EntryStack entries;
    Engine::Toggle* toggles[3] = {nullptr, nullptr, nullptr};  // by Kind

    static Engine::GameObject* Build(Engine::GameObject* parent);

    void Init() override;
    void ShowKind(Kind kind, bool shown);
    // The entries' texts of one kind, in order, and whether they are shown.
    std::vector<std::string> Entries(Kind kind) const;
    bool KindShown(Kind kind) const { return shown[static_cast<int>(kind)]; }

protected:
    void OnEnable() override;

private:
    struct Item {
        Engine::Text* text = nullptr;
        Kind kind = Kind::Fetched;
        float height = 0;
    };
    void Add(const std::string& text, Kind kind);
    void Restack();

    std::vector<Item> items;
    bool shown[3] = {true, false, false};
    bool initDone = false;
};

}  // namespace ZeltoAdminPanel::Scripts
