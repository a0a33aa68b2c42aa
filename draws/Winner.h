#pragma once
// One card of the winners gallery: the winner's picture, name, prize, how long ago they won and
// the logo and colour of the draw (or the scratch cards) they won in. The picture is fetched while
// the card is shown and not yet loaded; a card without an address, or whose picture fails, keeps
// the template's picture.
#include "backend/PictureDownload.h"

#include "engine/DateTime.h"
#include "engine/Object.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Engine {
class Image;
class Text;
}  // namespace Engine

class Winner : public Engine::Component {
public:
    // Scene references (any may be unset).
    Engine::Image* profilePic = nullptr;
    Engine::Text* fullname = nullptr;
    Engine::Text* amount = nullptr;
    Engine::Text* time = nullptr;
    Engine::Image* drawImage = nullptr;
    Engine::Image* prizeBG = nullptr;

    // Settings.
    size_t maxPictureBytes = PictureDownload::DefaultMaxBytes;

    bool loaded = false;              // the picture has been set
    std::optional<std::string> _pic;  // the picture's address
    int downloads = 0;                // picture downloads started

    void setAllInfo(const std::optional<std::string>& pic, const std::string& name, const std::string& currency,
                    int32_t amount, int64_t date, const std::string& draw);
    void fetchProfilePic(const std::string& url);

    // "$" and the amount for "USD", else "£" and the amount.
    static std::string AmountText(const std::string& currency, int32_t amount);
    // "3d ago", "5h ago", "42m ago" from the win to now; a win in the future reads "0m ago".
    static std::string TimeAgo(Engine::DateTime win, Engine::DateTime now);

protected:
    void OnEnable() override;
};
