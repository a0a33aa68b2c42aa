// The game's entry point. For now it starts the engine headless on an empty first scene.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SnapshotRecorder.h"

int main(int argc, char** argv) {
    std::string snapshotDir;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help")) {
            std::puts("usage: trevolo [--help] [--snapshot DIR]\n"
                      "  Starts the engine headless on an empty first scene and exits.\n"
                      "  --snapshot DIR  writes a PNG of the screen to DIR each time it changes");
            return 0;
        }
        if (!std::strcmp(argv[i], "--snapshot") && i + 1 < argc) snapshotDir = argv[++i];
    }
    Engine::Runtime runtime;
    Engine::ScreenCapture::InstallConsoleSnapshot();
    std::unique_ptr<Engine::SnapshotRecorder> snapshots;
    if (!snapshotDir.empty()) snapshots = std::make_unique<Engine::SnapshotRecorder>(snapshotDir);
    Engine::SceneManager::RegisterScene("Boot", [] {});
    Engine::SceneManager::LoadScene("Boot");
    runtime.RunFor(1.0);
    runtime.Quit();
    std::printf("trevolo: ran %d frames of scene '%s'\n", Engine::Time::frameCount(),
                Engine::SceneManager::GetActiveScene().name().c_str());
    return 0;
}
