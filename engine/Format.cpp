/*
 * Turns numbers, durations, dates and random bytes into text. The floating-point forms share one
 * path: number clamps the decimals, fixedMagnitude rounds on decimal digits without the sign, and
 * the minus and the commas are added afterwards. The integer fields of durations and dates go
 * through padded. Date walks its pattern run by run, so the length of a repeated letter picks the
 * form.
 */
#include "engine/Format.h"

#include "engine/DateTime.h"
#include "engine/Random.h"

#include <cmath>
#include <cstdio>

namespace Engine::Format {
namespace {
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string nonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// |v| with exactly `decimals` decimals, halves away from zero: integer digits and fraction digits.
// The exact binary value is printed far enough past the cut that a true half is told from a near one.
void fixedMagnitude(double v, int decimals, std::string& whole, std::string& frac) {
    v = std::fabs(v);
    int precision = 2 * decimals + 24;
    char buf[640];  // 309 integer digits, the point and at most 222 decimals
    int n = std::snprintf(buf, sizeof buf, "%.*f", precision, v);
    std::string text(buf, n > 0 ? static_cast<size_t>(n) : 0);
    size_t point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1, static_cast<size_t>(decimals));
    // The first digit cut off decides alone: 2.5 at 0 decimals sees a 5 and gives 3, while 1.005
    // at 2 decimals is stored as 1.00499... and gives 1.00.
    bool up = text[point + 1 + static_cast<size_t>(decimals)] >= '5';
    if (up) {
        size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
                continue;
            }
            ++digits[i];
            break;
        }
        // A carry out of the top digit leaves only zeros: 9.96 at 1 decimal goes from 99 to 00,
        // and the added 1 makes 100, split below into 10 and 0. The test for '0' is needed because
        // the loop also ends at index 0 when the first digit was simply raised.
        if (i == 0 && digits[0] == '0') digits.insert(digits.begin(), '1');
    }
    size_t wholeLen = digits.size() - static_cast<size_t>(decimals);
    whole = digits.substr(0, wholeLen);
    frac = digits.substr(wholeLen);
}

bool allZero(const std::string& a, const std::string& b) {
    for (char c : a)
        if (c != '0') return false;
    for (char c : b)
        if (c != '0') return false;
    return true;
}

std::string group(const std::string& digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    size_t lead = digits.size() % 3;
    // The first group takes the leftover digits, or three when there are none, so no comma comes
    // first: 1234567 gives 1,234,567 and 123456 gives 123,456.
    if (lead == 0) lead = 3;
    out.append(digits, 0, lead);
    for (size_t i = lead; i < digits.size(); i += 3) {
        out += ',';
        out.append(digits, i, 3);
    }
    return out;
}

std::string number(double v, int decimals, bool grouped) {
    if (!std::isfinite(v)) return nonFinite(v);
    if (decimals < 0) decimals = 0;
    // At 99 decimals fixedMagnitude prints 222 places, the most its buffer is sized for.
    if (decimals > 99) decimals = 99;
    std::string whole, frac;
    fixedMagnitude(v, decimals, whole, frac);
    // The sign is decided after rounding, so -0.004 at 2 decimals gives 0.00 without a minus.
    std::string out = (v < 0 && !allZero(whole, frac)) ? "-" : "";
    out += grouped ? group(whole) : whole;
    if (decimals > 0) {
        out += '.';
        out += frac;
    }
    return out;
}

void padded(std::string& out, int64_t v, int width) {
    char buf[32];
    // The minus doesn't count toward the width: -5 at width 2 gives -05.
    if (v < 0) {
        out += '-';
        v = -v;
    }
    int n = std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(v));
    out.append(buf, static_cast<size_t>(n));
}
}  // namespace

std::string GroupedInteger(int64_t value) {
    std::string digits = std::to_string(value);
    if (value >= 0) return group(digits);
    std::string out(1, '-');
    // The sign is dropped from the text instead of negating the value, which would overflow for
    // the smallest int64_t. Left in, it would count as a digit and turn -100 into -,100.
    out += group(digits.substr(1));
    return out;
}

std::string Grouped(double value) { return number(value, 0, true); }
std::string Grouped(double value, int decimals) { return number(value, decimals, true); }
std::string Fixed(double value, int decimals) { return number(value, decimals, false); }

std::string TwoDigits(int64_t value) {
    std::string out;
    padded(out, value, 2);
    return out;
}

std::string Duration(const TimeSpan& span) {
    // The division truncates toward zero before the sign is tested, so -1500 ms gives -00:00:01
    // and -500 ms gives plain 00:00:00. 90061 seconds give 25:01:01.
    int64_t total = span.ms / 1000;
    std::string out;
    if (total < 0) {
        out += '-';
        total = -total;
    }
    padded(out, total / 3600, 2);
    out += ':';
    padded(out, total / 60 % 60, 2);
    out += ':';
    padded(out, total % 60, 2);
    return out;
}

std::string Duration(double seconds) {
    // Casting NaN or an infinity to an integer is undefined, so these become zero time.
    if (!std::isfinite(seconds)) return "00:00:00";
    return Duration(TimeSpan{static_cast<int64_t>(seconds * 1000)});
}

std::string Date(const DateTime& value, std::string_view pattern) {
    std::string out;
    const int hour = value.Hour();
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        int n = static_cast<int>(run);
        switch (c) {
            case 'y': {
                int y = value.Year();
                padded(out, n <= 2 ? y % 100 : y, n);
                break;
            }
            case 'M':
                if (n >= 4) out += kMonths[value.Month() - 1];
                else if (n == 3) out.append(kMonths[value.Month() - 1], 3);
                else padded(out, value.Month(), n);
                break;
            case 'd':
                if (n >= 4) out += kDays[value.DayOfWeek()];
                else if (n == 3) out.append(kDays[value.DayOfWeek()], 3);
                else padded(out, value.Day(), n);
                break;
            case 'H': padded(out, hour, n > 2 ? 2 : n); break;
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            case 'h': padded(out, hour % 12 == 0 ? 12 : hour % 12, n > 2 ? 2 : n); break;
            case 'm': padded(out, value.Minute(), n > 2 ? 2 : n); break;
            case 's': padded(out, value.Second(), n > 2 ? 2 : n); break;
            case 't': out += n == 1 ? (hour < 12 ? "A" : "P") : (hour < 12 ? "AM" : "PM"); break;
            case 'f':
            case 'F': {
                // Adding 1000 keeps the leading zeros: 7 becomes 1007, then 007.
                std::string ms = TwoDigits(value.Millisecond() + 1000).substr(1);  // three digits
                // Cuts without rounding, or pads with zeros: 987 as ff gives 98.
                ms.resize(static_cast<size_t>(n), '0');
                if (c == 'F') {
                    while (!ms.empty() && ms.back() == '0') ms.pop_back();
                    // A zero fraction also takes the point before it: s.FFF at 5.000 seconds gives
                    // 5, while 5.250 gives 5.25.
                    if (ms.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += ms;
                break;
            }
            case '\'':
            case '"': {
                // Quoted literal: one character at a time up to the closing quote.
                size_t close = pattern.find(c, i + 1);
                // Without a closing quote the literal runs to the end of the pattern. The run
                // length is ignored, since two quotes in a row open and close an empty literal.
                size_t end = close == std::string_view::npos ? pattern.size() : close;
                out.append(pattern.substr(i + 1, end - i - 1));
                i = close == std::string_view::npos ? pattern.size() : close + 1;
                continue;
            }
            case '\\':
                if (i + 1 < pattern.size()) out += pattern[i + 1];
                i += 2;
                continue;
            // Only this one character is skipped, so %d is read as a plain d.
            case '%': i += 1; continue;
            default: out.append(run, c);
        }
        i += run;
    }
    return out;
}

std::string NewGuid() {
    unsigned char b[16];
    CryptoRandom::Fill(b, sizeof b);
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 land at text positions 8, 13, 18 and 23, where the id
        // check in Device.cpp expects them.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += hex[b[i] >> 4];
        out += hex[b[i] & 15];
    }
    return out;
}

}  // namespace Engine::Format
