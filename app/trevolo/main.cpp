// The game's entry point. For now it starts the engine headless on an empty first scene.
#include <cstdio>
#include <cstring>

#include "engine/Runtime.h"
#include "engine/Scene.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help")) {
            std::puts("usage: trevolo [--help]\n  Starts the engine headless on an empty first scene and exits.");
            return 0;
        }
    }
    Engine::Runtime runtime;
    Engine::SceneManager::RegisterScene("Boot", [] {});
    Engine::SceneManager::LoadScene("Boot");
    runtime.RunFor(1.0);
    runtime.Quit();
    std::printf("trevolo: ran %d frames of scene '%s'\n", Engine::Time::frameCount(),
                Engine::SceneManager::GetActiveScene().name().c_str());
    return 0;
}
