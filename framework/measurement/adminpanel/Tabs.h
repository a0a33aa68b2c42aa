#pragma once
// The admin panel's tabs: one tab button and one page per configuration, the pages' contract and
// the small widgets the pages use.
#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Engine {
class Image;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace Engine

namespace ZeltoAdminPanel::Scripts {

// A page's template and its key, which is also its tab button's caption.
struct TabPageConfiguration {
    Engine::Prefab PageTemplate;
    std::string TabName;
};

// Every page of the panel.
class ITabPage {
public:
    virtual ~ITabPage() = default;
    virtual void Init() = 0;
    virtual void OnClosed() = 0;
};

// A page component: closing it logs its object's name + " Closed".
class TabPage : public Engine::Component, public ITabPage {
public:
    void OnClosed() override;
};

class TabButtonElement : public Engine::Component {
public:
    using TabCallback = std::function<void(const std::string& tabName)>;

    Engine::Toggle* toggle = nullptr;
    Engine::Text* caption = nullptr;

    // Shows the tab's name; turning the toggle on selects the tab, turning it off leaves it.
    void Init(const TabPageConfiguration& configuration, TabCallback onSelected, TabCallback onLeft,
              Engine::ToggleGroup* group);
    const std::string& TabName() const { return _tabName; }

private:
    std::string _tabName;
    TabCallback tabSelected, tabLeft;
};

class TabsController : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> tabButtonContainer;
    Engine::Ref<Engine::GameObject> pageContainer;
    std::vector<TabPageConfiguration> configurations;
    Engine::Prefab tabButtonTemplate;  // an object with a TabButtonElement

    bool Initialized() const { return initialized; }
    Engine::GameObject* Page(const std::string& tabName) const;
    TabButtonElement* TabButton(const std::string& tabName) const;
    void Select(const std::string& tabName);
    void Leave(const std::string& tabName);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void createTabs();
    void initPages(bool events);

    std::map<std::string, Engine::Ref<Engine::GameObject>> _pageMap;
    std::map<std::string, Engine::Ref<TabButtonElement>> buttons;
    bool initialized = false;
    uint64_t startedHandle = 0;
};

// A collapsible section: Flip shows or hides its content.
class ExpandableUI : public Engine::Component, public Engine::IPointerClickHandler {
public:
    Engine::Ref<Engine::GameObject> content;
    std::function<void()> onFlipped;

    void Flip();
    void OnPointerClick(Engine::PointerEventData& e) override;
};

// Paints its image "#292929" while its toggle is on, "#151515" while off.
class ToggleColorChanger : public Engine::Component {
public:
    Engine::Toggle* toggle = nullptr;
    Engine::Image* image = nullptr;

    void Bind(Engine::Toggle* toggle, Engine::Image* image);
    void Paint(bool on);
};

class DropDownFixer {
public:
    // An opened drop-down list's canvas stops overriding the sorting order.
    static void FixDropDown(Engine::GameObject* list);
};

}  // namespace ZeltoAdminPanel::Scripts
