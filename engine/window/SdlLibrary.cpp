/*
 * Opens SDL2 at run time and fills a table with the address of each function listed in
 * ENGINE_SDL_FUNCTIONS.
 */
#if ENGINE_HAVE_SDL2
#include "engine/window/SdlLibrary.h"

#include <dlfcn.h>
#include <mutex>

namespace Engine::detail {

const SdlLibrary* LoadSdl(std::string* why) {
    static std::once_flag once;
    static SdlLibrary library;
    static std::string failure;
    // One thread loads while others calling at the same time wait; a failed load is not tried
    // again.
    std::call_once(once, [] {
        void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);  // kept for the process
        if (!handle) {
            const char* e = dlerror();
            failure = std::string("SDL2 cannot be loaded: ") + (e ? e : "unknown error");
            return;
        }
// decltype names the function only for its type, and the first missing name is the one reported.
#define ENGINE_SDL_LOAD(name)                                                                                          \
    library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                                          \
    if (!library.name && failure.empty()) failure = "SDL2 has no " #name;
        ENGINE_SDL_FUNCTIONS(ENGINE_SDL_LOAD)
#undef ENGINE_SDL_LOAD
    });
    if (!failure.empty()) {
        if (why) *why = failure;
        return nullptr;
    }
    return &library;
}

}  // namespace Engine::detail
#endif
