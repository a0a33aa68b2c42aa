/*
 * Fills one winner card and fetches its picture asynchronously. setAllInfo stores the address,
 * clears the loaded flag and writes the texts and images; a card already showing fetches its
 * picture there, a hidden one in OnEnable. The download's callback reaches the card through a Ref,
 * since the card may be destroyed or refilled before the answer comes.
 */
#include "draws/Winner.h"

#include "draws/CurrentTime.h"
#include "draws/DrawsAssets.h"

#include "engine/Debug.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;

std::string Winner::AmountText(const std::string& currency, int32_t value) {
    return (currency == "USD" ? "$" : "£") + std::to_string(value);
}

// The largest whole unit is shown, rounded down: 25 hours reads "1d ago" and 59 seconds "0m ago".
std::string Winner::TimeAgo(DateTime win, DateTime now) {
    TimeSpan span = now - win;
    if (span.ms < 0) return "0m ago";
    if (span.Days() >= 1) return std::to_string(span.Days()) + "d ago";
    if (span.Hours() >= 1) return std::to_string(span.Hours()) + "h ago";
    return std::to_string(span.Minutes()) + "m ago";
}

void Winner::setAllInfo(const std::optional<std::string>& pic, const std::string& name, const std::string& currency,
                        int32_t value, int64_t date, const std::string& draw) {
    _pic = pic;
    loaded = false;
    if (gameObject()->activeInHierarchy() && enabled() && _pic && !_pic->empty()) fetchProfilePic(*_pic);
    if (fullname) fullname->SetText(name);
    if (amount) amount->SetText(AmountText(currency, value));
    const DateTime now = CurrentTime::Instance ? CurrentTime::Instance->GetCurrentTime() : DateTime::UtcNow();
    if (time) time->SetText(TimeAgo(DateTime::FromUnixMs(date), now));
    if (drawImage && DrawsAssets::instance)
        drawImage->sprite = DrawsAssets::instance->getDrawLogoWithCurrency(draw, currency, date);
    if (prizeBG) prizeBG->color = DrawsAssets::getDrawColor(draw, date);
}

void Winner::OnEnable() {
    if (!loaded && _pic && !_pic->empty()) fetchProfilePic(*_pic);
}

void Winner::fetchProfilePic(const std::string& url) {
    // A card shown again while its picture is not set starts another download.
    ++downloads;
    Ref<Winner> self(this);
    PictureDownload::Fetch(url, maxPictureBytes, [self, url](SpritePtr picture, const std::string& error) {
        auto* me = self.get();
        if (!me) return;  // the card is gone
        if (!picture) {
            Debug::LogWarning("[WINNERS] picture " + url + ": " + error);
            // loaded stays false, so the next OnEnable tries the picture again.
            return;
        }
        // Downloads may finish in a different order than they started; comparing addresses keeps a
        // late answer from replacing the current winner's picture.
        if (me->_pic != url) return;  // the card shows another winner now
        if (me->profilePic) me->profilePic->sprite = picture;
        me->loaded = true;
    });
}
