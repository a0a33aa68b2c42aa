/*
 * Renders at most once per draw phase for all queued captures, reports each result to its
 * callback, then calls the registered watchers.
 */
#include "engine/render/detail/DrawService.h"

#include "engine/Debug.h"
#include "engine/detail/PerRuntime.h"

namespace Engine::detail {

std::shared_ptr<DrawService> DrawService::ForCurrentRuntime() {
    return PerRuntime<DrawService>::Get(HookPhase::Draw, [](DrawService& d) { d.onDraw(); });
}

void DrawService::QueueCapture(std::string path, ScreenCapture::Done done) {
    captures.push_back({std::move(path), std::move(done)});
}

uint64_t DrawService::AddWatcher(Watcher w) {
    watchers.emplace_back(++nextWatcher, std::move(w));
    return nextWatcher;
}

// Only blanks the entry, so a watcher may remove itself while onDraw walks the list; the sweep in
// onDraw erases it.
void DrawService::RemoveWatcher(uint64_t id) {
    for (auto& [wid, fn] : watchers)
        if (wid == id) fn = nullptr;
}

void DrawService::onDraw() {
    if (!captures.empty()) {
        // Taking the list first lets a done callback queue another capture, which then waits for
        // the next draw phase.
        auto pending = std::move(captures);
        captures.clear();
        const Texture2D& screen = renderer.Draw();
        for (auto& c : pending) {
            std::string error;
            bool ok = ScreenCapture::WritePNG(screen, c.path, &error);
            if (!ok) Debug::LogWarning("[CAPTURE] " + error);
            if (c.done) c.done(ok, ok ? c.path : error);
        }
    }
    for (size_t i = 0; i < watchers.size(); ++i)
        if (auto fn = watchers[i].second) fn();
    std::erase_if(watchers, [](auto& w) { return !w.second; });
}

}  // namespace Engine::detail
