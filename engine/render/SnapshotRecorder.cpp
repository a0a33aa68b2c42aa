/*
 * Registers a watcher with the runtime's DrawService and turns its calls into numbered PNG files.
 * onDraw idles until the structure signature differs from the last picture's, then compares layout
 * signatures call by call until they hold still or the wait runs out. The service is held weakly,
 * so the recorder may outlive it.
 */
#include "engine/render/SnapshotRecorder.h"

#include "engine/Debug.h"
#include "engine/render/detail/DrawService.h"

#include <cstdio>
#include <filesystem>

namespace Engine {

SnapshotRecorder::SnapshotRecorder(std::string directory) : SnapshotRecorder(std::move(directory), Settings{}) {}

SnapshotRecorder::SnapshotRecorder(std::string directory, Settings chosen)
    : dir(std::move(directory)), settings(chosen) {
    auto s = detail::DrawService::ForCurrentRuntime();
    watcher = s->AddWatcher([this] { onDraw(); });
    service = s;
}

SnapshotRecorder::~SnapshotRecorder() {
    // The callback captures this, so it must be gone before the object is.
    if (auto s = service.lock()) s->RemoveWatcher(watcher);
}

void SnapshotRecorder::onDraw() {
    auto s = service.lock();
    if (!s) return;
    auto& renderer = s->renderer;
    if (!pending) {
        if (renderer.Signature(false) == shown) return;
        pending = true;
        stableFrames = waitedFrames = 0;
        moving = renderer.Signature(true);
        return;
    }
    uint64_t now = renderer.Signature(true);
    stableFrames = now == moving ? stableFrames + 1 : 0;
    moving = now;
    // With the defaults, ten unchanged signatures in a row end the wait, or else the ninetieth
    // waiting call does.
    if (stableFrames < settings.settleFrames && ++waitedFrames < settings.maxWaitFrames) return;

    pending = false;
    // Set before the write, so a picture that fails is not tried again until the structure
    // changes.
    shown = renderer.Signature(false);
    char name[32];
    std::snprintf(name, sizeof name, "snapshot-%04d.png", static_cast<int>(written.size()) + 1);
    std::string path = (std::filesystem::path(dir) / name).string();
    std::string error;
    if (ScreenCapture::WritePNG(renderer.Draw(), path, &error)) {
        written.push_back(path);
        Debug::Log("[SNAPSHOT] " + path);
    } else if (!failed) {
        failed = true;
        Debug::LogWarning("[SNAPSHOT] " + error);
    }
}

}  // namespace Engine
