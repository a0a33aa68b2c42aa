#pragma once
// The login prompt shown after a logout ("LoginPrompt", built hidden): a Facebook login button,
// its error line ("LoginErrorText", hidden) and a button that closes the prompt.
namespace Engine {
class Button;
class GameObject;
class Text;
}  // namespace Engine

struct LoginPromptParts {
    Engine::GameObject* prompt = nullptr;
    Engine::Button* login = nullptr;  // "FacebookLoginButton"
    Engine::Button* close = nullptr;  // "CloseLoginPrompt"
    Engine::Text* errorText = nullptr;
};
LoginPromptParts BuildLoginPrompt(Engine::GameObject* parent);
