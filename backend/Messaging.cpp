/*
 * Asks the message service for the player's messages when the chosen screen is entered, and shows
 * at most one of them per reply as a popup. Control runs from the state machine's events through
 * CheckForMessages to Callback, then fetchPicture, and ends in the show routine, which waits for
 * _canShowPopup. That flag is kept by separate enter and exit listeners, so a picture arriving
 * after the player has left the screen waits until the screen is entered again. MessagePopup and
 * its buttons fill themselves from the message and close through a shared callback.
 */
#include "backend/Messaging.h"

#include "backend/AWS.h"
#include "backend/FacebookManager.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/StateMachine.h"
#include "engine/ui/Text.h"

#include <algorithm>

using namespace Engine;

namespace Halvo::UI {

namespace {
// The message id travels as the event's float value and the link as its last text; without a
// backend client nothing is recorded.
void Record(const std::string& event, int32_t messageID, const std::string& link) {
    if (AWS::Instance) AWS::Instance->RecordEvent(event, "", static_cast<float>(messageID), 0, link);
}
}  // namespace

// ---- Buttons and popup ----

void MessagePopupButton::Set(const MessageButton& button, int32_t messageID, std::function<void()> onClose) {
    auto* b = gameObject()->GetComponent<Button>();
    if (!b) return;
    // Listeners from an earlier Set are dropped, otherwise one click would log and open the old
    // link as well.
    b->onClick.RemoveAllListeners();
    if (!button.link.empty()) {
        b->onClick.AddListener([link = button.link, messageID] {
            Record("Popup_Clicked", messageID, link);
            Device::OpenURL(link);
        });
    }
    if (_text) _text->SetText(button.text);
    // Added after the link listener, and also when there is no link, so a button without a link
    // still closes the popup.
    b->onClick.AddListener([onClose = std::move(onClose)] {
        if (onClose) onClose();
    });
}

void MessagePopup::Set(const Message& message, SpritePtr picture) {
    _messageID = message.id;
    if (_image) _image->sprite = picture;
    // The buttons hold this callback, so it refers to the popup weakly and does nothing once the
    // popup is destroyed.
    Ref<MessagePopup> self(this);
    auto close = [self] {
        if (auto* me = self.get()) me->ClosePopup();
    };
    // A message without a body is a picture message: the image itself is the button, and title,
    // body and button panel are left untouched. If several buttons have the type "image", the last
    // one wins, since each Set replaces the listeners.
    if (message.body.empty()) {
        auto* imageButton = _image ? _image->gameObject()->GetComponent<MessagePopupButton>() : nullptr;
        for (const auto& button : message.buttons)
            if (button.type == "image" && imageButton) imageButton->Set(button, message.id, close);
        return;
    }
    if (_title) _title->SetText(message.title);
    if (_body) _body->SetText(message.body);
    for (const auto& button : message.buttons) {
        // Any type other than "primary" gets the secondary look. A button whose prefab or panel is
        // missing is skipped and the rest are still built.
        const Prefab& prefab = button.type == "primary" ? _primaryButton : _secondaryButton;
        if (!prefab || !_buttonPanel) continue;
        if (auto* b = Instantiate(prefab, _buttonPanel)->GetComponent<MessagePopupButton>())
            b->Set(button, message.id, close);
    }
}

void MessagePopup::ClosePopup() { Destroy(gameObject()); }

// ---- Messaging ----

void Messaging::Awake() {
    if (!_menuStateMachine) return;
    // Kept as a reference because the machine may be destroyed before this component; OnDestroy
    // then has nothing to remove.
    heard = _menuStateMachine;
    onEntered = _menuStateMachine->onStateEntered.Add([this](State* s) { CheckForMessages(s); });
    onEnteredShow = _menuStateMachine->onStateEntered.Add([this](State* s) {
        _enteredState = true;
        SetCanShow(s);
    });
    // The flag is cleared before SetCanShow, so leaving any screen makes _canShowPopup false.
    onExited = _menuStateMachine->onStateExited.Add([this](State* s) {
        _enteredState = false;
        SetCanShow(s);
    });
}

void Messaging::OnDestroy() {
    auto* machine = heard.get();
    if (!machine) return;
    machine->onStateEntered.Remove(onEntered);
    machine->onStateEntered.Remove(onEnteredShow);
    machine->onStateExited.Remove(onExited);
}

void Messaging::SetCanShow(State* screen) { _canShowPopup = screen == _stateToCheckOn && _enteredState; }

void Messaging::CheckForMessages(State* screen) {
    if (!screen || screen != _stateToCheckOn) return;
    const double now = Time::time();
    // Zero means no check has been made yet, so the first one is not held back. With the default
    // of 300, a check at 40 s blocks further ones until 340 s.
    if (_timeLastChecked > 0 && now - _timeLastChecked < _minTimeBetweenPolls) return;
    _timeLastChecked = now;
    if (!AWS::Instance) return;
    MessagePayload payload;
    payload.UID = FacebookManager::FBid();
    Ref<Messaging> self(this);
    AWS::Instance->CallLambdaFunctionWithTypedCallback<UserMessage>(
        messagesFunction, payload, [self](const AWS::ErrorText& error, const UserMessage& reply) {
            if (auto* me = self.get()) me->Callback(error, reply);
        });
}

std::vector<Message> Messaging::NextMessages(const std::vector<Message>& list, const std::string& type,
                                             int32_t lastSeen) {
    std::vector<Message> out;
    for (const auto& m : list)
        if (m.type == type && m.id > lastSeen) out.push_back(m);
    // Ascending order puts the newest message at the back, where MessageToShow takes it.
    std::stable_sort(out.begin(), out.end(), [](const Message& a, const Message& b) { return a.id < b.id; });
    return out;
}

std::optional<Message> Messaging::MessageToShow(const UserMessage& reply) {
    auto fullScreen = NextMessages(reply.global, "fullscreen", reply.lastSeenMessageId);
    // Only the newest unseen message is considered. With ids 5, 7 and 9 and last seen 5, the
    // candidate is 9; if 9 has a body nothing is shown, and 7 is not used in its place.
    if (fullScreen.empty() || !fullScreen.back().body.empty()) return std::nullopt;
    return fullScreen.back();
}

void Messaging::Callback(const std::optional<std::string>& error, const UserMessage& reply) {
    if (AWS::IsError(error)) return;
    if (auto message = MessageToShow(reply)) fetchPicture(std::move(*message));
}

void Messaging::fetchPicture(Message message) {
    if (message.imageURL.empty()) {
        StartRoutine(show(std::move(message), nullptr));
        return;
    }
    Ref<Messaging> self(this);
    // Copied first because the message is moved into the callback in the same call, which could
    // leave its imageURL empty.
    const std::string url = message.imageURL;
    PictureDownload::Fetch(url, maxPictureBytes,
                           [self, message = std::move(message)](SpritePtr picture, const std::string& error) mutable {
                               // Without a picture the message is neither shown nor reported as
                               // seen, so a later check can select it again.
                               if (!picture) {
                                   Debug::LogWarning("[MESSAGES] picture " + message.imageURL + ": " + error);
                                   return;
                               }
                               if (auto* me = self.get()) me->StartRoutine(me->show(std::move(message), picture));
                           });
}

// Message and picture are taken by value, so the routine owns them over the frames it waits.
Routine Messaging::show(Message message, SpritePtr picture) {
    while (!_canShowPopup) co_await NextFrame();
    if (!_parent || !_fullScreenImage) co_return;
    _parent->SetActive(true);
    GameObject* go = Instantiate(_fullScreenImage, _parent);
    if (auto* popup = go->GetComponent<MessagePopup>()) popup->Set(message, picture);
    Record("Popup_Served", message.id, message.buttons.empty() ? std::string() : message.buttons.front().link);
    // Reported only after the popup has been created; the id becomes the threshold below which
    // NextMessages drops messages.
    if (AWS::Instance) {
        MessageSeenPayload seen;
        seen.UID = FacebookManager::FBid();
        seen.lastSeenMessageID = message.id;
        AWS::Instance->CallLambdaFunctionWithoutCallback(messagesFunction, seen);
    }
}

}  // namespace Halvo::UI
