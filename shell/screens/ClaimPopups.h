#pragma once
// The claims on the popup host: the claim-cash popup (amount, e-mail and name fields, the e-mail
// error marker, the cash-out button), the cash-out success popup, the claim buttons of the win
// popups, the no-win popup's button as its claim, the multiplier reel in the tokens-multiply popup,
// the count-up of the win amounts, and the claim form behind them all.
#include "engine/Object.h"

class CashOutForm;
class PopupsManager;

// Builds them above the win popups (BuildResultsPopups first) and wires the host's references.
CashOutForm* BuildClaimPopups(Engine::GameObject* parent, PopupsManager* host);
