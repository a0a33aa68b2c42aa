/*
 * Pins the results of calendar arithmetic, date parsing and number, duration and date formatting
 * to written-out values. The first test ties DateTime::FromParts to raw Unix milliseconds, and the
 * later ones lean on it to build their inputs and expected instants. The clock test replaces the
 * shared device clock and puts it back at its end; the other tests take their instants from
 * constants and so do not depend on the current time.
 */
#include "engine/DateTime.h"
#include "engine/DeviceClock.h"
#include "engine/Format.h"

#include <cmath>
#include <gtest/gtest.h>
#include <regex>
#include <set>

using Engine::DateTime;
using Engine::TimeSpan;
namespace Format = Engine::Format;

TEST(DateTime, CalendarFieldsMatchKnownInstants) {
    // The day of the week counts from Sunday as 0 and the day of the year from 1, so the epoch, a
    // Thursday, has 4 and 1.
    struct Case {
        int64_t ms;
        int y, mo, d, h, mi, s, milli, dow, doy;
    };
    // Each instant is split into fields and then rebuilt from them, so both directions must agree.
    // The case at -1 ms needs division that rounds down: rounding toward zero would leave it on 1
    // January 1970 with a negative millisecond.
    for (auto c : {Case{0, 1970, 1, 1, 0, 0, 0, 0, 4, 1},
                   Case{951782400000, 2000, 2, 29, 0, 0, 0, 0, 2, 60},  // leap day of a century leap year
                   Case{1735689599999, 2024, 12, 31, 23, 59, 59, 999, 2, 366},
                   Case{1700000000000, 2023, 11, 14, 22, 13, 20, 0, 2, 318},
                   Case{-1, 1969, 12, 31, 23, 59, 59, 999, 3, 365},        // before the epoch
                   Case{4107542400000, 2100, 3, 1, 0, 0, 0, 0, 1, 60}}) {  // 2100 is not a leap year
        DateTime t = DateTime::FromUnixMs(c.ms);
        EXPECT_EQ(t.Year(), c.y) << c.ms;
        EXPECT_EQ(t.Month(), c.mo) << c.ms;
        EXPECT_EQ(t.Day(), c.d) << c.ms;
        EXPECT_EQ(t.Hour(), c.h) << c.ms;
        EXPECT_EQ(t.Minute(), c.mi) << c.ms;
        EXPECT_EQ(t.Second(), c.s) << c.ms;
        EXPECT_EQ(t.Millisecond(), c.milli) << c.ms;
        EXPECT_EQ(t.DayOfWeek(), c.dow) << c.ms;
        EXPECT_EQ(t.DayOfYear(), c.doy) << c.ms;
        EXPECT_EQ(DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s, c.milli).ToUnixMs(), c.ms);
    }
    // Month 13 of 2023 becomes January 2024, day 0 is the last day of the month before, and second
    // 60 starts the next minute. TryParse is stricter and refuses such fields.
    EXPECT_EQ(DateTime::FromParts(2023, 13, 1), DateTime::FromParts(2024, 1, 1));  // fields carry over
    EXPECT_EQ(DateTime::FromParts(2024, 3, 0), DateTime::FromParts(2024, 2, 29));
    EXPECT_EQ(DateTime::FromParts(2024, 1, 1, 0, 0, 60), DateTime::FromParts(2024, 1, 1, 0, 1));
}

TEST(DateTime, ArithmeticDifferencesAndComparison) {
    DateTime t = DateTime::FromParts(2024, 1, 31, 22, 30);
    EXPECT_EQ(t.AddMonths(1), DateTime::FromParts(2024, 2, 29, 22, 30));  // clamped to the month's end
    EXPECT_EQ(t.AddMonths(-2), DateTime::FromParts(2023, 11, 30, 22, 30));
    EXPECT_EQ(DateTime::FromParts(2024, 2, 29).AddYears(1), DateTime::FromParts(2025, 2, 28));
    EXPECT_EQ(t.AddHours(2), DateTime::FromParts(2024, 2, 1, 0, 30));
    // From 31 January 22:30 the steps give 31 December 22:30, then 23:00:00, 23:00:01.5 and
    // 23:00:02. AddSeconds has to keep its fraction, or the last half second would not complete
    // the second.
    EXPECT_EQ(t.AddDays(-31).AddMinutes(30).AddSeconds(1.5).AddMilliseconds(500),
              DateTime::FromParts(2023, 12, 31, 23, 0, 2));
    EXPECT_EQ(t.Date(), DateTime::FromParts(2024, 1, 31));
    EXPECT_EQ(t.TimeOfDay().TotalHours(), 22.5);

    // The span is 86400 + 7200 + 1920 + 3 = 95523 seconds. Days, Hours, Minutes and Seconds return
    // the separate parts of it, while TotalSeconds returns the whole.
    TimeSpan left = DateTime::FromParts(2024, 2, 2, 1, 2, 3) - t;
    EXPECT_EQ(left.TotalSeconds(), 95523);
    EXPECT_EQ(left.Days(), 1);
    EXPECT_EQ(left.Hours(), 2);
    EXPECT_EQ(left.Minutes(), 32);
    EXPECT_EQ(left.Seconds(), 3);
    TimeSpan past = TimeSpan::FromSeconds(-90);
    // Negative spans split toward zero and each part carries the sign: -90 s is -1 min and -30 s,
    // which add up to -90 again. Rounding down would give -2 and 30.
    EXPECT_EQ(past.Minutes(), -1);
    EXPECT_EQ(past.Seconds(), -30);

    EXPECT_LT(t, t.AddMilliseconds(1));
    EXPECT_GT(t, t.AddDays(-1));
    EXPECT_EQ(t + TimeSpan::FromSeconds(60), t.AddMinutes(1));
}

TEST(DateTime, NowAndLocalTimeFollowTheDeviceClock) {
    // The simulated clock stands still until Advance moves it by seconds, so separate calls to
    // UtcNow and Now can be compared for equality.
    Engine::DeviceClock::UseSimulated(1700000000000);
    Engine::DeviceClock::SetLocalOffsetMinutes(-300);
    EXPECT_EQ(DateTime::UtcNow().ToUnixMs(), 1700000000000);
    DateTime local = DateTime::UtcNow().ToLocal();
    EXPECT_TRUE(local.IsLocal());
    EXPECT_EQ(local.Hour(), 17);        // 22:13 UTC at UTC-5
    EXPECT_EQ(local.ToLocal(), local);  // no double shift
    EXPECT_EQ(local.ToUniversal(), DateTime::UtcNow());
    EXPECT_EQ(DateTime::Now(), local);
    Engine::DeviceClock::Advance(3600);
    EXPECT_EQ(DateTime::Now().Hour(), 18);
    // The offset and the clock are shared by the whole process, so both go back to the real ones,
    // or later tests would run in simulated time.
    Engine::DeviceClock::ResetLocalOffset();
    Engine::DeviceClock::UseReal();
}

TEST(DateTime, ParsesItsGeneralFormAndIsoTexts) {
    DateTime t = DateTime::FromParts(2024, 3, 7, 9, 5, 1);
    EXPECT_EQ(t.ToString(), "03/07/2024 09:05:01");
    DateTime back;
    // The general form has no milliseconds, so the round trip is exact here because t falls on a
    // whole second.
    ASSERT_TRUE(DateTime::TryParse(t.ToString(), back));
    EXPECT_EQ(back, t);
    struct Case {
        const char* text;
        bool ok;
        int64_t ms;
    };
    // Slash dates are month first, outer spaces are ignored, and a time needs its seconds. 02/30
    // is refused instead of rolling over to 1 March as FromParts would.
    for (auto c :
         {Case{"2024-03-07", true, DateTime::FromParts(2024, 3, 7).ToUnixMs()},
          Case{"2024-03-07T09:05:01.250Z", true, DateTime::FromParts(2024, 3, 7, 9, 5, 1, 250).ToUnixMs()},
          Case{" 03/07/2024 ", true, DateTime::FromParts(2024, 3, 7).ToUnixMs()}, Case{"02/30/2024 00:00:00", false, 0},
          Case{"13/01/2024", false, 0}, Case{"2024-03-07 25:00:00", false, 0}, Case{"", false, 0},
          Case{"yesterday", false, 0}, Case{"03/07/2024 09:05", false, 0}, Case{"2024-03-07Tx", false, 0}}) {
        DateTime out;
        EXPECT_EQ(DateTime::TryParse(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(out.ToUnixMs(), c.ms) << c.text;
        }
    }
}

TEST(Format, NumbersInTheInvariantCulture) {
    struct Case {
        std::string got, expected;
    };
    // Rounding looks at the exact binary value: 0.125 is a true tie and goes up to 0.13, while
    // 1.005 is stored slightly below and gives 1.00. Grouping follows rounding, so 999999.5 gains
    // a second comma, and a result that rounds to zero loses its minus sign. INT64_MIN has no
    // positive counterpart in int64_t, so plain negation would overflow, and 1e21 does not fit an
    // integer of that size either.
    for (const auto& c : {Case{Format::Grouped(0), "0"},
                          Case{Format::Grouped(999), "999"},
                          Case{Format::Grouped(1000), "1,000"},
                          Case{Format::Grouped(1234567), "1,234,567"},
                          Case{Format::Grouped(-1000), "-1,000"},
                          Case{Format::Grouped(int64_t{INT64_MIN}), "-9,223,372,036,854,775,808"},
                          Case{Format::Grouped(2.5), "3"},
                          Case{Format::Grouped(-2.5), "-3"},  // halves away from zero
                          Case{Format::Grouped(1234.4999), "1,234"},
                          Case{Format::Grouped(999999.5), "1,000,000"},
                          Case{Format::Grouped(-0.4), "0"},
                          Case{Format::Grouped(1234.5, 2), "1,234.50"},
                          Case{Format::Fixed(0.125, 2), "0.13"},
                          Case{Format::Fixed(2.675, 2), "2.67"},  // 2.675 is 2.67499… in binary
                          Case{Format::Fixed(1.005, 2), "1.00"},
                          Case{Format::Fixed(-1.5, 0), "-2"},
                          Case{Format::Fixed(9.999, 2), "10.00"},
                          Case{Format::Fixed(-0.001, 2), "0.00"},
                          Case{Format::Fixed(1e21, 1), "1000000000000000000000.0"},
                          Case{Format::Fixed(3.14159, 4), "3.1416"},
                          Case{Format::Fixed(0.1 + 0.2, 15), "0.300000000000000"},
                          Case{Format::Fixed(0.5, 0), "1"},
                          Case{Format::Grouped(std::nan("")), "NaN"},
                          Case{Format::TwoDigits(5), "05"},
                          Case{Format::TwoDigits(0), "00"},
                          Case{Format::TwoDigits(123), "123"},
                          Case{Format::TwoDigits(-5), "-05"}})
        EXPECT_EQ(c.got, c.expected);
}

TEST(Format, DurationsAndDatePatterns) {
    EXPECT_EQ(Format::Duration(TimeSpan::FromSeconds(3725)), "01:02:05");
    // The fraction is cut off, not rounded: 59.9 stays 59 and cannot turn into 60.
    EXPECT_EQ(Format::Duration(TimeSpan::FromSeconds(26 * 3600 + 59.9)), "26:00:59");  // hours do not wrap
    // A plain number is taken as seconds, and the sign is written once in front of the whole text.
    EXPECT_EQ(Format::Duration(-61.0), "-00:01:01");
    EXPECT_EQ(Format::Duration(0.0), "00:00:00");

    struct Case {
        int hour;
        const char* htt;
    };
    // Hours 0 and 12 both show as 12, and later ones lose 12, so 16 becomes 4PM.
    for (auto c :
         {Case{0, "12AM"}, Case{1, "1AM"}, Case{11, "11AM"}, Case{12, "12PM"}, Case{16, "4PM"}, Case{23, "11PM"}})
        EXPECT_EQ(Format::Date(DateTime::FromParts(2024, 5, 6, c.hour), "htt"), c.htt) << c.hour;

    // Single-digit time fields and 45 ms make the padding visible: HH gives 07 where h gives 7,
    // and fff gives 045.
    DateTime t = DateTime::FromParts(2024, 12, 31, 7, 8, 9, 45);
    EXPECT_EQ(Format::Date(t, "dd/MM"), "31/12");
    EXPECT_EQ(Format::Date(t, "dd/MM/yy"), "31/12/24");
    EXPECT_EQ(Format::Date(t, "dd-MM-yyyy_HH:mm:ss"), "31-12-2024_07:08:09");
    EXPECT_EQ(Format::Date(t, "d/M/y h:m:s t"), "31/12/24 7:8:9 A");
    EXPECT_EQ(Format::Date(t, "ddd dddd MMM MMMM"), "Tue Tuesday Dec December");
    EXPECT_EQ(Format::Date(t, "HH:mm:ss.fff"), "07:08:09.045");
    // FFF drops trailing zeros, and with nothing left the point before it goes too.
    EXPECT_EQ(Format::Date(DateTime::FromParts(2024, 1, 1), "ss.FFF"), "00");
    // Quoted text and a letter after a backslash are copied as they are; a bare h would print the
    // hour, 7.
    EXPECT_EQ(Format::Date(t, "'Day' d \\h"), "Day 31 h");
    EXPECT_EQ(Format::Date(DateTime::FromParts(5, 1, 1), "yyyy"), "0005");
}

TEST(Format, NewGuidIsRandomVersionFourText) {
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        std::string g = Format::NewGuid();
        ASSERT_TRUE(std::regex_match(g, form)) << g;
        seen.insert(g);
    }
    // A repeated identifier would leave the set smaller than the number of rounds.
    EXPECT_EQ(seen.size(), 1000u);
}
