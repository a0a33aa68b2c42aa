#include "sdk/common/ScriptedCompletion.h"

#include "engine/MainThreadQueue.h"

namespace Sdk {

void ScriptedCompletion::Complete(const CompletionScript& script, std::function<void()> completion) {
    if (!completion) return;
    if (script.hold) {
        std::lock_guard lock(mu);
        held.push_back(std::move(completion));
        return;
    }
    Engine::MainThreadQueue::Main().Post(std::move(completion), script.delaySeconds, true);
}

void ScriptedCompletion::ReleaseHeld() {
    std::vector<std::function<void()>> run;
    {
        std::lock_guard lock(mu);
        run.swap(held);
    }
    for (auto& f : run) f();
}

int ScriptedCompletion::HeldCount() const {
    std::lock_guard lock(mu);
    return static_cast<int>(held.size());
}

}  // namespace Sdk
