/*
 * Fetches the player's draw history once, then pages through it locally. The reply lands in
 * _response, currentResult picks an index valid in both of its lists, and showResults rebuilds the
 * page from that pair. Winning lines are worked out here by matching each played line against the
 * drawn numbers and symbols, pricing the counts from Table and sorting. A routine that runs one
 * frame after each rebuild decides whether the "no lines" note appears.
 */
#include "draws/DrawResults.h"

#include "backend/AWS.h"
#include "backend/FacebookManager.h"
#include "draws/BonusSprites.h"
#include "draws/DrawsAssets.h"
#include "draws/Line.h"
#include "shell/PopupsManager.h"

#include "framework/core/ZeltoExtensions.h"

#include "wire/draws/LineRules.h"

#include "engine/DateTime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>

using namespace Engine;

namespace {

// By numbers matched, then symbols matched.
constexpr std::array<std::array<DrawResults::Prize, LineRules::Symbols + 1>, LineRules::Numbers + 1> Table = {{
    {{{0, 0}, {0, 0}, {1, 5000}}},
    {{{0, 0}, {1, 500}, {1, 10000}}},
    {{{1, 1000}, {1, 2000}, {1, 100000}}},
    {{{1, 20000}, {1, 50000}, {1, 500000}}},
    {{{1, 250000}, {2, 2}, {2, 5}}},
    {{{2, 50}, {2, 100}, {3, 0}}},
}};

std::array<int32_t, LineRules::Numbers> DrawnNumbers(const DrawResults::DrawResponse& d) {
    return {d.number1, d.number2, d.number3, d.number4, d.number5};
}

template <class List, class T>
bool Contains(const List& list, const T& value) {
    // The bool result is added up as 0 or 1 by WinningLines.
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Bounds are checked first because the counts index Table directly. Three numbers and one symbol
// read Table[3][1], type 1 with amount 50000; counts out of range give type 0, which WinningLines
// drops.
DrawResults::Prize DrawResults::PrizeFor(int numbers, int symbols) {
    if (numbers < 0 || numbers > LineRules::Numbers || symbols < 0 || symbols > LineRules::Symbols) return {};
    return Table[numbers][symbols];
}

std::vector<DrawResults::WinningLineData> DrawResults::WinningLines(const DrawResponse& draw,
                                                                    const StateResponse& state) {
    std::vector<WinningLineData> out;
    const auto drawn = DrawnNumbers(draw);
    for (const auto& line : state.lines) {
        int numbers = 0;
        // Counts drawn numbers found in the line, so a number repeated within the line still
        // scores once. With 4, 9, 17, 20, 31 drawn, a line holding 9, 20 and 31 scores 3.
        for (int32_t n : drawn) numbers += Contains(line.numbers, n);
        // Names compare as received: an unknown name matches only the same text.
        int symbols = Contains(line.bonus, draw.bonus1) + Contains(line.bonus, draw.bonus2);
        Prize p = PrizeFor(numbers, symbols);
        if (p.type) out.push_back({line, p.amount, p.type});
    }
    // Type outranks amount: a cash prize of 50 comes before 250000 tokens, and a jackpot, whose
    // amount is 0, comes before both.
    std::stable_sort(out.begin(), out.end(), [](const WinningLineData& a, const WinningLineData& b) {
        return a._type != b._type ? a._type > b._type : a._amount > b._amount;
    });
    return out;
}

// The day is added before formatting, so an instant of 0 reads "02/01/70".
std::string DrawResults::DateLabel(int64_t dateMs) {
    return DateTime::FromUnixMs(DrawsAssets::ShownDate(dateMs)).ToString("dd/MM/yy");
}

// An index below this count is valid in both lists, which is why the paging and showResults test
// against it rather than against either list's size.
int DrawResults::DrawCount() const {
    return static_cast<int>(std::min(_response.draws.size(), _response.states.size()));
}

void DrawResults::getHistoryResults() {
    if (!AWS::Instance) return;
    // The reply may arrive after this component is gone, so the callback holds a Ref and checks it
    // instead of capturing `this`.
    Ref<DrawResults> self(this);
    AWS::Instance->CallLambdaFunctionWithTypedCallback<GetHistoryResponse>(
        getHistoryFunction, GetHistoryRequest{FacebookManager::FBid()},
        [self](const AWS::ErrorText& err, const GetHistoryResponse& reply) {
            if (auto* me = self.get()) me->OnGetHistoryReturned(err, reply);
        });
    if (PopupsManager::instance) PopupsManager::instance->showLoading(false, PopupsManager::DefaultLoadingText);
}

// On an error the earlier _response and currentResult are kept and nothing is redrawn. On success
// showResults hides the loading popup, so each path closes it.
void DrawResults::OnGetHistoryReturned(const std::optional<std::string>& err, const GetHistoryResponse& response) {
    if (AWS::IsError(err)) {
        if (empty) empty->SetActive(true);
        if (PopupsManager::instance) PopupsManager::instance->hideLoading();
        return;
    }
    if (empty) empty->SetActive(false);
    _response = response;
    // Opens on the last entry of the reply. With no draws this gives -1, which showResults treats
    // as nothing to show.
    currentResult = DrawCount() - 1;
    showResults();
}

void DrawResults::showNext() {
    // The negative test keeps the -1 of an empty history from being stepped to 0.
    if (currentResult < 0 || currentResult >= DrawCount() - 1) return;
    ++currentResult;
    showResults();
}

void DrawResults::showPrevious() {
    if (currentResult <= 0 || currentResult >= DrawCount()) return;
    --currentResult;
    showResults();
}

// Clears the old rows before adding new ones, since listWinningLines only appends. It rebuilds
// everything from currentResult, so callers just set the index and call it.
void DrawResults::showResults() {
    if (_scrollviewContent) Zelto::Common::ZeltoExtensions::DestroyAllChildren(_scrollviewContent->transform());
    const int count = DrawCount();
    const bool shown = currentResult >= 0 && currentResult < count;
    if (shown) {
        const DrawResponse& d = _response.draws[currentResult];
        showDrawHeader(d);
        listWinningLines(d, _response.states[currentResult]);
    } else {
        // No past draw: an empty header.
        for (Text* label :
             {drawDate, results_number1, results_number2, results_number3, results_number4, results_number5})
            if (label) label->SetText("");
    }
    // The buttons follow the same limits as showPrevious and showNext: with three draws, index 2
    // offers only previous and index 0 only next.
    if (previousButton) previousButton->SetActive(shown && currentResult > 0);
    if (nextButton) nextButton->SetActive(shown && currentResult < count - 1);
    // Hidden at once so that the note of the previous draw doesn't linger; the routine started
    // next may show it again.
    if (noLines) noLines->SetActive(false);
    checkChildCount();
    if (PopupsManager::instance) PopupsManager::instance->hideLoading();
}

void DrawResults::showDrawHeader(const DrawResponse& d) {
    const int64_t date = DrawsAssets::ShownDate(d.Date);
    const std::string id = d.id.value_or("");
    if (drawDate) drawDate->SetText(DateLabel(d.Date));
    if (drawLogo) {
        // Any symbol other than the pound counts as USD here.
        const std::string code = DrawsAssets::CurrencySymbol() == "£" ? "GBP" : "USD";
        // A draw without an id gets oldDrawLogo. One with an id but no DrawsAssets instance leaves
        // the sprite as it was.
        if (d.id && DrawsAssets::instance)
            drawLogo->sprite = DrawsAssets::instance->getDrawLogoWithCurrency(id, code, date);
        else if (!d.id) drawLogo->sprite = oldDrawLogo;
    }
    const auto drawn = DrawnNumbers(d);
    const std::array<Text*, LineRules::Numbers> labels = {results_number1, results_number2, results_number3,
                                                          results_number4, results_number5};
    // A missing id was turned into "", which gets getDrawColor's default colour.
    const Color colour = DrawsAssets::getDrawColor(id, date);
    for (size_t i = 0; i < labels.size(); ++i) {
        if (!labels[i]) continue;
        labels[i]->SetText(Line::CellText(std::to_string(drawn[i])));
        // The colour goes on the label's parent, as the cell background is the image that holds
        // the text.
        if (auto* parent = labels[i]->gameObject()->parent())
            if (auto* cell = parent->GetComponent<Image>()) cell->color = colour;
    }
    if (results_bonus1) results_bonus1->sprite = BonusSprites::Shadowed(BonusSprites::getBonusTypeFromString(d.bonus1));
    if (results_bonus2) results_bonus2->sprite = BonusSprites::Shadowed(BonusSprites::getBonusTypeFromString(d.bonus2));
}

// WinningLines matches symbols by their received names, while the line widget takes BonusType, so
// the names are converted here for display only.
void DrawResults::listWinningLines(const DrawResponse& d, const StateResponse& s) {
    const auto drawn = DrawnNumbers(d);
    const std::vector<int> drawnNumbers(drawn.begin(), drawn.end());
    const std::vector<BonusType> drawnSymbols = {BonusSprites::getBonusTypeFromString(d.bonus1),
                                                 BonusSprites::getBonusTypeFromString(d.bonus2)};
    for (const auto& win : WinningLines(d, s)) {
        if (!_winningLineTemplate || !_scrollviewContent) break;
        GameObject* row = Instantiate(_winningLineTemplate, _scrollviewContent);
        Transform* t = row->transform();
        t->localPosition.z = 0;
        t->localEulerAngles = {};
        t->localScale = {1, 1, 1};
        GameObject* lineObject = row->FindChild("Line");
        Line* line = lineObject ? lineObject->GetComponent<Line>() : nullptr;
        if (!line) continue;
        std::vector<BonusType> symbols;
        for (const auto& name : win._line.bonus) symbols.push_back(BonusSprites::getBonusTypeFromString(name));
        const std::vector<int> numbers(win._line.numbers.begin(), win._line.numbers.end());
        line->setDrawResults(numbers, symbols, drawnNumbers, drawnSymbols, win._amount, win._type, d.id.value_or(""));
    }
}

void DrawResults::checkChildCount() {
    // Stops a check still waiting from an earlier rebuild, so that quick paging leaves at most one
    // pending.
    if (childCheck) StopRoutine(childCheck);
    childCheck = 0;
    if (!gameObject()->activeInHierarchy()) return;  // a reply after the page was left
    childCheck = StartRoutine(showNoLinesIfEmpty());
}

Routine DrawResults::showNoLinesIfEmpty() {
    // The children are counted on the next frame, not in the same call that destroys the old rows
    // and adds the new ones.
    co_await NextFrame();
    // Cleared on resuming, so that checkChildCount doesn't later try to stop a routine that has
    // already ended.
    childCheck = 0;
    if (noLines && (!_scrollviewContent || _scrollviewContent->childCount() == 0)) noLines->SetActive(true);
}
