/*
 * Turns image bytes, drawing callbacks and placeholder descriptions into sprites, and keeps the
 * named ones in one process-wide map. LoadImage picks a decoder by the leading bytes, and both
 * decoders end in the same 32-bit pixel layout. VectorArt paints on demand for each size asked and
 * keeps recent paintings in a list guarded by a mutex. Looking up a missing name stores a
 * placeholder under it, so later lookups give the same sprite.
 */
#include "engine/ui/Sprite.h"

#include "engine/Debug.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <map>

namespace Engine {

// Negative sides become 0, which gives an empty picture. px is sized from w and h, so those must
// stay declared before it: members are initialised in order of declaration.
Texture2D::Texture2D(int width, int height)
    : w(std::max(0, width)), h(std::max(0, height)), px(static_cast<size_t>(w) * static_cast<size_t>(h), 0) {}

uint32_t Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return px[static_cast<size_t>(y) * w + x];
}

namespace {

constexpr int kMaxSide = 16384;

struct PngSource {
    const unsigned char* data;
    size_t size, pos;
};

// cairo asks for the next length bytes until the picture is complete. A request beyond the end
// fails whole, so pos never passes size and the subtraction cannot wrap.
cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length) {
    auto* s = static_cast<PngSource*>(closure);
    if (s->size - s->pos < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, s->data + s->pos, length);
    s->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

TexturePtr decodePng(std::string_view bytes) {
    PngSource src{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0};
    cairo_surface_t* img = cairo_image_surface_create_from_png_stream(readPng, &src);
    // On failure cairo returns a surface in an error state, not null, so it has to be destroyed on
    // this path as well.
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(img);
        return nullptr;
    }
    int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        cairo_surface_destroy(img);
        return nullptr;
    }
    // Draw onto an ARGB32 surface so every PNG colour type ends up in one format.
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, img, 0, 0);
    // SOURCE replaces the target pixels, alpha included, where the default operator would blend
    // onto them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(argb);
    auto tex = std::make_shared<Texture2D>(w, h);
    const unsigned char* data = cairo_image_surface_get_data(argb);
    int stride = cairo_image_surface_get_stride(argb);
    // Rows are copied one at a time because cairo's stride may be larger than w * 4, while the
    // texture's rows have no padding.
    for (int y = 0; y < h; ++y)
        std::memcpy(tex->pixels().data() + static_cast<size_t>(y) * w, data + static_cast<size_t>(y) * stride,
                    static_cast<size_t>(w) * 4);
    cairo_surface_destroy(argb);
    cairo_surface_destroy(img);
    return tex;
}

// mgr has to stay the first member: libjpeg only knows a pointer to it, and jpegFail casts that
// pointer back to the whole structure to reach jump.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg expects error_exit not to return, so this jumps back to the setjmp in decodeJpegRgb.
void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void jpegQuiet(j_common_ptr) {}

// Decodes into a malloc'd RGB buffer; plain C state only, as the error path leaves by longjmp.
bool decodeJpegRgb(const unsigned char* bytes, size_t size, int* outW, int* outH, unsigned char** outRgb) {
    jpeg_decompress_struct info;
    JpegError err;
    // Volatile because it is assigned after setjmp; otherwise its value would be indeterminate
    // after the jump and could not be freed reliably.
    unsigned char* volatile rgb = nullptr;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.output_message = jpegQuiet;
    // setjmp gives 0 when first called and 1 when jpegFail jumps here, so this block is the
    // clean-up for an error in any libjpeg call below. Freeing a null rgb does nothing.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        std::free(rgb);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    int w = static_cast<int>(info.output_width), h = static_cast<int>(info.output_height);
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    rgb = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(w) * h * 3));
    if (!rgb) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Each call decodes one row and advances output_scanline, which also selects where that row
    // goes in the buffer.
    while (info.output_scanline < info.output_height) {
        unsigned char* row = rgb + static_cast<size_t>(info.output_scanline) * w * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    *outW = w;
    *outH = h;
    *outRgb = rgb;
    return true;
}

TexturePtr decodeJpeg(std::string_view bytes) {
    int w = 0, h = 0;
    unsigned char* rgb = nullptr;
    if (!decodeJpegRgb(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &w, &h, &rgb))
        return nullptr;
    auto tex = std::make_shared<Texture2D>(w, h);
    auto& px = tex->pixels();
    // Packs three bytes into one opaque pixel: red 255, green 128, blue 0 becomes 0xFFFF8000. With
    // full alpha, premultiplied and plain colours are equal, so no scaling is needed.
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = 0xFF000000u | (uint32_t(rgb[i * 3]) << 16) | (uint32_t(rgb[i * 3 + 1]) << 8) | uint32_t(rgb[i * 3 + 2]);
    std::free(rgb);
    return tex;
}

}  // namespace

TexturePtr Texture2D::LoadImage(std::string_view bytes) {
    TexturePtr tex;
    // The length is tested first so that memcmp cannot read past the end of short data.
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0) tex = decodePng(bytes);
    else if (bytes.size() >= 3 && std::memcmp(bytes.data(), "\xFF\xD8\xFF", 3) == 0) tex = decodeJpeg(bytes);
    if (!tex)
        Debug::LogWarning("image data is not a readable PNG or JPEG (" + std::to_string(bytes.size()) + " bytes)");
    return tex;
}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, Rect rect, Vector2 pivot, std::string name) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    if (rect.width <= 0 || rect.height <= 0)
        rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->name = std::move(name);
    s->texture = std::move(texture);
    s->textureRect = rect;
    s->size = {rect.width, rect.height};
    s->pivot = pivot;
    return s;
}

std::shared_ptr<Sprite> Sprite::Drawn(std::shared_ptr<const VectorArt> art, Vector2 size, std::string name) {
    if (!art) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->vector = std::move(art);
    s->size = size;
    return s;
}

// ---- drawn pictures ----

VectorArt::VectorArt(Paint paint, float bleed, Color baseColor)
    : paint(std::move(paint)), margin(std::max(0.0f, bleed)), base(baseColor) {}

int VectorArt::paintings() const {
    std::lock_guard lock(mu);
    return painted;
}

// Looks for a kept painting of the rounded size and otherwise paints one and puts it at the front.
// Callers asking for the same size share one texture, so writing to its pixels changes it for all
// of them.
TexturePtr VectorArt::Raster(int width, int height) const {
    if (width <= 0 || height <= 0 || !paint) return nullptr;
    // Rounds up to a multiple of SizeStep, then caps: 101 becomes 104, 104 stays, and 5000 becomes
    // 4096.
    auto step = [](int v) { return std::min(MaxSide, (v + SizeStep - 1) / SizeStep * SizeStep); };
    const int w = step(width), h = step(height);
    // Held while painting too, so two threads asking for one size paint it once. The mutex is not
    // recursive: paint must not call Raster or paintings on this same object.
    std::lock_guard lock(mu);
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->width != w || it->height != h) continue;
        // Moves the entry to the front without copying it; splice keeps the iterator valid, so it
        // can still be read afterwards.
        kept.splice(kept.begin(), kept, it);
        return it->texture;
    }
    // The bleed is taken from the shorter side and added on all four edges. With a margin of 0.25,
    // a 200 x 100 picture gets a pad of 25 and a texture of 250 x 150.
    const int pad = static_cast<int>(std::ceil(margin * std::min(w, h)));
    auto tex = std::make_shared<Texture2D>(w + 2 * pad, h + 2 * pad);
    // The surface draws straight into the texture's memory, which starts fully transparent. The
    // texture must outlive the surface and its pixel vector must not be resized meanwhile.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(tex->pixels().data()), CAIRO_FORMAT_ARGB32,
                                            tex->width(), tex->height(), tex->width() * 4);
    cairo_t* cr = cairo_create(surface);
    // Puts the origin at the picture's own corner, so paint reaches the bleed with coordinates
    // below 0 or beyond w and h.
    cairo_translate(cr, pad, pad);
    paint(cr, w, h);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    ++painted;
    kept.push_front({w, h, tex});
    // Adds up pixels from the newest entry on and drops everything from the first one that breaks
    // a limit. A 2048 x 2048 texture without bleed has exactly KeptPixels pixels: it stays, but
    // any older entry goes. Callers still holding a dropped texture keep it alive.
    size_t pixels = 0;
    int count = 0;
    for (auto it = kept.begin(); it != kept.end(); ++it, ++count) {
        pixels += it->texture->pixels().size();
        if (count > 0 && (pixels > KeptPixels || count >= KeptSizes)) {
            kept.erase(it, kept.end());
            break;
        }
    }
    return tex;
}

// ---- registry ----

namespace {
// Built on first use, so it is ready even when another static initialiser registers a sprite.
std::map<std::string, SpritePtr, std::less<>>& registry() {
    static std::map<std::string, SpritePtr, std::less<>> r;
    return r;
}
}  // namespace

void Sprites::Register(const std::string& name, PlaceholderArt art, Vector2 size) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->size = size;
    s->art = std::move(art);
    registry()[name] = std::move(s);
}

// A null sprite removes the name. An existing entry is replaced, while holders of the old pointer
// keep the old sprite.
void Sprites::Register(const std::string& name, SpritePtr sprite) {
    if (!sprite) {
        registry().erase(name);
        return;
    }
    // The sprite is const and may be shared under its other name, so a copy is renamed. The copy
    // still shares the texture or drawing.
    if (sprite->name != name) {
        auto copy = std::make_shared<Sprite>(*sprite);
        copy->name = name;
        sprite = std::move(copy);
    }
    registry()[name] = std::move(sprite);
}

bool Sprites::Has(const std::string& name) { return registry().count(name) > 0; }

// Because a missing name is registered here, Has returns true for it afterwards.
SpritePtr Sprites::Get(const std::string& name) {
    if (name.empty()) return nullptr;
    auto& r = registry();
    if (auto it = r.find(name); it != r.end()) return it->second;
    PlaceholderArt art;
    art.label = name;
    Register(name, art);
    return r[name];
}

void Sprites::Clear() { registry().clear(); }

}  // namespace Engine
