#pragma once
// The claim form behind the buttons of the win and no-win popups: the cash-out with e-mail and
// name ("Trevolo-claimCashout"), the token claim and the no-win claim ("Trevolo-claimTokens", the
// latter with amount 0) and the token multiply of the reel (the same function with `multiply`).
// Each sends what the device has stored ("winningsM", "winningsT"); the backend decides and pays.
// A success records the outcome, clears the stored winnings (not for the no-win claim), closes the
// popup and brings the lobby up to date; an error reply shows the common error popup and changes
// nothing else, so the claim can be made again. One claim is in flight at a time.
#include "wire/draws/CashOutRecords.h"

#include "engine/Object.h"
#include "engine/Routine.h"

#include <string>

class BonusScratchController;
class ReelAnimation;
namespace Engine {
class InputField;
}

class CashOutForm : public Engine::Component {
public:
    using CashoutRequest = CashOutFormRecords::CashoutRequest;
    using CashoutResponse = CashOutFormRecords::CashoutResponse;

    static constexpr size_t MaxEmailLength = 254;
    static constexpr const char* LoadingText = "LOADING TREVOLO...";

    // Scene references.
    Engine::GameObject* _cashoutBtn = nullptr;
    Engine::GameObject* _emailError = nullptr;
    Engine::InputField* _emailField = nullptr;
    Engine::InputField* _nameField = nullptr;
    Engine::GameObject* _cashoutPopup = nullptr;
    Engine::GameObject* _claimTokensPopup = nullptr;
    Engine::GameObject* _successCashoutPopup = nullptr;
    Engine::GameObject* _noWinningsPopup = nullptr;
    BonusScratchController* scratchController = nullptr;
    ReelAnimation* reelAnimation = nullptr;

    // Settings.
    std::string cashoutLambda = "Trevolo-claimCashout";
    std::string claimTokensLambda = "Trevolo-claimTokens";
    bool showAd = true;  // the next successful token claim shows a random interstitial

    bool claimInFlight = false;  // a claim waits for its reply: another sends nothing

    // Every change of the e-mail field.
    void OnTextChanged(const std::string& newValue) { DoChecks(newValue); }
    // The error marker exactly when the e-mail is invalid, the cash-out button exactly when valid.
    void DoChecks(const std::string& newValue);
    // The whole text is an e-mail address (quoted or plain local part; bracketed or named domain),
    // letters compared without regard to case; at most MaxEmailLength characters.
    static bool ValidateEmail(const std::string& email);
    // The first word capitalised and, after one blank, the second word's initial upper-cased; blanks
    // that make empty words are skipped.
    static std::string getFormattedName(const std::string& name);

    void SendCashoutRequest();
    void SendClaimTokensRequest();
    void claimTokensNoAd();
    void SendClaimNoWinningsRequest();
    void SendMultiplyTokensRequest();

    void OnCashoutRequestReturned(const std::optional<std::string>& err, const CashoutResponse& response);
    void OnClaimTokensRequestReturned(const std::optional<std::string>& err, const CashoutResponse& response);
    void OnClaimNoWinningsRequestReturned(const std::optional<std::string>& err, const CashoutResponse& response);
    void OnMultiplyTokensRequestReturned(const std::optional<std::string>& err, const CashoutResponse& response);

    // The request of a claim as the device has it stored.
    CashoutRequest TokensRequest(bool multiply) const;

private:
    using Handler = void (CashOutForm::*)(const std::optional<std::string>&, const CashoutResponse&);
    void send(const std::string& function, const CashoutRequest& request, Handler handler, bool loading);
    BonusScratchController* scratch() const;  // scratchController, else the scene's
    bool scratchWin() const;
    void clearWinnings() const;
    void reloadState() const;
    Engine::Routine afterSuccessPopup(bool scratchCard);
};
