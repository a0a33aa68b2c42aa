#pragma once
// Screenshots: the screen as UiRenderer draws it, to a PNG file or into memory.
#include "engine/ui/Sprite.h"

#include <functional>
#include <string>

namespace Engine {

struct ScreenCapture {
    // (true, full path) once the file is complete, or (false, the reason).
    using Done = std::function<void(bool ok, const std::string& pathOrError)>;

    // Draws the screen at the end of the current frame (after everything else has run) and writes
    // it as a PNG to path; a relative path is taken inside Device::persistentDataPath(). The file
    // appears whole: it is written under a temporary name beside it and then renamed.
    static void CaptureScreenshot(const std::string& path, Done done = {});
    // The screen drawn now, screen width x height, premultiplied ARGB32 with alpha, rows top to bottom.
    static TexturePtr CaptureScreenshotAsTexture();

    // The texture as PNG bytes (empty when it has no pixels).
    static std::string EncodeToPNG(const Texture2D& texture);
    // Writes the texture as a PNG file the same whole-or-nothing way (folders created as needed).
    static bool WritePNG(const Texture2D& texture, const std::string& path, std::string* error = nullptr);
    // Draws the screen now and writes it to path as given (relative to the working folder).
    static bool WriteScreenNow(const std::string& path, std::string* error = nullptr);
    // Makes the automation console's `snapshot FILE` draw through WriteScreenNow.
    static void InstallConsoleSnapshot();
};

}  // namespace Engine
