/*
 * Draws the answers of four player models as two-wedge pies, one row with a switch per model. A
 * tap goes through the toggle's listener to SetSwitch, which asks Probability for a number and
 * hands it to drawPie, or clears the row when switched off. The Model value, the index in Texts
 * and the index in rows are the same number, so their orders must stay in step. The rows exist
 * only after the first Show with a content container, and the methods that read them check made
 * first.
 */
#include "framework/core/ZeltoExtensions.h"
#include "framework/core/ZeltoGameManager.h"
#include "framework/measurement/MLModels.h"
#include "framework/measurement/adminpanel/MLPage.h"

#include "engine/Debug.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <exception>
#include <stdexcept>

namespace ZeltoAdminPanel::Scripts {

using namespace Engine;
using Model = MLModelsView::Model;

namespace {
constexpr float RowHeight = 240;

// The caption labels the switch and names the row object, the title appears beside a drawn pie,
// and errorName goes into the log line.
struct ModelText {
    const char* caption;
    const char* title;
    const char* errorName;
};
constexpr ModelText Texts[4] = {{"Hardcore", "Hardcore Probability", "Hardcore Model"},
                                {"High Value", "High Value Probability", "High Value Model"},
                                {"Serial Churner", "Is Serial Churner ?", "Serial Churner Model"},
                                {"Ad Tolerator", "Is Ad Tolerator ?", "Ad Tolerator Model"}};

// A white disc the wedges fill and tint.
SpritePtr wedgeSprite() {
    constexpr const char* name = "AdminPanel/PieWedge";
    // The sprite is registered under its name on first use, and later wedges share it.
    if (!Sprites::Has(name)) {
        PlaceholderArt disc;
        disc.shape = SpriteShape::Circle;
        disc.color = Color::White();
        Sprites::Register(name, disc, {200, 200});
    }
    return Sprites::Get(name);
}

// Turns an absent model into an exception that SetSwitch reports. The reference is valid only
// while the caller's shared_ptr lives; Probability uses it within the same expression, which keeps
// a temporary pointer alive long enough.
template <class T>
const T& present(const std::shared_ptr<T>& model) {
    if (!model) throw std::runtime_error("the model is not there");
    return *model;
}
}  // namespace

// Throws when the game manager, the ML module or the model is absent, so a caller other than
// SetSwitch needs its own catch.
float MLModelsView::Probability(Model model) {
    auto* root = Zelto::Common::ZeltoGameManager::Instance();
    auto ml = root ? root->MLManager() : nullptr;
    if (!ml) throw std::runtime_error("the ML module is not there");
    switch (model) {
        case Model::Hardcore: return present(ml->HardcoreUserModel()).Probability();
        case Model::HighValue: return present(ml->HighValueUserModel()).Probability();
        // A yes or no answer becomes 1 or 0, so the pie is a single colour: a true answer fills
        // the first wedge and leaves the second empty.
        case Model::SerialChurner: return present(ml->SerialChurnerModel()).IsSerialChurner() ? 1.0f : 0.0f;
        case Model::AdTolerator: return present(ml->AdToleratorModel()).IsAdTolerator() ? 1.0f : 0.0f;
    }
    // Reached only with a value outside the four enumerators.
    return 0;
}

void MLModelsView::makeRows() {
    made = true;
    for (int m = 0; m < 4; ++m) {
        Row& row = rows[m];
        auto* go =
            GameObject::Create<RectTransform>(std::string(Texts[m].caption) + "Row", ContentContainer()->gameObject());
        auto* at = Ui::Rect("Switch", go, {0, 0}, {300, 90});
        RectOf(at)->SetAnchors({0, 0.5f}, {0, 0.5f});
        // Set after the anchors, because the position is measured from them. The same holds for
        // the pie, value and title below.
        RectOf(at)->SetAnchoredPosition({160, 0});
        row.toggle = Ui::Switch(at, Texts[m].caption, 28);
        Ref<MLModelsView> self(this);
        row.toggle->onValueChanged.AddListener([self, m](bool on) {
            if (auto* v = self.get()) v->SetSwitch(static_cast<Model>(m), on);
        });
        row.pie = Ui::Rect("Pie", go, {0, 0}, {200, 200});
        RectOf(row.pie)->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        RectOf(row.pie)->SetAnchoredPosition({-20, 0});
        auto* value = Ui::Rect("Value", go, {0, 30}, {300, 60});
        RectOf(value)->SetAnchors({1, 0.5f}, {1, 0.5f});
        RectOf(value)->SetAnchoredPosition({-170, 30});
        row.value = Ui::Label(value, "", 30, TextAnchor::MiddleLeft);
        auto* title = Ui::Rect("Title", go, {0, -30}, {300, 60});
        RectOf(title)->SetAnchors({1, 0.5f}, {1, 0.5f});
        RectOf(title)->SetAnchoredPosition({-170, -30});
        row.title = Ui::Label(title, "", 28, TextAnchor::MiddleLeft);
        // Rows are 240 high with the tab's spacing of 10, so they start at 0, -250, -500 and -750,
        // and the content ends up 990 high.
        stack.Add(RectOf(go), RowHeight);
    }
}

void MLModelsView::Show() {
    if (!made && ContentContainer()) makeRows();
}

// Handles both a tap and a call from code. Before the rows exist the request is dropped, not
// remembered.
void MLModelsView::SetSwitch(Model model, bool on) {
    if (!made) return;
    Row& row = rows[static_cast<int>(model)];
    // After a tap the toggle already agrees. After a call from code it is brought in line without
    // notifying, otherwise its listener would enter SetSwitch again.
    if (row.toggle->isOn() != on) row.toggle->SetIsOnWithoutNotify(on);
    if (!on) {
        row.locked = false;
        removePie(row);
        return;
    }
    // A row that is already on keeps its pie, so a second "on" does not ask the model again. To
    // refresh the number, switch the row off and on.
    if (row.locked) return;
    row.locked = true;
    try {
        drawPie(row, Probability(model));
        // Set after drawPie, which clears the title through removePie.
        row.title->text = Texts[static_cast<int>(model)].title;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[Admin Panel] Error trying to get probability for ") +
                        Texts[static_cast<int>(model)].errorName + ": " + e.what());
        // Back to the off state without notifying; clearing locked lets the next tap try again.
        row.toggle->SetIsOnWithoutNotify(false);
        row.locked = false;
        removePie(row);
    }
}

// Takes p as a share from 0 to 1. With p = 0.25 the wedges fill 0.25 and 0.75, and the second is
// turned by -90 degrees to start where the first ends.
void MLModelsView::drawPie(Row& row, float p) {
    removePie(row);
    const float fills[2] = {p, 1 - p};
    for (int w = 0; w < 2; ++w) {
        auto* wedge = Ui::Fill(w == 0 ? "Wedge" : "RestWedge", row.pie);
        auto* image = Ui::Box(wedge, wedgeColors[w]);
        image->sprite = wedgeSprite();
        image->type = Image::Type::Filled;
        image->fillMethod = Image::FillMethod::Radial360;
        image->SetFillAmount(fills[w]);
        image->raycastTarget = false;
        wedge->transform()->localEulerAngles.z = w == 0 ? 0 : -360 * p;
    }
    row.value->text = Zelto::Common::ZeltoExtensions::ToInvariantFixedPointString(p);
}

// Also clears both texts, so a row that is off shows neither number nor title.
void MLModelsView::removePie(Row& row) {
    for (int i = row.pie->childCount() - 1; i >= 0; --i) {
        auto* wedge = row.pie->GetChild(i);
        // Wedges and WedgeTurn count active children only, so a destroyed wedge is switched off
        // too and cannot be counted while it is still in the list.
        wedge->SetActive(false);
        Destroy(wedge);
    }
    row.value->text.clear();
    row.title->text.clear();
}

bool MLModelsView::SwitchOn(Model model) const { return made && rows[static_cast<int>(model)].toggle->isOn(); }

std::vector<float> MLModelsView::Wedges(Model model) const {
    std::vector<float> out;
    if (!made) return out;
    const Row& row = rows[static_cast<int>(model)];
    // The first wedge is created first, so the result is p followed by 1 - p.
    for (int i = 0; i < row.pie->childCount(); ++i)
        if (auto* image = row.pie->GetChild(i)->GetComponent<Image>(); image && row.pie->GetChild(i)->activeSelf())
            out.push_back(image->fillAmount);
    return out;
}

float MLModelsView::WedgeTurn(Model model) const {
    if (!made) return 0;
    const Row& row = rows[static_cast<int>(model)];
    // Searching from the end finds the second wedge, the last one drawn. Without an active wedge
    // the turn is 0.
    for (int i = row.pie->childCount() - 1; i >= 0; --i)
        if (row.pie->GetChild(i)->activeSelf()) return row.pie->GetChild(i)->transform()->localEulerAngles.z;
    return 0;
}

std::string MLModelsView::ValueText(Model model) const { return made ? rows[static_cast<int>(model)].value->text : ""; }
std::string MLModelsView::TitleText(Model model) const { return made ? rows[static_cast<int>(model)].title->text : ""; }

}  // namespace ZeltoAdminPanel::Scripts
