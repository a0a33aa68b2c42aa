#pragma once
// Writes one PNG per screen change while it lives (the app's --snapshot DIR): each frame it
// fingerprints what is visible; when the elements, texts or sprites differ from the last picture,
// it waits for the screen to settle (no element moving or fading for settleFrames frames, or at
// most maxWaitFrames) and writes DIR/snapshot-NNNN.png.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

namespace detail {
class DrawService;
}

class SnapshotRecorder {
public:
    struct Settings {
        int settleFrames = 10;
        int maxWaitFrames = 90;
    };
    explicit SnapshotRecorder(std::string directory);
    SnapshotRecorder(std::string directory, Settings settings);
    ~SnapshotRecorder();
    SnapshotRecorder(const SnapshotRecorder&) = delete;
    SnapshotRecorder& operator=(const SnapshotRecorder&) = delete;

    const std::vector<std::string>& files() const { return written; }  // full paths, in order

private:
    std::string dir;
    Settings settings;
    std::weak_ptr<detail::DrawService> service;  // ends with its runtime
    uint64_t watcher = 0;
    std::vector<std::string> written;
    uint64_t shown = 0;   // structure of the last picture
    uint64_t moving = 0;  // layout fingerprint of the last frame while waiting
    bool pending = false, failed = false;
    int stableFrames = 0, waitedFrames = 0;
    void onDraw();
};

}  // namespace Engine
