// The direct writer and reader must give exactly what the value-tree path gives.
#include "engine/Json.h"
#include "engine/Random.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace Json = Engine::Json;

namespace {
enum class Kind : int { A = 1, B = 2 };
struct Inner {
    int x = 1;
    std::string s = "init";
};
JSON_RECORD(Inner, x, s)

struct Rich {
    // The starting values differ from zero or empty in several fields, so a member that a reader
    // wrongly resets, or wrongly leaves alone, changes the text that the two paths are compared
    // by.
    int i = -1;
    int64_t big = 0;
    uint32_t u = 0;
    float f = 0.5f;
    double d = 0.25;
    bool b = false;
    std::string text = "keep";
    std::optional<std::string> note;
    std::optional<int> maybe;
    std::vector<int> nums;
    std::vector<std::string> names;
    std::vector<Inner> inners;
    std::map<std::string, int> counts;
    Inner inner;
    Kind kind = Kind::A;
    Json::Value extra;
    std::vector<bool> flags;
    std::vector<std::vector<double>> grid;
};
JSON_RECORD(Rich, i, big, u, f, d, b, text, note, maybe, nums, names, inners, counts, inner, kind, extra, flags, grid)

std::string treeText(const Rich& r, const Json::WriteOptions& o = {}) {
    // Invalid UTF-8 is replaced while dumping. With the library's strict default, the stray 0xff
    // byte in sample() would throw and there would be no reference text to compare with.
    return Json::ToValue(r, o).dump(-1, ' ', false, Json::Value::error_handler_t::replace);
}

struct Outcome {
    bool ok;
    std::string error;
    std::string record;
};

// The record is turned into text only on success. After a failure the fields may be partly filled,
// so just the refusal and its message are compared.
Outcome direct(std::string_view text) {
    Rich r;
    std::string err;
    bool ok = Json::FromJson(text, r, &err);
    return {ok, ok ? "" : err, ok ? treeText(r) : ""};
}

Outcome tree(std::string_view text) {
    Rich r;
    std::string err;
    Json::Value v;
    // The && keeps FromValue from running after a failed Parse, so err still holds the parser's
    // message when the two outcomes are compared.
    bool ok = Json::Parse(text, v, &err) && Json::FromValue(v, r, &err);
    return {ok, ok ? "" : err, ok ? treeText(r) : ""};
}

void expectSameRead(std::string_view text) {
    Outcome a = direct(text), b = tree(text);
    EXPECT_EQ(a.ok, b.ok) << text;
    EXPECT_EQ(a.error, b.error) << text;
    EXPECT_EQ(a.record, b.record) << text;
}

// Values picked where two writers could part ways: the lowest int64, whose magnitude has no
// positive int64; 0.1f, which becomes 0.10000000149011612 when widened to double; control bytes
// and broken UTF-8 in texts; and map keys inserted out of order. The grid adds an empty row,
// negative zero, a subnormal, and NaN and infinity, for which JSON has no number.
Rich sample() {
    Rich r;
    r.i = 42;
    r.big = std::numeric_limits<int64_t>::min();
    r.u = 4000000000u;
    r.f = 0.1f;
    r.d = 1e300;
    r.b = true;
    r.text = "tab\tquote\"back\\slash\x01\x1f\x7f/";
    r.note = "caf\xc3\xa9";
    r.maybe = 7;
    r.nums = {1, -2, 48};
    r.names = {"Paw", "", "bad \xff utf8", "\xe2\x82\xac"};
    r.inners = {{2, "two"}, {3, "three"}};
    r.counts = {{"b", 2}, {"a", 1}, {"\n", 3}};
    r.inner = {9, "nine"};
    r.kind = Kind::B;
    r.extra = Json::Value::parse(R"({"z":[1,2.5,"x",null,{"k":true}],"a":-0.0})");
    r.flags = {true, false, true};
    r.grid = {{}, {-0.0, 1.5, 1e-320}, {std::nan(""), std::numeric_limits<double>::infinity(), 100.0}};
    return r;
}
}  // namespace

TEST(JsonDirect, WritesTheSameTextAsTheValueTree) {
    Rich empty;
    Rich full = sample();
    for (const Rich* r : {&empty, &full})
        for (bool nullTexts : {false, true}) {
            Json::WriteOptions o{nullTexts};
            EXPECT_EQ(Json::ToJson(*r, o), treeText(*r, o));
        }
}

TEST(JsonDirect, ReadsEveryTextAsTheValueTreeDoes) {
    // The views in the list below point into this string, so it has to outlive the loop. NaN and
    // infinity are dumped as null, so this text also puts null where the grid expects a double.
    const std::string written = Json::ToJson(sample());
    // The checks ask for equal outcomes, not for success. For example, 4294967297 is 2^32 + 1 and
    // would turn into Kind::A if one path cut it to 32 bits, and 12345678901234567890 fits uint64
    // but not int64. The two texts with an explicit length, 15 and 8, keep their NUL byte, which a
    // view built from the bare literal would stop at.
    for (std::string_view text :
         {std::string_view(written),
          // Numbers the two paths could read differently; one per text, so that none hides another.
          std::string_view(R"({"i":7.0})"), std::string_view(R"({"i":1e2})"), std::string_view(R"({"u":-1})"),
          std::string_view(R"({"big":12345678901234567890})"), std::string_view(R"({"big":-123456789012345678901})"),
          std::string_view(R"({"f":9223372586610589697})"), std::string_view(R"({"f":1e400})"),
          std::string_view(R"({"d":-0})"), std::string_view(R"({"d":-0.0})"), std::string_view(R"({"d":4.9e-324})"),
          std::string_view(R"({"d":1E+2})"), std::string_view(R"({"nums":[1.5]})"), std::string_view(R"({"f":0.1})"),
          std::string_view(R"({"text":"\u00e9\ud83d\ude00","names":["a\/b","\"q\""]})"),
          std::string_view(R"({"inner":{"x":5},"inner":{"s":"last"}})"),  // duplicate keys: malformed
          std::string_view(R"({"counts":{"a":1,"a":2}})"), std::string_view(R"({"i":"5"})"),
          std::string_view(R"({"inners":[{"x":"no"}]})"), std::string_view(R"({"b":1})"),
          std::string_view(R"({"nums":{"a":1}})"), std::string_view(R"({"i":01})"), std::string_view(R"({"i":1,})"),
          std::string_view(R"([1,2])"), std::string_view(R"(null)"), std::string_view(R"({"i":1} x)"),
          std::string_view(R"({"i":1} )"), std::string_view("\xef\xbb\xbf{\"i\":3}"),
          std::string_view(R"({"i":1 /* c */})"), std::string_view(R"({"extra":{"deep":[[[[]]]]},"i":2})"),
          std::string_view(R"({"text":null,"note":null,"maybe":null,"nums":null,"inner":null,"counts":null})"),
          std::string_view(" \t\n\r{ \"i\" : 3 , \"nums\" : [ 1 , 2 ] }\n"), std::string_view(""),
          std::string_view(R"({"text":"raw	tab"})"), std::string_view(R"({"text":"\x"})"),
          std::string_view(R"({"kind":2,"flags":[true,false],"grid":[[1,2e3,-4.5e-2]]})"),
          std::string_view(R"({"i":-9223372036854775808,"big":999999999999999999})"),
          std::string_view(R"({"unknown":{"a":[1,{"b":"}"}]},"i":4})"),
          // Beyond the double range where the direct reader would skip the value.
          std::string_view(R"({"unknown":1e400,"i":4})"), std::string_view(R"({"unknown":[-1E+400]})"),
          std::string_view(R"({"unknown":1e-400,"i":4})"), std::string_view(R"({"extra":{"z":2e308}})"),
          // Out of the field's range, and text after the document.
          std::string_view(R"({"i":2147483648})"), std::string_view(R"({"u":4294967296})"),
          std::string_view(R"({"i":-3000000000.0})"), std::string_view(R"({"f":1e300})"),
          std::string_view(R"({"nums":[1,99999999999]})"), std::string_view(R"({"kind":4294967297})"),
          std::string_view("{\"i\":1}\0{\"i\":2}", 15), std::string_view("{\"i\":3}\0", 8)})
        expectSameRead(text);

    // The record plus 300 arrays makes 301 levels, beyond the default limit of 256, so the member
    // after it is not reached.
    std::string deep = R"({"extra":)" + std::string(300, '[') + std::string(300, ']') + R"(,"i":5})";
    expectSameRead(deep);
    // A member the record does not know, holding a number of 400 digits. That is near 1e400, past
    // the largest double at about 1.8e308, while the next text, near 1e300, still fits. A reader
    // that skips unknown values must tell the two apart as the tree does.
    expectSameRead(R"({"unknown":)" + std::string(400, '9') + R"(,"i":6})");
    expectSameRead(R"({"unknown":)" + std::string(300, '9') + R"(.5,"i":6})");
    std::string wide = R"({"counts":{)";
    for (int k = 0; k < 40; ++k) {
        if (k) wide += ',';
        wide += "\"k";
        // Forty keys are written, but k % 39 yields k0 to k38 and then k0 again for k = 39, so the
        // last key repeats the first.
        wide += std::to_string(k % 39);
        wide += "\":";
        wide += std::to_string(k);
    }
    expectSameRead(wide + "}}");  // a duplicate among many keys
}

TEST(JsonDirect, RandomlyDamagedTextsReadAsTheValueTreeReadsThem) {
    const std::string base = Json::ToJson(sample());
    // Structural characters, digits, the letters of true, false and null, a control byte and a
    // lone UTF-8 lead byte, so that edits tend to hit the grammar. The NUL is appended separately
    // because a string built from a literal ends at the first NUL.
    const std::string alphabet = std::string("{}[]:,\"\\ 0123456789.eE-+truefalsnul\x01\xc3") + '\0';
    // The fixed seed gives the same edits in every run, so a text that fails once can be
    // reproduced.
    Engine::Random rng(2024);
    for (int round = 0; round < 3000; ++round) {
        std::string text = base;
        int edits = rng.Range(1, 4);
        for (int k = 0; k < edits; ++k) {
            size_t at = static_cast<size_t>(rng.Range(0, static_cast<int>(text.size())));
            char c = alphabet[static_cast<size_t>(rng.Range(0, static_cast<int>(alphabet.size())))];
            switch (rng.Range(0, 3)) {
                case 0: text.erase(at, 1); break;
                case 1: text.insert(at, 1, c); break;
                default:
                    // erase and insert accept a position equal to the length, but assigning
                    // through text[at] needs an existing character.
                    if (at < text.size()) text[at] = c;
            }
        }
        Outcome a = direct(text), b = tree(text);
        // Stops at the first text that differs and prints it, where EXPECT could repeat one cause
        // over thousands of rounds.
        ASSERT_EQ(a.ok, b.ok) << text;
        ASSERT_EQ(a.error, b.error) << text;
        ASSERT_EQ(a.record, b.record) << text;
    }
}
