#pragma once
// The drawing of one runtime (engine-internal): one renderer reused by every capture and a
// draw-phase hook that draws only when something asked for it.
#include "engine/Runtime.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/UiRenderer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine::detail {

class DrawService {
public:
    // The service of the current runtime, created with its draw hook on first use; the hook owns
    // it, so it goes when the runtime goes.
    static std::shared_ptr<DrawService> ForCurrentRuntime();

    UiRenderer renderer;

    void QueueCapture(std::string path, ScreenCapture::Done done);
    // Called in the draw phase of every frame while registered; may draw through renderer.
    using Watcher = std::function<void()>;
    uint64_t AddWatcher(Watcher w);
    void RemoveWatcher(uint64_t id);

private:
    struct Capture {
        std::string path;
        ScreenCapture::Done done;
    };
    std::vector<Capture> captures;
    std::vector<std::pair<uint64_t, Watcher>> watchers;
    uint64_t nextWatcher = 0;
    void onDraw();
};

}  // namespace Engine::detail
