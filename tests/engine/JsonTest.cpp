/*
 * Pins the text that ToJson writes and the values and messages that FromJson gives for records
 * declared with JSON_RECORD. Draw holds a list of Line, so writing and error paths are checked
 * through nested records, while Widths has one field per number type for the range limits. The
 * reading tests start from a fresh record, hand in an error string and compare it word for word,
 * so a changed message fails here.
 */
#include "engine/Json.h"

#include <gtest/gtest.h>

namespace {
struct Line {
    std::vector<int> numbers;
    std::vector<std::string> bonus;
};
JSON_RECORD(Line, numbers, bonus)
struct Draw {
    std::string id;
    int maxLines = 5;
    std::vector<Line> lines;
    int64_t date = -1;
    double ratio = 0.5;
    bool live = false;
    std::optional<std::string> note;
};
// The writing test expects the keys in exactly this order, so moving a name here changes the
// expected text there.
JSON_RECORD(Draw, id, maxLines, lines, date, ratio, live, note)
}  // namespace

TEST(JsonRecord, WritesKeysInDeclarationOrderWithUnsetTexts) {
    Draw d;
    d.id = "twohours";
    d.lines.push_back({{1, 2, 3, 4, 5}, {"Paw", "Star"}});
    EXPECT_EQ(Engine::Json::ToJson(d),
              R"({"id":"twohours","maxLines":5,"lines":[{"numbers":[1,2,3,4,5],"bonus":["Paw","Star"]}],)"
              R"("date":-1,"ratio":0.5,"live":false,"note":""})");
    // An unset optional text is written as "" by default and as null with this option. Both are
    // valid JSON, but a reader can tell them apart.
    EXPECT_NE(Engine::Json::ToJson(d, {.nullTexts = true}).find(R"("note":null)"), std::string::npos);
}

TEST(JsonRecord, ReadsByNameKeepingDefaultsAndIgnoringExtras) {
    Draw d;
    std::string err;
    ASSERT_TRUE(
        Engine::Json::FromJson(R"({"extra":{"x":1},"date":1700000000000,"id":"sixhours","maxLines":7.0})", d, &err))
        << err;
    EXPECT_EQ(d.id, "sixhours");
    // The text says 7.0: a number with a zero fraction is accepted for an integer field, while 2.5
    // is refused in the next test.
    EXPECT_EQ(d.maxLines, 7);
    EXPECT_EQ(d.date, 1700000000000);
    EXPECT_DOUBLE_EQ(d.ratio, 0.5);
}

TEST(JsonRecord, ReportsWrongTypesAndMalformedText) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The message names the way to the bad value with indexes from zero: the second number of the
    // first line is lines[0].numbers[1]. A wrong type at the top has no field name and is reported
    // as <root>. Malformed text carries no path.
    for (auto c :
         {Case{R"({"maxLines":"5"})", "field 'maxLines': expected integer, got string"},
          Case{R"({"lines":[{"numbers":[1,"x"]}]})", "field 'lines[0].numbers[1]': expected integer, got string"},
          Case{R"({"live":1})", "field 'live': expected boolean, got number"},
          Case{R"({"maxLines":2.5})", "field 'maxLines': expected integer, got number"},
          Case{R"({"id":)", "malformed JSON"}, Case{R"([1,2])", "field '<root>': expected object, got array"}}) {
        Draw d;
        std::string err;
        EXPECT_FALSE(Engine::Json::FromJson(c.text, d, &err)) << c.text;
        EXPECT_EQ(err, c.error) << c.text;
    }
}

namespace {
struct Widths {
    int32_t i = 0;
    uint32_t u = 0;
    int64_t big = 0;
    uint64_t ubig = 0;
    int16_t small = 0;
    float f = 0;
};
JSON_RECORD(Widths, i, u, big, ubig, small, f)
}  // namespace

TEST(JsonRecord, StrictCasesAreRefusedBeforeAnyConversion) {
    using namespace std::string_literals;
    struct Case {
        // A std::string and not a char pointer, because some texts hold a NUL in the middle; the s
        // suffix on those literals keeps the bytes after it.
        std::string text;
        const char* error;  // nullptr: read
    };
    // Limits are tested on both sides: 2147483647 fits int32 and 2147483648 does not. Written as a
    // double, -2^63 is exact and allowed, but 9.223372036854775807e18 rounds up to 2^63, one past
    // the int64 maximum. For the float, 3.4e38 lies just under its maximum of about 3.4028e38.
    // 1e300 is a proper double that is too large for the field, while 1e400 fits no double and
    // counts as malformed.
    const Case cases[] = {
        {R"({"i":2147483647,"small":-32768,"u":4294967295})", nullptr},
        {R"({"i":2147483648})", "field 'i': number out of range"},
        {R"({"i":-2147483649})", "field 'i': number out of range"},
        {R"({"small":40000})", "field 'small': number out of range"},
        {R"({"u":-1})", "field 'u': number out of range"},
        {R"({"u":4294967296})", "field 'u': number out of range"},
        {R"({"big":9223372036854775807,"ubig":18446744073709551615})", nullptr},
        {R"({"big":9223372036854775808})", "field 'big': number out of range"},
        {R"({"big":-9223372036854775808.0})", nullptr},
        {R"({"big":9.223372036854775807e18})", "field 'big': number out of range"},  // 2^63 as a double
        {R"({"big":1e300})", "field 'big': number out of range"},
        {R"({"i":3e9})", "field 'i': number out of range"},
        {R"({"ubig":-1.0})", "field 'ubig': number out of range"},
        {R"({"ubig":1.8446744073709552e19})", "field 'ubig': number out of range"},  // 2^64
        {R"({"i":1e400})", "malformed JSON"},
        {R"({"f":1e300})", "field 'f': number out of range"},
        {R"({"f":3.4e38})", nullptr},
        {"{\"i\":1}\0{\"i\":2}"s, "malformed JSON"},  // a NUL ends nothing: what follows is an error
        {"{\"i\":1}\0"s, "malformed JSON"},
        {"{\"i\":1} \n"s, nullptr},
        {R"({"i":1}{"i":2})", "malformed JSON"},
        {R"({"i":1} x)", "malformed JSON"},
    };
    for (const auto& c : cases) {
        Widths w;
        std::string err;
        bool ok = Engine::Json::FromJson(c.text, w, &err);
        EXPECT_EQ(ok, c.error == nullptr) << c.text << ": " << err;
        if (c.error) {
            EXPECT_EQ(err, c.error) << c.text;
        }
    }
}
