#pragma once
// The player models' page: three sub-tabs in one scroll view. The data view lists a timeline's
// entries as blocks (the newest at the top), the features view the 31 features, the models view
// four switches, each drawing its model's probability as a two-wedge pie. Main thread.
#include "framework/measurement/adminpanel/PanelUi.h"
#include "framework/measurement/adminpanel/Tabs.h"

#include "engine/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
}

namespace Zelto::Common::Classes::ML {
class CollectionEntry;
class BaseCollectionContainer;
}  // namespace Zelto::Common::Classes::ML

namespace ZeltoAdminPanel::Scripts {

class MLPage;

// A sub-tab of the ML page.
class IMLTab {
public:
    using ClickedHandler = std::function<void(IMLTab& tab)>;
    virtual ~IMLTab() = default;
    virtual uint64_t AddTabClicked(ClickedHandler handler) = 0;
    virtual void RemoveTabClicked(uint64_t handle) = 0;
    virtual Engine::GameObject* MlPageElement() = 0;  // its button on the page
    virtual Engine::RectTransform* ContentContainer() = 0;
    virtual void SendClickEvent() = 0;
    virtual void AddToMLPage() = 0;  // puts its button and its content on its page
    virtual void Run() = 0;
    virtual void Dismiss() = 0;
};

// What the three sub-tabs share: a button coloured by selection and a content container.
class MLTab : public Engine::Component, public IMLTab {
public:
    std::string caption;
    Engine::Ref<MLPage> page;

    uint64_t AddTabClicked(ClickedHandler handler) override;
    void RemoveTabClicked(uint64_t handle) override;
    Engine::GameObject* MlPageElement() override { return button.get(); }
    Engine::RectTransform* ContentContainer() override { return content; }
    void SendClickEvent() override;
    void AddToMLPage() override;
    void Run() override;
    void Dismiss() override;
    bool Selected() const { return selected; }

protected:
    virtual void Show() = 0;  // fills the content when the sub-tab is run
    Ui::EntryStack stack;

private:
    Engine::Event<IMLTab&> TabClicked;
    Engine::Ref<Engine::GameObject> button;
    Engine::RectTransform* content = nullptr;
    bool selected = false;
};

class MLPage : public TabPage {
public:
    Engine::Ref<Engine::GameObject> tabBar;
    Ui::ScrollList scroll;
    std::vector<MLTab*> tabs;  // data, features, models

    static Engine::GameObject* Build(Engine::GameObject* parent);

    void Init() override;
    // Scrolls to the top, dismisses the other sub-tabs, shows this one's content and runs it.
    void Select(IMLTab& tab);
    template <class T>
    T* Tab() const {
        for (auto* t : tabs)
            if (auto* found = dynamic_cast<T*>(t)) return found;
        return nullptr;
    }

private:
    bool initDone = false;
};

class MLDataView : public MLTab {
public:
    static constexpr const char* TimelineNames[5] = {"Session", "Level", "Banner", "Interstitial", "Rewarded"};

    // Rebuilds the list with one block per entry of the timeline at that position, the newest first.
    void ShowTimeline(int index);
    int Timeline() const { return timeline; }
    std::vector<std::string> Blocks() const;  // the blocks' texts, top first

    // A block's lines for the details the entry has.
    static std::vector<std::string> BlockLines(const Zelto::Common::Classes::ML::CollectionEntry& entry);

protected:
    void Show() override { ShowTimeline(timeline); }

private:
    void makeButtons();
    Engine::Ref<Engine::GameObject> buttons;
    std::vector<Engine::Text*> blocks;
    int timeline = 0;
};

class MLFeaturesView : public MLTab {
public:
    std::vector<std::string> Lines() const;

protected:
    void Show() override;

private:
    void makeGroups();
    void restack();
    struct Group {
        Engine::GameObject* object = nullptr;
        Engine::Text* line = nullptr;
    };
    std::vector<Group> groups;
};

class MLModelsView : public MLTab {
public:
    enum class Model { Hardcore = 0, HighValue = 1, SerialChurner = 2, AdTolerator = 3 };
    Engine::Color wedgeColors[2] = {Ui::Html("#2ecc71ff"), Ui::Html("#e74c3cff")};

    // Turning a switch on draws its model's pie; off removes it. A model that fails logs its
    // error, and its switch goes off.
    void SetSwitch(Model model, bool on);
    bool SwitchOn(Model model) const;
    // The two wedges' fill amounts and the second one's turn; empty while the switch is off.
    std::vector<float> Wedges(Model model) const;
    float WedgeTurn(Model model) const;
    std::string ValueText(Model model) const;
    std::string TitleText(Model model) const;
    // The model's probability: the logistic models' own, 1 or 0 for the threshold models.
    static float Probability(Model model);

protected:
    void Show() override;

private:
    struct Row {
        Engine::Toggle* toggle = nullptr;
        Engine::GameObject* pie = nullptr;
        Engine::Text* value = nullptr;
        Engine::Text* title = nullptr;
        bool locked = false;
    };
    void makeRows();
    void drawPie(Row& row, float p);
    void removePie(Row& row);
    Row rows[4];
    bool made = false;
};

}  // namespace ZeltoAdminPanel::Scripts
