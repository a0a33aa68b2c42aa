/*
 * Shows one line per ML feature with its current value. The first show with a content container
 * builds a group for each key, and every show rewrites the lines in place. Groups are kept in key
 * order, so an index in groups is also the feature key. A tap on a header folds its line through
 * ExpandableUI, whose callback stacks the groups again.
 */
#include "framework/core/ZeltoExtensions.h"
#include "framework/measurement/MLFeatures.h"
#include "framework/measurement/adminpanel/MLPage.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ZeltoAdminPanel::Scripts {

using namespace Engine;
using namespace Zelto::Common::Classes::ML;

namespace {
constexpr float HeaderHeight = 44;
constexpr float LineHeight = 40;
}  // namespace

// One group per feature key: its name, which folds the line away, and the line.
void MLFeaturesView::makeGroups() {
    for (int32_t k = 0; k < FeatureCount; ++k) {
        const char* name = Name(static_cast<HardcodedFeatureKeys>(k));
        auto* group = GameObject::Create<RectTransform>(std::string("Group") + name, ContentContainer()->gameObject());
        auto* header = Ui::Fill("Header", group);
        RectOf(header)->SetAnchors({0, 1}, {1, 1});
        RectOf(header)->SetPivot({0.5f, 1});
        RectOf(header)->SetSizeDelta({0, HeaderHeight});
        // Label turns raycasts off, and the header has no box behind it, so its own text has to
        // take the tap.
        Ui::Label(header, name, 28, TextAnchor::MiddleLeft, Ui::Html("#c0c0c0ff"))->raycastTarget = true;
        auto* line = Ui::Fill("Line", group);
        RectOf(line)->SetAnchors({0, 1}, {1, 1});
        RectOf(line)->SetPivot({0.5f, 1});
        RectOf(line)->SetSizeDelta({0, LineHeight});
        RectOf(line)->SetAnchoredPosition({0, -HeaderHeight});
        auto* expandable = header->AddComponent<ExpandableUI>();
        expandable->content = line;
        Ref<MLFeaturesView> self(this);
        expandable->onFlipped = [self] {
            if (auto* v = self.get()) v->restack();
        };
        groups.push_back({group, Ui::Label(line, "", 28, TextAnchor::MiddleLeft)});
    }
}

// Heights depend on which lines are active: an open group takes 44 + 40 = 84 units, a folded one
// 44. With the tab's spacing of 10, an open first group puts the second at -94.
void MLFeaturesView::restack() {
    stack.Reset();
    for (const auto& g : groups)
        stack.Add(RectOf(g.object), HeaderHeight + (g.line->gameObject()->activeSelf() ? LineHeight : 0), false);
    stack.Grow();
}

void MLFeaturesView::Show() {
    if (!ContentContainer()) return;
    if (groups.empty()) makeGroups();
    // Values are read on each call, so running the tab again refreshes them, folded lines
    // included.
    for (int32_t k = 0; k < FeatureCount; ++k) {
        auto key = static_cast<HardcodedFeatureKeys>(k);
        groups[k].line->text =
            std::string("    ") + Name(key) + " = <color=#00ff00ff>" +
            Zelto::Common::ZeltoExtensions::ToInvariantGeneralString(MLFeaturesMVP::GetFeatureValue(key)) + "</color>";
    }
    restack();
}

std::vector<std::string> MLFeaturesView::Lines() const {
    std::vector<std::string> out;
    for (const auto& g : groups) out.push_back(g.line->text);
    return out;
}

}  // namespace ZeltoAdminPanel::Scripts
