// Nesting depth and duplicate members: malformed on every reading path, the same way.
#include "engine/Json.h"

#include <gtest/gtest.h>

namespace Json = Engine::Json;

namespace {
struct Item {
    int x = 0;
};
JSON_RECORD(Item, x)
struct Doc {
    int i = 0;
    std::string text;
    Item item;
    std::vector<Item> items;
    std::map<std::string, int> counts;
    Json::Value extra;
};
JSON_RECORD(Doc, i, text, item, items, counts, extra)

struct Outcome {
    bool ok = false;
    std::string error;
};

// The value tree and the record reader (direct where the text allows it) on one text.
std::pair<Outcome, Outcome> readBoth(std::string_view text, const Json::ReadOptions& o = {}) {
    Json::Value v;
    Outcome tree, record;
    tree.ok = Json::Parse(text, v, &tree.error, o);
    Doc d;
    record.ok = Json::FromJson(text, d, &record.error, o);
    return {tree, record};
}

std::string nested(size_t depth, std::string_view inner = "") {
    return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
}

// `member` as the value of "extra", in a record the direct reader takes, and with a \u escape
// that sends the record reader to the value tree.
std::vector<std::string> asMember(const std::string& member) {
    return {R"({"i":1,"extra":)" + member + "}", R"({"text":"\u00e9","extra":)" + member + "}"};
}
}  // namespace

TEST(JsonLimits, NestingBeyondTheLimitIsMalformedOnEveryPath) {
    const std::string tooDeep = "malformed JSON: nested deeper than 256";
    struct Case {
        std::string text;
        const char* error;  // nullptr: read
    };
    std::vector<Case> cases;
    // The record is the first level: its member holds the other 255, or one more.
    for (const auto& t : asMember(nested(255))) cases.push_back({t, nullptr});
    for (const auto& t : asMember(nested(256))) cases.push_back({t, tooDeep.c_str()});
    for (const auto& t : asMember(R"({"a":)" + nested(254) + "}")) cases.push_back({t, nullptr});
    for (const auto& t : asMember(R"({"a":)" + nested(255) + "}")) cases.push_back({t, tooDeep.c_str()});
    // A member the record does not read counts as well.
    cases.push_back({R"({"unknown":)" + nested(256) + R"(,"i":2})", tooDeep.c_str()});
    // A signed body's size, 50,000 deep; and a reply of 2,000,000 levels, refused at level 257
    // whether or not the text would close them.
    cases.push_back({R"({"requestId":"r-1","extra":)" + nested(50000, "1") + "}", tooDeep.c_str()});
    cases.push_back({nested(2000000), tooDeep.c_str()});
    cases.push_back({std::string(2000000, '['), tooDeep.c_str()});
    for (const auto& c : cases) {
        auto [tree, record] = readBoth(c.text);
        const std::string shown = c.text.substr(0, 80);
        if (!c.error) {
            EXPECT_TRUE(tree.ok) << shown << ": " << tree.error;
            EXPECT_TRUE(record.ok) << shown << ": " << record.error;
            continue;
        }
        EXPECT_FALSE(tree.ok) << shown;
        EXPECT_EQ(tree.error, c.error) << shown;
        EXPECT_FALSE(record.ok) << shown;
        EXPECT_EQ(record.error, c.error) << shown;
    }
}

TEST(JsonLimits, TheDepthLimitIsASetting) {
    struct Case {
        size_t maxDepth;
        std::string member;
        bool ok;
    };
    const Case cases[] = {
        {3, "[[1]]", true}, {3, "[[[1]]]", false}, {3, R"([{"x":1}])", true}, {3, R"([{"x":[]}])", false},
        {1, "1", true},     {1, "[]", false},      {300, nested(299), true},  {300, nested(300), false},
    };
    for (const auto& c : cases)
        for (const auto& text : asMember(c.member)) {
            auto [tree, record] = readBoth(text, {.maxDepth = c.maxDepth});
            const std::string shown = std::to_string(c.maxDepth) + ": " + text.substr(0, 80);
            EXPECT_EQ(tree.ok, c.ok) << shown << ": " << tree.error;
            EXPECT_EQ(record.ok, c.ok) << shown << ": " << record.error;
            if (!c.ok) {
                EXPECT_EQ(tree.error, "malformed JSON: nested deeper than " + std::to_string(c.maxDepth)) << shown;
                EXPECT_EQ(record.error, tree.error) << shown;
            }
        }
}

TEST(JsonLimits, ADuplicateMemberIsMalformedOnEveryPath) {
    std::string many = "{";
    for (int k = 0; k < 500; ++k) many += "\"k" + std::to_string(k) + "\":" + std::to_string(k) + ",";
    struct Case {
        std::string text;
        const char* error;  // nullptr: read
    };
    const Case cases[] = {
        {R"({"i":1,"i":2})", "malformed JSON: duplicate member 'i'"},
        {R"({"text":"\u00e9","i":1,"i":2})", "malformed JSON: duplicate member 'i'"},
        {R"({"item":{"x":1,"x":2}})", "malformed JSON: duplicate member 'x'"},
        {R"({"items":[{"x":1},{"x":2,"x":3}]})", "malformed JSON: duplicate member 'x'"},
        {R"({"counts":{"a":1,"b":2,"a":3}})", "malformed JSON: duplicate member 'a'"},
        {R"({"extra":{"finished":true,"finished":false}})", "malformed JSON: duplicate member 'finished'"},
        {R"({"unknown":{"z":1,"z":1},"i":3})", "malformed JSON: duplicate member 'z'"},
        {R"({"a\u0062":1,"ab":2})", "malformed JSON: duplicate member 'ab'"},  // the same key once unescaped
        {many + R"("k250":0})", "malformed JSON: duplicate member 'k250'"},    // among many: through the index
        {many + R"("k499":0})", "malformed JSON: duplicate member 'k499'"},
        {many + R"("i":0})", nullptr},
        // The same key in different objects, and keys that differ in case or length.
        {R"({"item":{"x":1},"items":[{"x":2},{"x":3}],"extra":{"x":{"x":4}}})", nullptr},
        {R"({"ab":1,"aB":2,"a":3,"abc":4,"":5})", nullptr},
    };
    for (const auto& c : cases) {
        auto [tree, record] = readBoth(c.text);
        const std::string shown = c.text.substr(0, 80);
        EXPECT_EQ(tree.ok, c.error == nullptr) << shown << ": " << tree.error;
        EXPECT_EQ(record.ok, c.error == nullptr) << shown << ": " << record.error;
        if (c.error) {
            EXPECT_EQ(tree.error, c.error) << shown;
            EXPECT_EQ(record.error, c.error) << shown;
        }
    }
}
