#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class DateTime;
struct TimeSpan;

// Invariant-culture text forms of numbers and dates. Halves round away from zero.
namespace Format {

// "#,##0" and "N0": whole number with a comma between groups of three digits ("1,234,567", "-1,000").
std::string GroupedInteger(int64_t value);
template <std::integral T>
std::string Grouped(T value) {
    return GroupedInteger(static_cast<int64_t>(value));
}
std::string Grouped(double value);
// "N<decimals>": grouped with a fixed number of decimals ("1,234.50").
std::string Grouped(double value, int decimals);
// "F<decimals>": fixed point, no grouping ("3.14", "-0.50"; 0 decimals gives "3").
std::string Fixed(double value, int decimals);
// "{0:00}": at least two digits ("05", "123", "-05").
std::string TwoDigits(int64_t value);
// "HH:mm:ss" of a duration: total hours (not wrapped at 24), minutes and seconds; negative
// spans get a leading "-". Fractions of a second are dropped.
std::string Duration(const TimeSpan& span);
std::string Duration(double seconds);

// A custom date pattern of the invariant culture: yyyy yy y MM M dd d HH H hh h mm m ss s fff ff f
// tt t, '/' and ':' as the separators, 'quoted' or \escaped literals; other characters as they are.
// "htt" gives "4PM", "dd/MM/yy" gives "31/12/24".
std::string Date(const DateTime& value, std::string_view pattern);

// A new random GUID (RFC 4122 version 4) in its 36-character lowercase hyphenated form.
std::string NewGuid();

}  // namespace Format
}  // namespace Engine
