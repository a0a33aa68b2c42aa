/*
 * Creates the panel's tabs from configurations, shows and hides their pages, and holds a few small
 * widgets. TabsController makes a button and a page per configuration and keeps both by tab name.
 * A button's toggle calls back with that name, which leads to Select when it turns on and to Leave
 * when it turns off. The events page is initialised in Awake, and the others when the framework
 * reports its start.
 */
#include "framework/measurement/adminpanel/Tabs.h"

#include "framework/core/ZeltoGameManager.h"
#include "framework/measurement/adminpanel/EventsPage.h"
#include "framework/measurement/adminpanel/PanelUi.h"

#include "engine/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace ZeltoAdminPanel::Scripts {

using namespace Engine;

void TabPage::OnClosed() { Debug::Log(gameObject()->name() + " Closed"); }

// Call once per button, since each call adds another listener. Without a toggle only the name,
// callbacks and caption are set.
void TabButtonElement::Init(const TabPageConfiguration& configuration, TabCallback onSelected, TabCallback onLeft,
                            ToggleGroup* group) {
    _tabName = configuration.TabName;
    tabSelected = std::move(onSelected);
    tabLeft = std::move(onLeft);
    if (caption) caption->text = _tabName;
    if (!toggle) return;
    // Switched off before the listener is added, so the setup does not select or leave a tab.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetGroup(group);
    Ref<TabButtonElement> self(this);
    toggle->onValueChanged.AddListener([self](bool on) {
        auto* b = self.get();
        if (!b) return;
        auto& callback = on ? b->tabSelected : b->tabLeft;
        if (callback) callback(b->_tabName);
    });
}

// ---- tabs ----

void TabsController::Awake() {
    // Has to come before initPages, which finds the pages through the map filled here.
    createTabs();
    initPages(true);
    auto* root = Zelto::Common::ZeltoGameManager::Instance();
    if (!root) {
        Debug::LogWarning("[AdminPanel] No framework root object: the pages other than the events page wait.");
        return;
    }
    Ref<TabsController> self(this);
    // The handle is kept for OnDestroy. The callback tests its Ref first, as the controller may be
    // gone by the time the event arrives.
    startedHandle = root->SubscribeToZeltoSDKStartedEvent([self] {
        auto* tabs = self.get();
        if (!tabs) return;
        tabs->initPages(false);
        tabs->initialized = true;
    });
}

void TabsController::OnDestroy() {
    // Asks for the root again, as it may already be gone, and skips a zero handle.
    if (auto* root = Zelto::Common::ZeltoGameManager::Instance(); root && startedHandle)
        root->UnSubscribeToZeltoSDKStartedEvent(startedHandle);
}

// A missing button or page template does not stop the other half from being made. Names are the
// keys of both maps, so with a repeated name only the last page can be reached.
void TabsController::createTabs() {
    auto* group = tabButtonContainer ? tabButtonContainer->GetComponent<ToggleGroup>() : nullptr;
    for (const auto& configuration : configurations) {
        GameObject* button = tabButtonTemplate ? Instantiate(tabButtonTemplate, tabButtonContainer.get()) : nullptr;
        if (auto* element = button ? button->GetComponent<TabButtonElement>() : nullptr) {
            Ref<TabsController> self(this);
            element->Init(
                configuration,
                [self](const std::string& n) {
                    if (auto* t = self.get()) t->Select(n);
                },
                [self](const std::string& n) {
                    if (auto* t = self.get()) t->Leave(n);
                },
                group);
            buttons[configuration.TabName] = element;
        }
        GameObject* page =
            configuration.PageTemplate ? Instantiate(configuration.PageTemplate, pageContainer.get()) : nullptr;
        if (!page) continue;
        // Pages start hidden, until Select shows the first one below.
        page->SetActive(false);
        _pageMap[configuration.TabName] = page;
    }
    if (configurations.empty()) return;
    const std::string& first = configurations.front().TabName;
    // Shows the first page directly, so it appears even without a button. If turning the toggle on
    // then calls Select again, that merely activates an active page.
    Select(first);
    if (auto* b = TabButton(first); b && b->toggle) b->toggle->SetIsOn(true);
}

// The events page at once (the first one only), the others at the framework start.
void TabsController::initPages(bool events) {
    bool eventsDone = false;
    for (const auto& configuration : configurations) {
        GameObject* page = Page(configuration.TabName);
        auto* tab = page ? page->GetComponent<ITabPage>() : nullptr;
        if (!tab) continue;
        // Told apart by the page's type, not by its tab name, so renaming a tab does not change
        // when its page is initialised.
        bool isEvents = dynamic_cast<AnalyticsEventsPage*>(tab) != nullptr;
        if (events && isEvents && !eventsDone) {
            tab->Init();
            eventsDone = true;
        } else if (!events && !isEvents) {
            tab->Init();
        }
    }
}

// Null for an unknown name; Select and Leave then do nothing.
GameObject* TabsController::Page(const std::string& tabName) const {
    auto it = _pageMap.find(tabName);
    return it == _pageMap.end() ? nullptr : it->second.get();
}

TabButtonElement* TabsController::TabButton(const std::string& tabName) const {
    auto it = buttons.find(tabName);
    return it == buttons.end() ? nullptr : it->second.get();
}

void TabsController::Select(const std::string& tabName) {
    if (auto* page = Page(tabName)) page->SetActive(true);
}

void TabsController::Leave(const std::string& tabName) {
    auto* page = Page(tabName);
    if (!page) return;
    page->SetActive(false);
    // Runs after the page is hidden, so an OnClosed override finds its object inactive.
    if (auto* tab = page->GetComponent<ITabPage>()) tab->OnClosed();
}

// ---- small widgets ----

void ExpandableUI::Flip() {
    if (!content) return;
    content->SetActive(!content->activeSelf());
    // Called after the change, because listeners such as the features view read the content's new
    // active state to work out heights.
    if (onFlipped) onFlipped();
}

void ExpandableUI::OnPointerClick(PointerEventData&) { Flip(); }

void ToggleColorChanger::Bind(Toggle* t, Image* i) {
    toggle = t;
    image = i;
    if (!toggle) return;
    Ref<ToggleColorChanger> self(this);
    toggle->onValueChanged.AddListener([self](bool on) {
        if (auto* c = self.get()) c->Paint(on);
    });
    // The listener reports changes only, so the current state is painted once here.
    Paint(toggle->isOn());
}

void ToggleColorChanger::Paint(bool on) {
    if (image) image->color = on ? Ui::Selected : Ui::Unselected;
}

void DropDownFixer::FixDropDown(GameObject* list) {
    // A null list, or one without a Canvas, is left alone.
    if (auto* canvas = list ? list->GetComponent<Canvas>() : nullptr) canvas->overrideSorting = false;
}

}  // namespace ZeltoAdminPanel::Scripts
