#pragma once
#include "engine/MainThreadQueue.h"

#include <functional>
#include <memory>

namespace Zelto::Common {

// Where framework work from any thread goes to reach the main thread: the root object's queue
// while one is set (what ZeltoGameManager::RunFromMainThread uses), else the engine's main queue.
// Any thread.
void DispatchToMainThread(std::function<void()> action, float delay = 0, bool useScaledTime = false);

// Set by the root object to its runner's queue; null restores the engine's main queue.
void SetRootMainThreadQueue(std::shared_ptr<Engine::MainThreadQueue> queue);

}  // namespace Zelto::Common
