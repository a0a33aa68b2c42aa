#pragma once
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// A signed span of time in milliseconds. Components truncate toward zero (-90 s: Minutes -1, Seconds -30).
struct TimeSpan {
    int64_t ms = 0;

    static constexpr TimeSpan FromSeconds(double s) { return {static_cast<int64_t>(s * 1000 + (s < 0 ? -0.5 : 0.5))}; }
    constexpr double TotalSeconds() const { return static_cast<double>(ms) / 1000; }
    constexpr double TotalMinutes() const { return static_cast<double>(ms) / 60000; }
    constexpr double TotalHours() const { return static_cast<double>(ms) / 3600000; }
    constexpr double TotalDays() const { return static_cast<double>(ms) / 86400000; }
    constexpr int Days() const { return static_cast<int>(ms / 86400000); }
    constexpr int Hours() const { return static_cast<int>(ms / 3600000 % 24); }
    constexpr int Minutes() const { return static_cast<int>(ms / 60000 % 60); }
    constexpr int Seconds() const { return static_cast<int>(ms / 1000 % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ms % 1000); }

    constexpr TimeSpan operator-() const { return {-ms}; }
    constexpr TimeSpan operator+(TimeSpan o) const { return {ms + o.ms}; }
    constexpr TimeSpan operator-(TimeSpan o) const { return {ms - o.ms}; }
    constexpr auto operator<=>(const TimeSpan&) const = default;
};

// A calendar instant at millisecond resolution, held as Unix milliseconds (proleptic Gregorian
// calendar). A value is UTC, or local wall time after ToLocal (the fields then read local time).
// Comparison and differences use the held milliseconds only.
class DateTime {
public:
    constexpr DateTime() = default;  // 1970-01-01 00:00:00 UTC

    static constexpr DateTime FromUnixMs(int64_t ms) {
        DateTime d;
        d.ms = ms;
        return d;
    }
    constexpr int64_t ToUnixMs() const { return ms; }
    // Fields out of range carry over (month 13 is January of the next year, second 60 the next minute).
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0);
    static DateTime UtcNow();  // the device clock
    static DateTime Now();     // UtcNow().ToLocal()

    DateTime ToLocal() const;  // shifted by the device's zone offset
    DateTime ToUniversal() const;
    constexpr bool IsLocal() const { return local; }

    int Year() const;
    int Month() const;  // 1-12
    int Day() const;    // 1-31
    int Hour() const;   // 0-23
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfWeek() const;  // 0 Sunday … 6 Saturday
    int DayOfYear() const;  // 1-366
    DateTime Date() const;  // midnight of the same day
    TimeSpan TimeOfDay() const;

    DateTime Add(TimeSpan t) const { return withMs(ms + t.ms); }
    DateTime AddMilliseconds(double v) const;
    DateTime AddSeconds(double v) const;
    DateTime AddMinutes(double v) const;
    DateTime AddHours(double v) const;
    DateTime AddDays(double v) const;
    DateTime AddMonths(int months) const;  // day clamped to the month's length
    DateTime AddYears(int years) const;

    TimeSpan operator-(const DateTime& o) const { return {ms - o.ms}; }
    DateTime operator+(TimeSpan t) const { return Add(t); }
    DateTime operator-(TimeSpan t) const { return Add(-t); }
    bool operator==(const DateTime& o) const { return ms == o.ms; }
    auto operator<=>(const DateTime& o) const { return ms <=> o.ms; }

    // Invariant general form "MM/dd/yyyy HH:mm:ss"; other patterns through Format::Date.
    std::string ToString() const;
    std::string ToString(std::string_view pattern) const;
    // Reads the general form above, "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" and "yyyy-MM-ddTHH:mm:ss[.fff][Z]".
    // The result keeps the text's wall time (no zone shift); false on any other text.
    static bool TryParse(std::string_view text, DateTime& out);

private:
    DateTime withMs(int64_t v) const {
        DateTime d;
        d.ms = v;
        d.local = local;
        return d;
    }
    int64_t ms = 0;
    bool local = false;
};

}  // namespace Engine
