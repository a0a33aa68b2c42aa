#include <gtest/gtest.h>

#include "engine/Json.h"

namespace {
struct Line { std::vector<int> numbers; std::vector<std::string> bonus; };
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
JSON_RECORD(Draw, id, maxLines, lines, date, ratio, live, note)
}  // namespace

TEST(JsonRecord, WritesKeysInDeclarationOrderWithUnsetTexts) {
    Draw d;
    d.id = "twohours";
    d.lines.push_back({{1, 2, 3, 4, 5}, {"Paw", "Star"}});
    EXPECT_EQ(Engine::Json::ToJson(d),
              R"({"id":"twohours","maxLines":5,"lines":[{"numbers":[1,2,3,4,5],"bonus":["Paw","Star"]}],)"
              R"("date":-1,"ratio":0.5,"live":false,"note":""})");
    EXPECT_NE(Engine::Json::ToJson(d, {.nullTexts = true}).find(R"("note":null)"), std::string::npos);
}

TEST(JsonRecord, ReadsByNameKeepingDefaultsAndIgnoringExtras) {
    Draw d;
    std::string err;
    ASSERT_TRUE(Engine::Json::FromJson(R"({"extra":{"x":1},"date":1700000000000,"id":"sixhours","maxLines":7.0})", d, &err)) << err;
    EXPECT_EQ(d.id, "sixhours");
    EXPECT_EQ(d.maxLines, 7);
    EXPECT_EQ(d.date, 1700000000000);
    EXPECT_DOUBLE_EQ(d.ratio, 0.5);
}

TEST(JsonRecord, ReportsWrongTypesAndMalformedText) {
    struct Case { const char* text; const char* error; };
    for (auto c : {Case{R"({"maxLines":"5"})", "field 'maxLines': expected integer, got string"},
                   Case{R"({"lines":[{"numbers":[1,"x"]}]})", "field 'lines[0].numbers[1]': expected integer, got string"},
                   Case{R"({"live":1})", "field 'live': expected boolean, got number"},
                   Case{R"({"maxLines":2.5})", "field 'maxLines': expected integer, got number"},
                   Case{R"({"id":)", "malformed JSON"},
                   Case{R"([1,2])", "field '<root>': expected object, got array"}}) {
        Draw d;
        std::string err;
        EXPECT_FALSE(Engine::Json::FromJson(c.text, d, &err)) << c.text;
        EXPECT_EQ(err, c.error) << c.text;
    }
}
