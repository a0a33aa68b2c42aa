/*
 * Checks the address, downloads the bytes, checks their size and decodes them into a sprite. Each
 * step that fails calls done with null and a reason and ends there, so done is called once.
 */
#include "backend/PictureDownload.h"

#include "engine/Http.h"
#include "engine/http/UrlCheck.h"

namespace PictureDownload {

void Fetch(const std::string& url, size_t maxBytes, Done done) {
    std::string why;
    if (!Engine::IsSecureOrLoopbackUrl(url, &why)) {
        done(nullptr, "picture address refused: " + why);
        return;
    }
    Engine::Http::Get(url, [maxBytes, done = std::move(done)](const Engine::HttpResponse& r) {
        if (!r.Ok()) {
            done(nullptr, r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error);
            return;
        }
        // Measured on the received body before decoding. A body exactly at the limit passes: the
        // default allows 2 × 1,048,576 = 2,097,152 bytes.
        if (r.body.size() > maxBytes)
            return done(nullptr, "picture of " + std::to_string(r.body.size()) + " bytes is over the limit of " +
                                     std::to_string(maxBytes));
        auto texture = Engine::Texture2D::LoadImage(r.body);
        if (!texture) return done(nullptr, "the picture is neither PNG nor JPEG");
        done(Engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, "Picture"), "");
    });
}

}  // namespace PictureDownload
