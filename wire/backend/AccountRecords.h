#pragma once
// Records of the guest-to-social upgrade ("Trevolo-CheckForFBAccount", "Trevolo-GuestToFBLogin").
// FacebookManager, AppleLoginController and SettingsController all use these.
#include "engine/Json.h"

#include <string>

namespace FacebookManagerRecords {

struct CheckAccountRequest {
    std::string FBid;
};
JSON_RECORD(CheckAccountRequest, FBid)

struct CheckAccountResponse {
    bool accountFound = false;
};
JSON_RECORD(CheckAccountResponse, accountFound)

struct MergeAccountRequest {
    std::string FBid;     // the social id
    std::string guestID;  // the guest's player id (the device's unique identifier)
    std::string email;
};
JSON_RECORD(MergeAccountRequest, FBid, guestID, email)

}  // namespace FacebookManagerRecords
