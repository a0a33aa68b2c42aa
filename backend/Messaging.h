#pragma once
// Messages from the shared message service ("Framework-Messages"). Entering the chosen screen asks
// for the player's messages (at most once per `_minTimeBetweenPolls` of engine time); the newest
// full-screen message not yet seen, when it has no body, has its picture downloaded and is shown
// in a popup once the chosen screen is showing; it is logged as served and reported as seen.
// Toast and inbox messages, and a newest full-screen message with a body, are selected and not
// shown.
#include "backend/PictureDownload.h"

#include "wire/backend/MessageRecords.h"

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Sprite.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Image;
class State;
class StateMachine;
class Text;
}  // namespace Engine

namespace Halvo::UI {

// One button of a message popup: its label, and a click that logs and opens its link, then closes.
class MessagePopupButton : public Engine::Component {
public:
    Engine::Text* _text = nullptr;  // optional label

    void Set(const Halvo::MessageButton& button, int32_t messageID, std::function<void()> onClose);
};

class MessagePopup : public Engine::Component {
public:
    Engine::Image* _image = nullptr;  // carries a MessagePopupButton for picture messages
    Engine::Text* _title = nullptr;
    Engine::Text* _body = nullptr;
    Engine::GameObject* _buttonPanel = nullptr;
    Engine::Prefab _primaryButton;  // each carries a MessagePopupButton
    Engine::Prefab _secondaryButton;
    int32_t _messageID = 0;  // an integer: ids above 2^24 stay exact

    void Set(const Halvo::Message& message, Engine::SpritePtr picture);
    void ClosePopup();
};

class Messaging : public Engine::Component {
public:
    // Settings and scene references.
    float _minTimeBetweenPolls = 300;
    Engine::StateMachine* _menuStateMachine = nullptr;
    Engine::State* _stateToCheckOn = nullptr;
    Engine::GameObject* _parent = nullptr;
    Engine::Prefab _fullScreenImage;  // builds a MessagePopup
    std::string messagesFunction = "Framework-Messages";
    size_t maxPictureBytes = PictureDownload::DefaultMaxBytes;

    double _timeLastChecked = 0;
    bool _enteredState = false;
    bool _canShowPopup = false;

    void CheckForMessages(Engine::State* screen);
    void SetCanShow(Engine::State* screen);
    void Callback(const std::optional<std::string>& error, const Halvo::UserMessage& reply);

    // The messages of a type with ids above lastSeen, ascending (equal ids keep their order).
    static std::vector<Halvo::Message> NextMessages(const std::vector<Halvo::Message>& list, const std::string& type,
                                                    int32_t lastSeen);
    // The message to show: the newest unseen full-screen message, when it has no body.
    static std::optional<Halvo::Message> MessageToShow(const Halvo::UserMessage& reply);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void fetchPicture(Halvo::Message message);
    Engine::Routine show(Halvo::Message message, Engine::SpritePtr picture);

    Engine::Ref<Engine::StateMachine> heard;  // the machine listened to (it may go first)
    Engine::Event<Engine::State*>::Handle onEntered = 0, onEnteredShow = 0, onExited = 0;
};

}  // namespace Halvo::UI
