/*
 * Builds the page with its bar of sub-tabs and one shared scroll view, and switches between the
 * sub-tabs. Build creates the frame and lists the tabs, while their buttons and contents wait for
 * Init, which connects each click to Select and opens the first tab. A press travels through
 * SendClickEvent and TabClicked to Select. Dismissed contents are hidden, not destroyed, and Show
 * runs again at each selection.
 */
#include "framework/measurement/adminpanel/MLPage.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace ZeltoAdminPanel::Scripts {

using namespace Engine;

namespace {
constexpr float TabBarHeight = 90;
}

// ---- sub-tabs ----

uint64_t MLTab::AddTabClicked(ClickedHandler handler) { return TabClicked.Add(std::move(handler)); }
void MLTab::RemoveTabClicked(uint64_t handle) { TabClicked.Remove(handle); }
void MLTab::SendClickEvent() { TabClicked.Raise(*this); }

// Needs page and caption set beforehand, as Build does. Once the button exists, another call does
// nothing.
void MLTab::AddToMLPage() {
    auto* p = page.get();
    if (!p || button) return;
    auto* bar = p->tabBar.get();
    // The number of buttons already in the bar picks the slot: the second tab gets index 1 and
    // spans 1/3 to 2/3 of the width.
    float index = static_cast<float>(bar ? bar->childCount() : 0);
    auto* at = Ui::Fill(caption + "Button", bar);
    RectOf(at)->SetAnchors({index / 3, 0}, {(index + 1) / 3, 1});
    RectOf(at)->SetSizeDelta({-10, 0});
    auto* b = Ui::TextButton(at, caption, 32, Ui::Unselected);
    Ref<MLTab> self(this);
    b->onClick.AddListener([self] {
        if (auto* t = self.get()) t->SendClickEvent();
    });
    button = at;
    auto* holder = GameObject::Create<RectTransform>(caption + "Content", p->scroll.viewport->gameObject());
    content = RectOf(holder);
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    holder->SetActive(false);
    stack = Ui::EntryStack(content, 10);
}

void MLTab::Run() {
    selected = true;
    if (auto* image = button ? button->GetComponent<Image>() : nullptr) image->color = Ui::Selected;
    if (content) content->gameObject()->SetActive(true);
    // Last, so that Show fills a content that is already active.
    Show();
}

void MLTab::Dismiss() {
    selected = false;
    if (auto* image = button ? button->GetComponent<Image>() : nullptr) image->color = Ui::Unselected;
    if (content) content->gameObject()->SetActive(false);
}

// ---- page ----

GameObject* MLPage::Build(GameObject* parent) {
    auto* root = Ui::Fill("MLPage", parent);
    auto* page = root->AddComponent<MLPage>();
    auto* bar = Ui::Fill("SubTabs", root, {20, 0, 20, 0});
    RectOf(bar)->SetAnchors({0, 1}, {1, 1});
    RectOf(bar)->SetPivot({0.5f, 1});
    RectOf(bar)->SetSizeDelta({-40, TabBarHeight});
    page->tabBar = bar;
    page->scroll = Ui::List("Scroll", root, {20, 0, 20, TabBarHeight + 10}, false);
    auto add = [&](MLTab* tab, const char* caption) {
        tab->caption = caption;
        tab->page = page;
        page->tabs.push_back(tab);
    };
    add(root->AddComponent<MLDataView>(), "Data");
    add(root->AddComponent<MLFeaturesView>(), "Features");
    add(root->AddComponent<MLModelsView>(), "Models");
    return root;
}

void MLPage::Init() {
    if (initDone) return;
    initDone = true;
    Ref<MLPage> self(this);
    for (auto* tab : tabs) {
        tab->AddToMLPage();
        tab->AddTabClicked([self](IMLTab& clicked) {
            if (auto* p = self.get()) p->Select(clicked);
        });
    }
    if (!tabs.empty()) Select(*tabs.front());
}

void MLPage::Select(IMLTab& tab) {
    // The tabs share one scroll view, so it has to be pointed at this tab's content before
    // scrolling.
    if (scroll.scroll) scroll.scroll->content = tab.ContentContainer();
    for (auto* other : tabs)
        if (other != &tab) other->Dismiss();
    tab.Run();
    // After Run, because Show can change the content's height. A tab without content skips the
    // scroll.
    if (scroll.scroll && scroll.scroll->content) scroll.scroll->SetVerticalNormalizedPosition(1);
}

}  // namespace ZeltoAdminPanel::Scripts
