#pragma once
// The local ad networks and bidder as a settings file scripts them (the program's `--ads FILE`):
//   {"networks": {"<ad unit id>": {"outcomes": [{"fill": false, "error": "No fill"}],
//                                  "otherwise": {"fill": true}, "latencySeconds": 0.5,
//                                  "expirySeconds": 1800, "showSeconds": 5, "playError": "",
//                                  "rewardLabel": "coins", "rewardAmount": 1,
//                                  "bannerRefreshSeconds": 30,
//                                  "impression": {"adGroupType": "", "networkName": "LocalNetwork",
//                                                 "publisherRevenue": 0.01, "adGroupPriority": 1,
//                                                 "adGroupName": "local-group"}}},
//    "bids": {"<slot id>": [{"win": false, "text": "No bid"}]}}
// Other members of the document belong to other readers and are not looked at here.
#include "sdk/headerbidding/HeaderBiddingSdk.h"
#include "sdk/mediation/MediationSdk.h"

#include <deque>
#include <map>
#include <string>

namespace Sdk::Mediation {

struct AdNetworkSettings {
    std::map<std::string, AdUnitScript> units;
    std::map<std::string, std::deque<HeaderBidding::BidAnswer>> bids;
};

// False with a message naming the setting for text that is not JSON, a member of the wrong type,
// an unknown setting or a negative time.
bool ParseAdNetworkSettings(const std::string& json, AdNetworkSettings& out, std::string* error);
// Scripts the registered local services (new local ones when others are registered).
void InstallLocalAdNetworks(const AdNetworkSettings& settings);

}  // namespace Sdk::Mediation
