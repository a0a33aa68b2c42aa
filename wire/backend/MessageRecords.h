#pragma once
// Records of the shared message service ("Framework-Messages") and the push-token registration.
#include "engine/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Halvo {

// Fetch request.
struct MessagePayload {
    std::string gameName = "trevolo";
    std::string UID;
};
JSON_RECORD(MessagePayload, gameName, UID)

struct MessageButton {
    std::string type;  // "image", "primary" or a secondary button
    std::string text;
    std::string link;  // empty: the button only closes
};
JSON_RECORD(MessageButton, type, text, link)

struct Message {
    int32_t id = 0;
    std::string imageURL;
    std::string title;
    std::string body;
    std::string type;  // "fullscreen", "toast" or "inbox"
    std::vector<MessageButton> buttons;
};
JSON_RECORD(Message, id, imageURL, title, body, type, buttons)

// Fetch reply.
struct UserMessage {
    int32_t lastSeenMessageId = 0;
    std::vector<Message> personal;
    std::vector<Message> global;
};
JSON_RECORD(UserMessage, lastSeenMessageId, personal, global)

// Seen report, sent to the same function.
struct MessageSeenPayload {
    std::string gameName = "trevolo";
    std::string UID;
    int32_t lastSeenMessageID = 0;
};
JSON_RECORD(MessageSeenPayload, gameName, UID, lastSeenMessageID)

}  // namespace Halvo

// Request of "Trevolo-savePushToken".
struct setPushTokenRequest {
    std::string FBid;
    std::string pushToken;
};
JSON_RECORD(setPushTokenRequest, FBid, pushToken)
