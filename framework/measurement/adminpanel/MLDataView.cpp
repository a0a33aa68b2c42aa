/*
 * Shows one of the ML manager's timelines at a time as blocks of text, with the last entry of the
 * collection on top. ShowTimeline rebuilds the whole view: it destroys the old blocks, resets the
 * stack, puts the button row back and adds one block per entry. BlockLines derives the text from
 * the details an entry carries, so the same view serves sessions, levels and ads. Each button
 * passes its index, which timelineAt turns into a container.
 */
#include "framework/core/ZeltoExtensions.h"
#include "framework/core/ZeltoGameManager.h"
#include "framework/measurement/MLContainers.h"
#include "framework/measurement/adminpanel/MLPage.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ZeltoAdminPanel::Scripts {

using namespace Engine;
using namespace Zelto::Common::Classes::ML;
using Zelto::Common::ZeltoExtensions;

namespace {
constexpr float ButtonsHeight = 80;
constexpr int FontSize = 26;

std::string flag(bool v) { return ZeltoExtensions::BoolText(v); }
// Integer division drops the fraction: 1999 ms shows as 1.
std::string seconds(int64_t ms) { return std::to_string(ms / 1000); }
// A time of zero or less counts as not set and prints as "---" instead of a date.
std::string instant(int64_t ms) { return ms <= 0 ? "---" : ZeltoExtensions::ToDateTime(ms).ToString(); }
std::string coloured(const char* label, const char* color, int64_t ms) {
    return std::string(label) + "<color=" + color + ">" + instant(ms) + "</color>";
}

const char* levelColor(LevelState state) {
    switch (state) {
        case LevelState::NotStarted: return "#ffff00ff";
        case LevelState::Running: return "#0000ffff";
        case LevelState::Success: return "#008000ff";
        case LevelState::Failed: return "#ff0000ff";
        case LevelState::Churned: return "#808000ff";
        case LevelState::Unknown: return "#c0c0c0ff";
    }
    // Reached only by a value outside the enumerators, which gets the same grey as Unknown.
    return "#c0c0c0ff";
}

void timeLines(const TimeDetail& t, std::vector<std::string>& out) {
    out.push_back("Started At: " + instant(t.StartedAt()));
    out.push_back("Finished At: " + instant(t.FinishedAt()));
    out.push_back("Running: " + flag(t.IsRunning()));
    out.push_back("Total Duration: " + seconds(t.GetTotalDuration()) + " sec");
    out.push_back("Inactive Duration: " + seconds(t.GetInactiveDuration()) + " sec");
    out.push_back("Online Duration: " + seconds(t.GetOnlineDuration()) + " sec");
    out.push_back("Offline Duration: " + seconds(t.GetOfflineDuration()) + " sec");
}

void adLines(const AdvertisementDetail& a, std::vector<std::string>& out) {
    out.push_back(std::string("Ad Type: ") + Name(a._adType));
    out.push_back(std::string("Ad State: ") + Name(a._adState));
    out.push_back("Ad Unit ID: " + a._adUnitID);
    out.push_back("Churned: " + flag(a._churned));
    out.push_back("Clicked: " + flag(a._clicked));
    out.push_back("Context: " + a._context);
    out.push_back("Rewarded: " + flag(a._rewarded));
    out.push_back("NetworkName: " + a._networkName);
    out.push_back("PlacementID: " + a._placementID);
    // std::to_string would cut a floating-point price to six decimals, turning 0.0000004 into
    // 0.000000.
    out.push_back("Price: " + ZeltoExtensions::ToInvariantGeneralString(a._price));
    out.push_back("Priority: " + std::to_string(a._priority));
    // Each of these steps has its own line, so one that has not happened still appears, as a
    // coloured "---".
    out.push_back(coloured("Requested At: ", "#ffff00ff", a._requestedAt));
    out.push_back(coloured("Load Success At: ", "#008000ff", a._loadSuccessAt));
    out.push_back(coloured("Load Fail At: ", "#ff0000ff", a._loadFailAt));
    out.push_back(coloured("Trigger At At: ", "#00ffffff", a._triggeredAt));
    out.push_back(coloured("Impression At: ", "#00ff00ff", a._impressionAt));
    out.push_back(coloured("Expired At: ", "#808080ff", a._expiredAt));
    out.push_back(coloured("Dismissed At: ", "#808000ff", a._dismissedAt));
}

// Returns null when there is no game manager or ML manager, or when the index is outside 0 to 4.
// The order of the cases has to match TimelineNames, since button i shows name i and asks for
// container i.
std::shared_ptr<BaseCollectionContainer> timelineAt(int index) {
    auto* root = Zelto::Common::ZeltoGameManager::Instance();
    auto ml = root ? root->MLManager() : nullptr;
    if (!ml) return nullptr;
    switch (index) {
        case 0: return ml->SessionCollectionContainer();
        case 1: return ml->LevelCollectionContainer();
        case 2: return ml->BannerAdCollectionContainer();
        case 3: return ml->InterstitialAdCollectionContainer();
        case 4: return ml->RewardedAdCollectionContainer();
        default: return nullptr;
    }
}
}  // namespace

// An entry need not have every detail; one it lacks yields null and adds no lines. An entry with
// an identifier, a level and a time detail gives 1 + 3 + 7 = 11 lines.
std::vector<std::string> MLDataView::BlockLines(const CollectionEntry& entry) {
    std::vector<std::string> out;
    if (auto* id = entry.GetDetail<IdentifierDetail>()) out.push_back("ID: " + std::to_string(id->EntryID()));
    if (auto* level = entry.GetDetail<LevelDetail>()) {
        out.push_back(std::string("LevelState: <color=") + levelColor(level->LevelState()) + ">" +
                      Name(level->LevelState()) + "</color>");
        out.push_back("Retried: " + flag(level->Retried()));
        out.push_back("Skipped: " + flag(level->Skipped()));
    }
    if (auto* time = entry.GetDetail<TimeDetail>()) timeLines(*time, out);
    if (auto* ad = entry.GetDetail<AdvertisementDetail>()) adLines(*ad, out);
    return out;
}

void MLDataView::makeButtons() {
    // ShowTimeline has checked the content container before it calls this, so it is used here
    // without a test.
    auto* row = GameObject::Create<RectTransform>("Timelines", ContentContainer()->gameObject());
    for (int i = 0; i < 5; ++i) {
        auto* at = Ui::Fill(std::string(TimelineNames[i]) + "Button", row);
        // Button 1 spans 0.2 to 0.4 of the row. The float divisor matters: with integers i / 5
        // would be 0 for every button. The size delta below then makes each button 8 units
        // narrower than its share.
        RectOf(at)->SetAnchors({i / 5.0f, 0}, {(i + 1) / 5.0f, 1});
        RectOf(at)->SetSizeDelta({-8, 0});
        auto* button = Ui::TextButton(at, TimelineNames[i], 26, Ui::Unselected);
        Ref<MLDataView> self(this);
        // The index is captured by value because the loop variable is gone by the time a button is
        // pressed.
        button->onClick.AddListener([self, i] {
            if (auto* v = self.get()) v->ShowTimeline(i);
        });
    }
    buttons = row;
}

void MLDataView::ShowTimeline(int index) {
    if (!ContentContainer()) return;
    if (!buttons) makeButtons();
    timeline = index;
    for (auto* block : blocks) Destroy(block->gameObject());
    // These pointers are useless once their objects are destroyed, so the list is emptied at once
    // and Blocks does not read them.
    blocks.clear();
    stack.Reset();
    // The reset also forgot the button row, so it goes back in first, at the top. This comes
    // before the container check, so a timeline without a container still leaves the buttons to
    // choose another.
    stack.Add(RectOf(buttons.get()), ButtonsHeight);
    auto container = timelineAt(index);
    if (!container) return;
    const auto& entries = container->Collection().Entries();
    // Walks the collection backwards, so the entry added last is read first.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        std::string text;
        // The line break goes in front of every line but the first, so a block neither starts nor
        // ends with an empty line.
        for (const auto& line : BlockLines(**it)) text += (text.empty() ? "" : "\n") + line;
        blocks.push_back(Ui::AddLine(stack, "Block", text, FontSize, false));
    }
    // The blocks were added without growing the list; its size is brought up to date once, after
    // the last of them.
    stack.Grow();
}

std::vector<std::string> MLDataView::Blocks() const {
    std::vector<std::string> out;
    for (const auto* block : blocks) out.push_back(block->text);
    return out;
}

}  // namespace ZeltoAdminPanel::Scripts
