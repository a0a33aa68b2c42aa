/*
 * Encodes ARGB32 textures as PNG through cairo, and feeds it with the screen as the runtime's
 * DrawService draws it. The immediate functions draw at once and then copy the pixels or hand them
 * to WritePNG, while CaptureScreenshot only resolves the path and queues it with the service.
 * WritePNG goes through a temporary file and a rename, so a failed write leaves an older file at
 * the target as it was.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/automation/Console.h"
#include "engine/render/detail/DrawService.h"

#include <atomic>
#include <cairo.h>
#include <filesystem>
#include <system_error>

namespace Engine {

namespace fs = std::filesystem;

namespace {

// A cairo surface reading the texture's pixels in place.
cairo_surface_t* surfaceOf(const Texture2D& t) {
    // Cairo wants a writable pointer, but encoding only reads it. The surface neither copies nor
    // owns the pixels, so the texture must outlive it.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(t.pixels().data()));
    return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, t.width(), t.height(), t.width() * 4);
}

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    // Cairo hands over the PNG in pieces, so each call appends to the string behind closure.
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string resolve(const std::string& path) {
    fs::path p(path);
    return p.is_absolute() ? p.string() : (fs::path(Device::persistentDataPath()) / p).string();
}

}  // namespace

std::string ScreenCapture::EncodeToPNG(const Texture2D& texture) {
    std::string out;
    if (texture.width() <= 0 || texture.height() <= 0) return out;
    cairo_surface_t* s = surfaceOf(texture);
    // A failure midway can leave partial bytes in out; clearing them keeps a broken PNG from
    // reaching the caller.
    if (cairo_surface_write_to_png_stream(s, appendTo, &out) != CAIRO_STATUS_SUCCESS) out.clear();
    cairo_surface_destroy(s);
    return out;
}

bool ScreenCapture::WritePNG(const Texture2D& texture, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (path.empty()) return fail("no file name");
    if (texture.width() <= 0 || texture.height() <= 0) return fail("empty image");
    fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (ec) return fail("cannot create " + target.parent_path().string() + ": " + ec.message());
    // The counter keeps temporary names apart within the process: two writes to a.png get names
    // such as a.png.part1 and a.png.part2.
    static std::atomic<unsigned> serial{0};
    fs::path temp = target;
    temp += ".part" + std::to_string(++serial);
    cairo_surface_t* s = surfaceOf(texture);
    cairo_status_t st = cairo_surface_write_to_png(s, temp.c_str());
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) {
        fs::remove(temp, ec);
        return fail(std::string("cannot write ") + temp.string() + ": " + cairo_status_to_string(st));
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return fail("cannot rename to " + target.string());
    }
    return true;
}

void ScreenCapture::CaptureScreenshot(const std::string& path, Done done) {
    detail::DrawService::ForCurrentRuntime()->QueueCapture(resolve(path), std::move(done));
}

TexturePtr ScreenCapture::CaptureScreenshotAsTexture() {
    const Texture2D& screen = detail::DrawService::ForCurrentRuntime()->renderer.Draw();
    auto copy = std::make_shared<Texture2D>(screen.width(), screen.height());
    // The renderer reuses its image for the next draw, so the caller gets its own pixels.
    copy->pixels() = screen.pixels();
    return copy;
}

bool ScreenCapture::WriteScreenNow(const std::string& path, std::string* error) {
    const Texture2D& screen = detail::DrawService::ForCurrentRuntime()->renderer.Draw();
    return WritePNG(screen, path, error);
}

void ScreenCapture::InstallConsoleSnapshot() {
    Automation::Console::SetSnapshotHandler(&ScreenCapture::WriteScreenNow);
}

}  // namespace Engine
