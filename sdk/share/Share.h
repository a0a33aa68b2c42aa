#pragma once
// The platform's share sheet and clipboard. A share hands the sheet its body text, an optional file
// and link, a subject, the MIME type and whether to show the app chooser (with its title); what the
// player then does with the sheet is not reported back. Called on the main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Sdk::Share {

struct ShareRequest {
    std::string body;
    std::optional<std::string> filePath;  // none: nothing attached
    std::optional<std::string> link;      // none: no link
    std::string subject;
    std::string mimeType;
    bool showChooser = false;
    std::string chooserTitle;
    bool operator==(const ShareRequest&) const = default;
};

class IShare {
public:
    virtual ~IShare() = default;
    virtual void Share(const ShareRequest& request) = 0;
    virtual void SetClipboard(const std::string& text) = 0;
    virtual std::string GetClipboard() const = 0;
};

// The local share sheet: records every share in order and holds the clipboard; each share and
// each clipboard change is logged ("[SHARE] ...").
class LocalShare : public IShare {
public:
    void Share(const ShareRequest& request) override;
    void SetClipboard(const std::string& text) override;
    std::string GetClipboard() const override { return clipboard; }

    std::vector<ShareRequest> shares;

private:
    std::string clipboard;
};

// The service the game uses: a LocalShare until one is set.
std::shared_ptr<IShare> Service();
void SetService(std::shared_ptr<IShare> service);  // null: a fresh default on next use

}  // namespace Sdk::Share
