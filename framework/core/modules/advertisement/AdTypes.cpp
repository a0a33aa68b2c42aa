/*
 * Names an interstitial context as text; a value cast from outside the enumerators passes the
 * switch, so 7 gives "7".
 */
#include "framework/core/modules/advertisement/AdTypes.h"

namespace Zelto::Modules::Advertisement {

std::string ToString(InterstitialAdContext context) {
    switch (context) {
        case InterstitialAdContext::Default: return "Default";
        case InterstitialAdContext::AfterResume: return "AfterResume";
        case InterstitialAdContext::InsteadOfRewarded: return "InsteadOfRewarded";
    }
    return std::to_string(static_cast<int>(context));
}

}  // namespace Zelto::Modules::Advertisement
