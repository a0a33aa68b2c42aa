/*
 * Picks the target queue at each call, so changing the root queue does not move actions already
 * posted.
 */
#include "framework/core/MainThreadDispatch.h"

#include <mutex>

namespace Zelto::Common {

namespace {
std::mutex rootMu;
std::shared_ptr<Engine::MainThreadQueue> rootQueue;  // guarded by rootMu
}  // namespace

void DispatchToMainThread(std::function<void()> action, float delay, bool useScaledTime) {
    if (!action) return;
    // The pointer is copied under the lock and used after it, which keeps the queue alive if
    // another thread replaces it meanwhile.
    std::shared_ptr<Engine::MainThreadQueue> q;
    {
        std::lock_guard lock(rootMu);
        q = rootQueue;
    }
    if (q) q->Post(std::move(action), delay, !useScaledTime);
    else Engine::MainThreadQueue::Main().Post(std::move(action), delay, !useScaledTime);
}

void SetRootMainThreadQueue(std::shared_ptr<Engine::MainThreadQueue> queue) {
    std::lock_guard lock(rootMu);
    rootQueue = std::move(queue);
}

}  // namespace Zelto::Common
