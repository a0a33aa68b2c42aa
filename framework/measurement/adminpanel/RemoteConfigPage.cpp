/*
 * Lists the remote-config service's keys as text entries that three toggles filter by kind. Init
 * reads the service once, makes an entry for each kind that fits a key and measures its height.
 * After that, a toggle only changes a flag in shown and calls Restack, which hides or places the
 * existing entries. Values fetched after Init therefore do not appear.
 */
#include "framework/measurement/adminpanel/RemoteConfigPage.h"

#include "framework/core/ZeltoGameManager.h"
#include "framework/core/modules/abtesting/IABTestingManager.h"

#include "sdk/remoteconfig/RemoteConfig.h"

#include "engine/Debug.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace ZeltoAdminPanel::Scripts {

using namespace Engine;
namespace rc = Sdk::RemoteConfig;

namespace {
constexpr int FontSize = 28;
constexpr float TogglesHeight = 80;
}  // namespace

GameObject* RemoteConfigPage::Build(GameObject* parent) {
    auto* root = Ui::Fill("RemoteConfigPage", parent);
    auto* page = root->AddComponent<RemoteConfigPage>();
    const char* captions[3] = {"Fetched", "Default", "Not Exist"};
    Ref<RemoteConfigPage> self(page);
    for (int k = 0; k < 3; ++k) {
        auto* at = Ui::Fill(std::string(captions[k]) + "Toggle", root);
        // The 3.0f keeps the division in floating point: the second toggle spans 1/3 to 2/3 of the
        // width, where integer division would give 0.
        RectOf(at)->SetAnchors({k / 3.0f, 1}, {(k + 1) / 3.0f, 1});
        RectOf(at)->SetPivot({0.5f, 1});
        RectOf(at)->SetSizeDelta({-20, TogglesHeight});
        auto* toggle = Ui::Switch(at, captions[k], 30);
        // The page's own flags set the starting state, before the listener is added, so no
        // ShowKind runs during Build.
        toggle->SetIsOnWithoutNotify(page->shown[k]);
        toggle->onValueChanged.AddListener([self, k](bool on) {
            if (auto* p = self.get()) p->ShowKind(static_cast<Kind>(k), on);
        });
        page->toggles[k] = toggle;
    }
    auto list = Ui::List("Entries", root, {20, 0, 20, TogglesHeight + 10});
    page->entries = Ui::EntryStack(list.content, 6);
    return root;
}

void RemoteConfigPage::OnEnable() { Debug::Log(gameObject()->name() + " Opened"); }

void RemoteConfigPage::Init() {
    if (initDone) return;
    initDone = true;
    auto* root = Zelto::Common::ZeltoGameManager::Instance();
    auto remote = root ? root->ABTestingManager() : nullptr;
    auto settings = remote ? remote->GetSettings() : nullptr;
    // Without a manager or settings the map is empty, and each key then also gets a NOT EXIST
    // entry.
    const auto defaults = settings ? settings->GetAllDefaultValues() : std::map<std::string, rc::Value>{};
    auto service = rc::Default::Get();
    for (const auto& key : service->Keys()) {
        rc::ConfigValue value = service->GetValue(key);
        std::string text = value.Data.value_or("");
        // A value from any other source gets neither of these two entries.
        if (value.Source == rc::ValueSource::RemoteValue)
            Add(key + " <color=green>FETCHED</color> with : " + text, Kind::Fetched);
        else if (value.Source == rc::ValueSource::DefaultValue)
            Add(key + " <color=yellow>DEFAULT</color> with : " + text, Kind::Default);
        // Checked apart from the source, so one key can make two entries: a fetched key missing
        // from defaults appears under both Fetched and NotExisting.
        if (!defaults.count(key)) Add(key + " <color=red>NOT EXIST</color> value : " + text, Kind::NotExisting);
    }
    Restack();
}

void RemoteConfigPage::Add(const std::string& text, Kind kind) {
    auto* container = entries.Container();
    auto* go = GameObject::Create<RectTransform>("Entry", container ? container->gameObject() : gameObject());
    RectOf(go)->SetAnchors({0, 1}, {1, 1});
    // Stretched to the container's width before measuring, so the height counts wrapped lines. The
    // height is stored, and Restack does not measure again.
    RectOf(go)->SetSizeDelta({0, 0});
    Item item{Ui::Label(go, text, FontSize), kind, 0};
    item.height = Ui::TextHeight(*item.text);
    items.push_back(item);
}

void RemoteConfigPage::ShowKind(Kind kind, bool on) {
    shown[static_cast<int>(kind)] = on;
    Restack();
}

// Hidden entries are left out of the stack, so they leave no gap. Items keep their order from Init
// whichever kinds are shown.
void RemoteConfigPage::Restack() {
    entries.Reset();
    for (auto& item : items) {
        bool on = shown[static_cast<int>(item.kind)];
        item.text->gameObject()->SetActive(on);
        if (on) entries.Add(RectOf(item.text->gameObject()), item.height, false);
    }
    entries.Grow();
}

std::vector<std::string> RemoteConfigPage::Entries(Kind kind) const {
    std::vector<std::string> out;
    for (const auto& item : items)
        if (item.kind == kind) out.push_back(item.text->text);
    return out;
}

}  // namespace ZeltoAdminPanel::Scripts
