#pragma once
// SDL2 for the window front-end (picture, input and sound), loaded the first time a window is asked
// for: a run without a window never maps SDL or the display, sound and input libraries it brings.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <string>

namespace Engine::detail {

// clang-format off
#define ENGINE_SDL_FUNCTIONS(F)                                                                        \
    F(SDL_CaptureMouse) F(SDL_CreateRenderer) F(SDL_CreateTexture) F(SDL_CreateWindow)                 \
    F(SDL_DestroyRenderer) F(SDL_DestroyTexture) F(SDL_DestroyWindow) F(SDL_GetCurrentVideoDriver)     \
    F(SDL_GetError) F(SDL_GetRendererInfo) F(SDL_GetRendererOutputSize) F(SDL_GetWindowID)             \
    F(SDL_GetWindowSize) F(SDL_InitSubSystem) F(SDL_PollEvent) F(SDL_QuitSubSystem) F(SDL_RenderClear) \
    F(SDL_RenderCopy) F(SDL_RenderPresent) F(SDL_SetHint) F(SDL_SetMainReady) F(SDL_SetRenderDrawColor) \
    F(SDL_SetTextureBlendMode) F(SDL_UpdateTexture) F(SDL_OpenAudioDevice) F(SDL_PauseAudioDevice)         \
    F(SDL_CloseAudioDevice) F(SDL_GetCurrentAudioDriver)
// clang-format on

// The SDL functions the front-end calls, by their SDL names.
struct SdlLibrary {
#define ENGINE_SDL_POINTER(name) decltype(&::name) name = nullptr;
    ENGINE_SDL_FUNCTIONS(ENGINE_SDL_POINTER)
#undef ENGINE_SDL_POINTER
};

// Loads SDL2 once ("libSDL2-2.0.so.0"); null with the reason when it cannot be loaded (every call).
const SdlLibrary* LoadSdl(std::string* why = nullptr);

}  // namespace Engine::detail
