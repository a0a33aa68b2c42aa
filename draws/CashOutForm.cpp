/*
 * Checks the player's e-mail and name, sends prize claims to the backend and settles the local
 * state when they are answered. Each Send method builds a CashoutRequest and passes it to send,
 * which lets one claim out at a time and routes the reply to that claim's own handler. A handler
 * stops on an error with the stored winnings untouched, so the claim can be made again; otherwise
 * it logs the result and updates the popups, winnings and draw state as that claim needs. Only the
 * cash-out waits for its success popup to close before reloading.
 */
#include "draws/CashOutForm.h"

#include "ads/AdController.h"
#include "backend/AWS.h"
#include "backend/FacebookManager.h"
#include "bonus/BonusScratchController.h"
#include "draws/DrawsAssets.h"
#include "draws/LinesManager.h"
#include "draws/ReelAnimation.h"
#include "shell/PopupsManager.h"

#include "engine/PlayerPrefs.h"
#include "engine/ui/InputField.h"

#include <cctype>

using namespace Engine;

// ---- the e-mail check ----

namespace {

bool AsciiLetterOrDigit(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool Digit(char32_t c) { return c >= '0' && c <= '9'; }
// Letters of any alphabet, digits and the underscore. Beyond ASCII every code point from U+00C0 on
// counts as a letter, but for the two signs among the Latin-1 letters (× and ÷).
bool WordChar(char32_t c) { return AsciiLetterOrDigit(c) || c == '_' || (c >= 0xC0 && c != 0xD7 && c != 0xF7); }

// UTF-8 text as code points; false when it is not well formed.
bool Decode(const std::string& s, std::u32string& out) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the number of bytes that follow: 110 means one, 1110 two
        // and 11110 three. For example 0xC3 >> 5 is 6, so one more byte is due. A stray
        // continuation byte matches none and gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // Rejects a sequence cut off by the end of the text: a lone 0xC3 has size 1 and extra 1,
        // and 0 + 1 >= 1. The added 1 for single bytes keeps this test from ever rejecting them.
        if (extra < 0 || i + extra >= s.size() + (extra == 0)) return false;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
        // following bytes. With 0xC3 0xA9 that gives 3, and the loop makes it (3 << 6) | 0x29 =
        // 0xE9.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(s[i + k]);
            if ((cont >> 6) != 2) return false;
            c = (c << 6) | (cont & 0x3F);
        }
        const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        // Refuses a character written in more bytes than it needs, such as 0xC0 0x80 for 0, as
        // well as surrogates and values past the end of Unicode.
        if (c < least[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        out.push_back(c);
        i += extra + 1;
    }
    return true;
}

bool Special(char32_t c) { return std::u32string_view(U"-!#$%&'*+/=?^{}|~`").find(c) != std::u32string_view::npos; }

// "a", "a.b", "a-b_c": a letter or digit, then dots (never two in a row), the special characters and
// word characters, ending on a letter or digit.
bool PlainLocal(std::u32string_view s) {
    // Both ends must be ASCII, so a letter such as U+00E9 is accepted inside the name but not as
    // its first or last character.
    if (s.empty() || !AsciiLetterOrDigit(s.front()) || !AsciiLetterOrDigit(s.back())) return false;
    for (size_t i = 1; i < s.size(); ++i) {
        const char32_t c = s[i];
        if (c == '.') {
            if (i + 1 < s.size() && s[i + 1] == '.') return false;
        } else if (!Special(c) && !WordChar(c)) {
            return false;
        }
    }
    return true;
}

// "\"...\"": a double quote, one or more characters but a line feed, a closing quote after anything
// but a backslash.
bool QuotedLocal(std::u32string_view s) {
    // The size test comes first because it makes the look at the last character but one valid; it
    // also refuses an empty pair of quotes.
    if (s.size() < 3 || s.front() != '"' || s.back() != '"' || s[s.size() - 2] == '\\') return false;
    return s.substr(1, s.size() - 2).find(U'\n') == std::u32string_view::npos;
}

// "[1.2.3.4]": four groups of one to three digits.
bool BracketedDomain(std::u32string_view s) {
    if (s.size() < 2 || s.front() != '[' || s.back() != ']') return false;
    s = s.substr(1, s.size() - 2);
    int groups = 0;
    for (size_t at = 0; groups < 4; ++groups) {
        size_t end = at;
        while (end < s.size() && Digit(s[end])) ++end;
        if (end == at || end - at > 3) return false;
        if (groups == 3) return end == s.size();
        if (end >= s.size() || s[end] != '.') return false;
        at = end + 1;
    }
    return false;
}

// "b.cd", "mail.example.co.uk": labels of a letter or digit then hyphens and word characters, each
// followed by a dot, and a top-level label of 2 to 24 letters, digits and hyphens that begins and
// ends with a letter or digit.
bool NamedDomain(std::u32string_view s) {
    const size_t lastDot = s.rfind(U'.');
    if (lastDot == std::u32string_view::npos) return false;
    std::u32string_view top = s.substr(lastDot + 1);
    // The size is tested before front and back are read, since a domain ending in a dot leaves an
    // empty top label here.
    if (top.size() < 2 || top.size() > 24 || !AsciiLetterOrDigit(top.front()) || !AsciiLetterOrDigit(top.back()))
        return false;
    for (char32_t c : top)
        if (!AsciiLetterOrDigit(c) && c != '-') return false;
    // The last dot is kept, so each label is closed by one and the find below cannot miss.
    // "mail.example.co.uk" gives "mail.example.co.", with labels starting at 0, 5 and 13.
    std::u32string_view labels = s.substr(0, lastDot + 1);
    for (size_t at = 0; at < labels.size();) {
        const size_t dot = labels.find(U'.', at);
        std::u32string_view label = labels.substr(at, dot - at);
        // An empty label comes from a leading dot or two dots in a row.
        if (label.empty() || !AsciiLetterOrDigit(label.front())) return false;
        for (char32_t c : label)
            if (c != '-' && !WordChar(c)) return false;
        at = dot + 1;
    }
    return true;
}

}  // namespace

bool CashOutForm::ValidateEmail(const std::string& email) {
    std::u32string text;
    // The length limit counts characters, not bytes, because it is applied after decoding.
    if (!Decode(email, text) || text.size() > MaxEmailLength) return false;
    // Neither form of the domain holds an at sign: it is what follows the last one.
    const size_t at = text.rfind(U'@');
    if (at == std::u32string::npos) return false;
    // Splitting at the last at sign lets a quoted local part hold one itself: "a@b"@c.de gives the
    // local part "a@b", quotes included, and the domain c.de.
    std::u32string_view local(text.data(), at), domain(text.data() + at + 1, text.size() - at - 1);
    // An empty part goes to the plain check, which refuses it, so front is not read on empty text.
    const bool localOk = !local.empty() && local.front() == '"' ? QuotedLocal(local) : PlainLocal(local);
    const bool domainOk = !domain.empty() && domain.front() == '[' ? BracketedDomain(domain) : NamedDomain(domain);
    return localOk && domainOk;
}

// Shortens a name to the first word and the initial of the second: "anna maria smith" becomes
// "Anna M", and "anna" alone becomes "Anna". Text that is empty or all blanks gives an empty
// string.
std::string CashOutForm::getFormattedName(const std::string& name) {
    std::vector<std::string> words;
    for (size_t at = 0; at <= name.size();) {
        size_t blank = name.find(' ', at);
        if (blank == std::string::npos) blank = name.size();
        // Leading, trailing and repeated blanks make empty pieces, which are dropped.
        if (blank > at) words.push_back(name.substr(at, blank - at));
        at = blank + 1;
    }
    if (words.empty()) return "";
    auto upperFirst = [](std::string w) {
        // The cast to unsigned char is required: toupper is undefined for the negative values that
        // bytes above 0x7F can have as plain char.
        w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
        return w;
    };
    std::string out = upperFirst(words[0]);
    if (words.size() < 2) return out;
    // The second word's first character, whole when it takes more than one byte.
    const std::string& second = words[1];
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so they are counted with it; cutting
    // after one byte could leave broken text.
    size_t length = 1;
    while (length < second.size() && (static_cast<unsigned char>(second[length]) & 0xC0) == 0x80) ++length;
    return out + " " + upperFirst(second.substr(0, length));
}

// ---- the form ----

void CashOutForm::DoChecks(const std::string& newValue) {
    // The error and the button are set from one result, so after a check exactly one of them
    // shows.
    const bool valid = ValidateEmail(newValue);
    if (_emailError) _emailError->SetActive(!valid);
    if (_cashoutBtn) _cashoutBtn->SetActive(valid);
}

BonusScratchController* CashOutForm::scratch() const {
    // A controller assigned to this form takes precedence over the global one. The result can
    // still be null.
    return scratchController ? scratchController : BonusScratchController::instance;
}

bool CashOutForm::scratchWin() const {
    BonusScratchController* s = scratch();
    return s && s->winner;
}

CashOutForm::CashoutRequest CashOutForm::TokensRequest(bool multiply) const {
    CashoutRequest r;
    r.FBid = FacebookManager::FBid();
    r.amount = PlayerPrefs::GetInt("winningsT", 0);
    r.email.assign(1, ' ');  // one blank outside the cash-out
    r.id = LinesManager::instance ? LinesManager::instance->getCurrentDraw() : "";
    r.multiply = multiply;
    return r;
}

void CashOutForm::send(const std::string& function, const CashoutRequest& request, Handler handler, bool loading) {
    // One flag serves all the claims, so pressing any claim button while a reply is pending sends
    // nothing and raises no loading popup.
    if (claimInFlight || !AWS::Instance) return;
    // Set before the call, so that a reply delivered at once still leaves it cleared.
    claimInFlight = true;
    Ref<CashOutForm> self(this);
    AWS::Instance->CallLambdaFunctionWithTypedCallback<CashoutResponse>(
        function, request, [self, handler](const AWS::ErrorText& err, const CashoutResponse& response) {
            if (!self) return;
            // Cleared before the handler runs, so after success or error alike the next claim can
            // go out.
            self->claimInFlight = false;
            (self.get()->*handler)(err, response);
        });
    if (loading && PopupsManager::instance) PopupsManager::instance->showLoading(false, LoadingText);
}

void CashOutForm::SendCashoutRequest() {
    const std::string email = _emailField ? _emailField->text() : "";
    // Checked again at sending, because the field may hold text that DoChecks was never called
    // with.
    if (!ValidateEmail(email)) {
        if (_emailError) _emailError->SetActive(true);
        if (_cashoutBtn) _cashoutBtn->SetActive(false);
        return;
    }
    CashoutRequest r;
    r.FBid = FacebookManager::FBid();
    // The cash-out takes its amount from winningsM, while the token claims take theirs from
    // winningsT.
    r.amount = PlayerPrefs::GetInt("winningsM", 0);
    r.email = email;
    r.scratchWinner = scratchWin();
    r.id = LinesManager::instance ? LinesManager::instance->getCurrentDraw() : "";
    const std::string name = _nameField ? _nameField->text() : "";
    r.name = name.empty() ? "" : getFormattedName(name);
    send(cashoutLambda, r, &CashOutForm::OnCashoutRequestReturned, true);
}

void CashOutForm::SendClaimTokensRequest() {
    send(claimTokensLambda, TokensRequest(false), &CashOutForm::OnClaimTokensRequestReturned, true);
}

void CashOutForm::claimTokensNoAd() {
    // Holds for one successful claim: OnClaimTokensRequestReturned skips the interstitial and then
    // sets this back to true.
    showAd = false;
    SendClaimTokensRequest();
}

void CashOutForm::SendClaimNoWinningsRequest() {
    CashoutRequest r = TokensRequest(false);
    // Uses the same backend function as a token claim but asks for nothing, whatever amount is
    // still stored.
    r.amount = 0;
    send(claimTokensLambda, r, &CashOutForm::OnClaimNoWinningsRequestReturned, true);
}

void CashOutForm::SendMultiplyTokensRequest() {
    // No loading popup here: the reel animation is told of the outcome, whether success or
    // failure.
    send(claimTokensLambda, TokensRequest(true), &CashOutForm::OnMultiplyTokensRequestReturned, false);
}

namespace {
void Record(const std::string& event, const std::string& location, float number, float second,
            const std::string& text) {
    if (AWS::Instance) AWS::Instance->RecordEvent(event, location, number, second, text);
}
std::string DrawName() {
    return LinesManager::instance ? LinesManager::instance->getCurrentDrawName() : LinesManager::DrawLogName("");
}
// Returns true so that a handler can show the error and leave within a single condition.
bool ShowError() {
    if (PopupsManager::instance) PopupsManager::instance->showError();
    return true;
}
void Hide(GameObject* popup) {
    if (popup) popup->SetActive(false);
}
}  // namespace

// The amounts are stored in PlayerPrefs, so they would outlast a restart. Call this only after
// success and after the amounts have been logged, since the handlers read them from there.
void CashOutForm::clearWinnings() const {
    PlayerPrefs::SetInt("winningsM", 0);
    PlayerPrefs::SetInt("winningsT", 0);
}

void CashOutForm::reloadState() const {
    if (!LinesManager::instance) return;
    LinesManager::instance->getState();
    LinesManager::instance->loadLines = true;
}

void CashOutForm::OnCashoutRequestReturned(const std::optional<std::string>& err, const CashoutResponse&) {
    if (AWS::IsError(err) && ShowError()) return;
    // Taken now because winner is cleared below, while the log entries and the routine still need
    // the answer.
    const bool scratchCard = scratchWin();
    const int amount = PlayerPrefs::GetInt("winningsM", 0);
    const std::string symbol = DrawsAssets::CurrencySymbol();
    Record("Money_Won", scratchCard ? "bonusScratch" : DrawName(), static_cast<float>(amount), 0, symbol);
    Record("Money_Cash_Out_Request", scratchCard ? "bonusScratch" : "Claim Cash Popup", static_cast<float>(amount), 0,
           symbol);
    if (PopupsManager::instance) PopupsManager::instance->hideLoading();
    Hide(_cashoutPopup);
    clearWinnings();
    if (_successCashoutPopup) _successCashoutPopup->SetActive(true);
    if (LinesManager::instance) LinesManager::instance->loadLines = true;
    // scratch() cannot be null here: scratchWin returned true only because it found a controller.
    if (scratchCard) scratch()->winner = false;
    StartRoutine(afterSuccessPopup(scratchCard));
}

// The claimed result is paid: once the player has closed the success popup the state is reloaded,
// so its card no longer offers the prize; a scratch card's cash-out then fetches the day's cards
// afresh and offers an interstitial.
Routine CashOutForm::afterSuccessPopup(bool scratchCard) {
    // Without a success popup the condition is false at once and the routine goes straight on. It
    // also ends when a parent of the popup is hidden.
    co_await WaitWhile([this] { return _successCashoutPopup && _successCashoutPopup->activeInHierarchy(); });
    reloadState();
    if (!scratchCard) co_return;
    if (BonusScratchController* s = scratch()) s->loadCards();
    if (AdController::Instance) AdController::Instance->showRandomInterstitial();
}

void CashOutForm::OnClaimTokensRequestReturned(const std::optional<std::string>& err, const CashoutResponse& response) {
    if (AWS::IsError(err) && ShowError()) return;
    // Logs two figures: the amount stored on the device and the token count the backend answered
    // with.
    Record("Tokens_Won", DrawName(), static_cast<float>(PlayerPrefs::GetInt("winningsT", 0)),
           static_cast<float>(response.tokens), "");
    Hide(_claimTokensPopup);
    // The claim can be made from the claim popup or the reel's win popup, so both are closed.
    if (reelAnimation) Hide(reelAnimation->tokensWinReelPopup);
    clearWinnings();
    // There is no success popup to wait for here, so the state is reloaded immediately.
    reloadState();
    if (showAd) {
        if (AdController::Instance) AdController::Instance->showRandomInterstitial();
    } else {
        showAd = true;
    }
}

void CashOutForm::OnClaimNoWinningsRequestReturned(const std::optional<std::string>& err, const CashoutResponse&) {
    if (AWS::IsError(err) && ShowError()) return;
    Record("Nothing_Won", DrawName(), 0, 0, "");
    Hide(_noWinningsPopup);
    // Nothing was won, so the stored winnings are left alone and only the draw state is refreshed.
    reloadState();
    if (AdController::Instance) AdController::Instance->showRandomInterstitial();
}

void CashOutForm::OnMultiplyTokensRequestReturned(const std::optional<std::string>& err,
                                                  const CashoutResponse& response) {
    if (AWS::IsError(err)) {
        ShowError();
        // The reel animation started this claim's display and has to hear of the failure too, so
        // the shared one-line error exit is not enough here.
        if (reelAnimation) reelAnimation->multiplyFailed();
        return;
    }
    const std::string name = DrawName();
    Record("Tokens_Won", name, static_cast<float>(PlayerPrefs::GetInt("winningsT", 0)),
           static_cast<float>(response.tokens), "");
    Record("Tokens_Multiplied", name, static_cast<float>(response.multiplier), static_cast<float>(response.tokens), "");
    // Comes after the log entry above, which still reads winningsT.
    clearWinnings();
    // The reel animation takes over with the multiplier; this handler itself closes no popup and
    // reloads no state.
    if (reelAnimation) reelAnimation->multiplierReturned(response.multiplier);
}
