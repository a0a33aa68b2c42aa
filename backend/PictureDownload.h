#pragma once
// Pictures the game downloads from addresses it was given (winners' profile pictures, message
// pictures): https to any host, plain http only to this machine; a reply larger than the limit,
// an HTTP error or bytes that are neither PNG nor JPEG give no picture. The answer comes on the
// main thread, once.
#include "engine/ui/Sprite.h"

#include <cstddef>
#include <functional>
#include <string>

namespace PictureDownload {

inline constexpr size_t DefaultMaxBytes = 2 << 20;

// picture: the whole image with its pivot at the centre; null with the reason in error.
using Done = std::function<void(Engine::SpritePtr picture, const std::string& error)>;

// A refused address answers at once, before this returns.
void Fetch(const std::string& url, size_t maxBytes, Done done);

}  // namespace PictureDownload
