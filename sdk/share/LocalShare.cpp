/*
 * Records shares and clipboard changes in memory, logs them, and hands out the current share
 * service through one DefaultService slot.
 */
#include "sdk/common/DefaultService.h"
#include "sdk/share/Share.h"

#include "engine/Debug.h"

namespace Sdk::Share {

namespace {
using Slot = DefaultService<IShare, LocalShare>;
}

void LocalShare::Share(const ShareRequest& r) {
    shares.push_back(r);
    // The log line leaves out link and subject; the whole request is kept in shares.
    Engine::Debug::Log("[SHARE] body \"" + r.body + "\" file \"" + r.filePath.value_or("") + "\" type " + r.mimeType +
                       (r.showChooser ? " chooser \"" + r.chooserTitle + "\"" : " no chooser"));
}

void LocalShare::SetClipboard(const std::string& text) {
    clipboard = text;
    Engine::Debug::Log("[SHARE] clipboard \"" + text + "\"");
}

std::shared_ptr<IShare> Service() { return Slot::Get(); }
void SetService(std::shared_ptr<IShare> service) { Slot::Set(std::move(service)); }

}  // namespace Sdk::Share
