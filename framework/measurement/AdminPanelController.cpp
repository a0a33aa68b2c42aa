/*
 * Builds the admin panel in code as a prefab and keeps a single live instance of it.
 * CanvasResource registers Build when no prefab is known under the resource name. Build assembles
 * the page area, the tab bar and the floating button, then wires them to the controller and the
 * tabs component. Awake decides which instance stays in the static Instance pointer. The button's
 * behaviour finds the panel through that pointer, so presses have no effect while it is null.
 */
#include "framework/measurement/AdminPanelController.h"

#include "framework/measurement/adminpanel/AdNetworksPage.h"
#include "framework/measurement/adminpanel/EventsPage.h"
#include "framework/measurement/adminpanel/LogPage.h"
#include "framework/measurement/adminpanel/MLPage.h"
#include "framework/measurement/adminpanel/PanelUi.h"
#include "framework/measurement/adminpanel/RemoteConfigPage.h"
#include "framework/measurement/adminpanel/Tabs.h"

#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace ZeltoAdminPanel::Scripts {

using namespace Engine;

namespace {
// Also feeds the inset of the page area in Build (110 + 10 = 120), so the bar and the pages change
// together.
constexpr float TabBarHeight = 110;

// Handed to TabsController as a template function. The caption starts empty here, and the texts
// are in the list that pages() returns.
GameObject* buildTabButton(GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>("TabButton", parent);
    auto* image = Ui::Box(go, Ui::Unselected);
    auto* toggle = go->AddComponent<Toggle>();
    toggle->targetGraphic = image;
    // Sets the starting state without notifying listeners, so building a button does not count as
    // a selection.
    toggle->SetIsOnWithoutNotify(false);
    auto* element = go->AddComponent<TabButtonElement>();
    element->toggle = toggle;
    element->caption = Ui::Label(Ui::Fill("Caption", go), "", 30, TextAnchor::MiddleCenter);
    go->AddComponent<ToggleColorChanger>()->Bind(toggle, image);
    return go;
}

std::vector<TabPageConfiguration> pages() {
    return {{&AnalyticsEventsPage::Build, "Events"},
            {&LogPage::Build, "Log"},
            {&RemoteConfigPage::Build, "Remote Config"},
            {&AdNetworksPage::Build, "Ad Networks"},
            {&MLPage::Build, "ML"}};
}

// A child of the canvas root rather than of the panel, so it stays visible and can reopen the
// panel after hiding it.
GameObject* buildFloatingButton(GameObject* root) {
    auto* go = Ui::Rect("AdminPanelButton", root, {0, 0}, {150, 150});
    RectOf(go)->SetAnchors({0, 0}, {0, 0});
    RectOf(go)->SetAnchoredPosition({100, 420});
    Ui::Box(go, Ui::Html("#c0392bdd"));
    Ui::Label(Ui::Fill("Caption", go), "ADMIN", 34, TextAnchor::MiddleCenter);
    go->AddComponent<AdminPanelToggleBehaviour>();
    return go;
}
}  // namespace

const Prefab& AdminPanelController::CanvasResource() {
    // A prefab registered earlier wins. The dereference after registration relies on
    // RegisterPrefab making the name loadable at once.
    if (const Prefab* registered = Resources::Load(ResourceName)) return *registered;
    Resources::RegisterPrefab(ResourceName, &AdminPanelController::Build);
    return *Resources::Load(ResourceName);
}

GameObject* AdminPanelController::Build(GameObject* parent) {
    GameObject* root = CreateCanvas(ResourceName, SortingOrder, parent);
    GameObject* panel = Ui::Fill("AdminPanelParent", root);
    Ui::Box(panel, Ui::Background);
    auto* pageContainer = Ui::Fill("Pages", panel, {0, 0, 0, TabBarHeight + 10});
    auto* tabBar = Ui::Fill("Tabs", panel);
    // Anchors span the full width at the top edge, so a size delta of 0 means the parent's width.
    RectOf(tabBar)->SetAnchors({0, 1}, {1, 1});
    RectOf(tabBar)->SetPivot({0.5f, 1});
    RectOf(tabBar)->SetSizeDelta({0, TabBarHeight});
    auto* layout = tabBar->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 6;
    layout->childControlWidth = layout->childControlHeight = true;
    tabBar->AddComponent<ToggleGroup>();
    panel->SetActive(false);
    buildFloatingButton(root);

    auto* controller = root->AddComponent<AdminPanelController>();
    controller->AdminPanelParent = panel;
    controller->AdminPanelCanvas = root->GetComponent<Canvas>();
    auto* tabs = root->AddComponent<TabsController>();
    tabs->tabButtonContainer = tabBar;
    tabs->pageContainer = pageContainer;
    tabs->tabButtonTemplate = &buildTabButton;
    tabs->configurations = pages();
    controller->Tabs = tabs;
    return root;
}

void AdminPanelController::Awake() {
    if (Instance && Instance != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    if (!gameObject()->parent()) DontDestroyOnLoad(gameObject());
}

void AdminPanelController::OnDestroy() {
    // A discarded duplicate is destroyed too and must not clear the pointer to the panel that
    // stays.
    if (Instance == this) Instance = nullptr;
}

void AdminPanelToggleBehaviour::OnPointerClick(PointerEventData&) {
    auto* panel = AdminPanelController::Instance;
    if (auto* parent = panel ? panel->AdminPanelParent.get() : nullptr) parent->SetActive(!parent->activeSelf());
}

void AdminPanelToggleBehaviour::OnDrag(PointerEventData& e) {
    auto* panel = AdminPanelController::Instance;
    auto* canvas = panel ? panel->AdminPanelCanvas.get() : nullptr;
    // Converts the drag into canvas units: at scale 2 a delta of 30 moves the button 15. A missing
    // canvas or a zero scale counts as 1, which avoids dividing by zero.
    float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
    auto* rect = RectOf(gameObject());
    rect->SetAnchoredPosition(rect->anchoredPosition() + e.delta * (1 / scale));
}

}  // namespace ZeltoAdminPanel::Scripts
