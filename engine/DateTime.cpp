/*
 * Converts between a count of milliseconds since 1970 and calendar fields. Two inverse helpers,
 * daysFromCivil and civilFromDays, carry the calendar arithmetic; the getters derive their field
 * from the count at each call, and FromParts, AddMonths and TryParse build a count from fields.
 * Division rounds down throughout the day arithmetic, so dates before 1970 work as well. A local
 * value is a shifted count plus a flag, and the Add methods keep that flag.
 */
#include "engine/DateTime.h"

#include "engine/DeviceClock.h"
#include "engine/Format.h"

#include <cmath>

namespace Engine {
namespace {
constexpr int64_t kMsPerDay = 86400000;

// Rounds towards minus infinity where C++ rounds towards zero: -1 ms divided by a day gives day
// -1, not day 0. b must not be 0.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a proleptic Gregorian date (month 1-12).
int64_t daysFromCivil(int64_t y, int m, int d) {
    // Years are counted from 1 March, which puts the leap day last; January and February therefore
    // belong to the year before.
    y -= m <= 2;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    // Day within the March-based year: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5 = 306.
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and the last term moves day 0 to 1970-01-01. That date has era 4
    // and doe 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int64_t year;
    int month;
    int day;
};

Civil civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. On the last day of an era, 146096 becomes
    // 145999 and gives year 399; undivided by this correction it would spill into year 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March: day 306 gives 1532 / 153 = 10, which the lines below turn into
    // month 1, day 1.
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

bool isLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m indexes the table, so callers must bring it into 1-12 first.
int daysInMonth(int64_t y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Halves round away from zero, so 0.5 ms becomes 1 and -0.5 becomes -1.
int64_t roundMs(double v) { return static_cast<int64_t>(std::llround(v)); }

// Reads exactly `n` digits at text[pos], advancing pos.
bool digits(std::string_view text, size_t& pos, size_t n, int& out) {
    // On failure neither pos nor out has changed.
    if (pos + n > text.size()) return false;
    int v = 0;
    for (size_t i = 0; i < n; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    pos += n;
    return true;
}

bool literal(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}
}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    // Month 0 of 2024 gives floorDiv(-1, 12) = -1, hence December 2023.
    int64_t y = year + floorDiv(month - 1, 12);
    int m = static_cast<int>(month - 1 - floorDiv(month - 1, 12) * 12) + 1;
    // The day is added to the first of the month, so 31 April becomes 1 May and day 0 the last day
    // of the month before.
    int64_t days = daysFromCivil(y, m, 1) + (day - 1);
    int64_t ms =
        days * kMsPerDay + int64_t(hour) * 3600000 + int64_t(minute) * 60000 + int64_t(second) * 1000 + millisecond;
    return FromUnixMs(ms);
}

DateTime DateTime::UtcNow() { return FromUnixMs(DeviceClock::UtcNowMs()); }
DateTime DateTime::Now() { return UtcNow().ToLocal(); }

DateTime DateTime::ToLocal() const {
    if (local) return *this;
    // Uses the offset the device reports at the time of the call, whatever the value's own date.
    // The flag keeps a second call from shifting again.
    DateTime d = FromUnixMs(ms + int64_t(DeviceClock::LocalOffsetMinutes()) * 60000);
    d.local = true;
    return d;
}

DateTime DateTime::ToUniversal() const {
    if (!local) return *this;
    return FromUnixMs(ms - int64_t(DeviceClock::LocalOffsetMinutes()) * 60000);
}

int DateTime::Year() const { return static_cast<int>(civilFromDays(floorDiv(ms, kMsPerDay)).year); }
int DateTime::Month() const { return civilFromDays(floorDiv(ms, kMsPerDay)).month; }
int DateTime::Day() const { return civilFromDays(floorDiv(ms, kMsPerDay)).day; }
int DateTime::Hour() const { return static_cast<int>(TimeOfDay().ms / 3600000); }
int DateTime::Minute() const { return static_cast<int>(TimeOfDay().ms / 60000 % 60); }
int DateTime::Second() const { return static_cast<int>(TimeOfDay().ms / 1000 % 60); }
int DateTime::Millisecond() const { return static_cast<int>(TimeOfDay().ms % 1000); }
int DateTime::DayOfWeek() const {
    int64_t days = floorDiv(ms, kMsPerDay);
    // The second modulo handles days before 1970: day -5 gives -1, then 6, a Saturday.
    return static_cast<int>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
}
int DateTime::DayOfYear() const {
    int64_t days = floorDiv(ms, kMsPerDay);
    return static_cast<int>(days - daysFromCivil(civilFromDays(days).year, 1, 1)) + 1;
}
DateTime DateTime::Date() const { return withMs(floorDiv(ms, kMsPerDay) * kMsPerDay); }
TimeSpan DateTime::TimeOfDay() const { return {ms - floorDiv(ms, kMsPerDay) * kMsPerDay}; }

DateTime DateTime::AddMilliseconds(double v) const { return withMs(ms + roundMs(v)); }
DateTime DateTime::AddSeconds(double v) const { return withMs(ms + roundMs(v * 1000)); }
DateTime DateTime::AddMinutes(double v) const { return withMs(ms + roundMs(v * 60000)); }
DateTime DateTime::AddHours(double v) const { return withMs(ms + roundMs(v * 3600000)); }
// A day is a fixed 24 hours, and fractions count: 0.5 adds twelve hours.
DateTime DateTime::AddDays(double v) const { return withMs(ms + roundMs(v * kMsPerDay)); }

DateTime DateTime::AddMonths(int months) const {
    int64_t days = floorDiv(ms, kMsPerDay);
    Civil c = civilFromDays(days);
    // Counts months from year 0, so the carry over years falls out of one division, also for
    // negative steps.
    int64_t total = c.year * 12 + (c.month - 1) + months;
    int64_t y = floorDiv(total, 12);
    int m = static_cast<int>(total - y * 12) + 1;
    // 31 January 2024 plus one month becomes 29 February. The lost days do not come back: a
    // further month gives 29 March.
    int d = c.day < daysInMonth(y, m) ? c.day : daysInMonth(y, m);
    return withMs(daysFromCivil(y, m, d) * kMsPerDay + TimeOfDay().ms);
}
// Through AddMonths, so 29 February plus one year becomes 28 February.
DateTime DateTime::AddYears(int years) const { return AddMonths(years * 12); }

std::string DateTime::ToString() const { return Format::Date(*this, "MM/dd/yyyy HH:mm:ss"); }
std::string DateTime::ToString(std::string_view pattern) const { return Format::Date(*this, pattern); }

bool DateTime::TryParse(std::string_view text, DateTime& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, f = 0;
    size_t p = 0;
    // The length check keeps text[2] in range; a slash there selects the month-first form.
    if (text.size() >= 10 && text[2] == '/') {
        if (!digits(text, p, 2, mo) || !literal(text, p, '/') || !digits(text, p, 2, d) || !literal(text, p, '/') ||
            !digits(text, p, 4, y))
            return false;
        if (p < text.size()) {
            if (!literal(text, p, ' ') || !digits(text, p, 2, h) || !literal(text, p, ':') || !digits(text, p, 2, mi) ||
                !literal(text, p, ':') || !digits(text, p, 2, s))
                return false;
        }
    } else {
        if (!digits(text, p, 4, y) || !literal(text, p, '-') || !digits(text, p, 2, mo) || !literal(text, p, '-') ||
            !digits(text, p, 2, d))
            return false;
        if (p < text.size()) {
            if (!(literal(text, p, ' ') || literal(text, p, 'T')) || !digits(text, p, 2, h) || !literal(text, p, ':') ||
                !digits(text, p, 2, mi) || !literal(text, p, ':') || !digits(text, p, 2, s))
                return false;
            if (literal(text, p, '.') && !digits(text, p, 3, f)) return false;
            // The result is ignored because the Z is optional; it has no effect on the time read.
            literal(text, p, 'Z');
        }
    }
    // Rejects trailing text after an otherwise valid date.
    if (p != text.size()) return false;
    // The month is tested before daysInMonth uses it as an index. FromParts would carry fields
    // such as hour 24 over, so they have to be refused here.
    if (mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || s > 59) return false;
    out = FromParts(y, mo, d, h, mi, s, f);
    return true;
}

}  // namespace Engine
