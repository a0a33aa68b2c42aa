#pragma once
// Records of the shared message service ("Framework-Messages") and the push-token registration.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Json.h"

namespace Halvo {

// Fetch request.
struct MessagePayload {
    std::string gameName = "trevolo";
    std::string UID;
};
TREVOLO_RECORD(MessagePayload, gameName, UID)

struct MessageButton {
    std::string type;   // "image", "primary" or a secondary button
    std::string text;
    std::string link;   // empty: the button only closes
};
TREVOLO_RECORD(MessageButton, type, text, link)

struct Message {
    int32_t id = 0;
    std::string imageURL;
    std::string title;
    std::string body;
    std::string type;   // "fullscreen", "toast" or "inbox"
    std::vector<MessageButton> buttons;
};
TREVOLO_RECORD(Message, id, imageURL, title, body, type, buttons)

// Fetch reply.
struct UserMessage {
    int32_t lastSeenMessageId = 0;
    std::vector<Message> personal;
    std::vector<Message> global;
};
TREVOLO_RECORD(UserMessage, lastSeenMessageId, personal, global)

// Seen report, sent to the same function.
struct MessageSeenPayload {
    std::string gameName = "trevolo";
    std::string UID;
    int32_t lastSeenMessageID = 0;
};
TREVOLO_RECORD(MessageSeenPayload, gameName, UID, lastSeenMessageID)

}  // namespace Halvo

// Request of "Trevolo-savePushToken".
struct setPushTokenRequest {
    std::string FBid;
    std::string pushToken;
};
TREVOLO_RECORD(setPushTokenRequest, FBid, pushToken)
