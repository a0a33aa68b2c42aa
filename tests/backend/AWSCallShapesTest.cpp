// The four call shapes of the backend client over a scripted client and over the local backend:
// success, server error, unreadable reply, transport failure and time-out.
#include "tests/backend/BackendTestSupport.h"

#include "backend/AWS.h"

#include "sdk/functions/HttpFunctionClient.h"

#include "wire/backend/LoadingRecords.h"
#include "wire/draws/GameRulesRecords.h"

#include "engine/Debug.h"
#include "engine/Http.h"

#include <gtest/gtest.h>

using namespace BackendTest;

namespace {

// The defaults act as markers: -1 and init in a result show which members the reply left
// untouched. A reply holding just a value of 7 reads as 7 and init.
struct Probe {
    int value = -1;
    std::string name = "init";
};
JSON_RECORD(Probe, value, name)

struct ProbeRequest {
    // Mixes a string, a number, an empty optional, a flag and a list, so one payload shows how
    // each kind is written.
    std::string FBid = "p";
    int count = 2;
    std::optional<std::string> unset;
    bool flag = true;
    std::vector<int> numbers{3, 1};
};
JSON_RECORD(ProbeRequest, FBid, count, unset, flag, numbers)

std::string Describe(const AWS::ErrorText& e) { return e ? *e : "null"; }

// What the callbacks of the four shapes received.
struct Seen {
    // One list per shape that has a callback, so both a missing call and a double call show up as
    // a wrong length.
    std::vector<std::string> typed, errorOnly, successOnly;
};

class CallShapes : public GameFixture {
protected:
    AWS* aws = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        aws = CreateAWS();
    }

    // One call of each shape, in the order typed, error only, success only, fire and forget.
    void CallAll(Seen& seen, const std::string& fn = "Trevolo-probe") {
        // The order of these four calls fixes their indices in client->calls, which the tests use
        // to answer them. The callbacks hold a reference to seen, so it must live until the last
        // reply or time-out.
        aws->CallLambdaFunctionWithTypedCallback<Probe>(
            fn, ProbeRequest{}, [&seen](const AWS::ErrorText& e, const Probe& p) {
                seen.typed.push_back(Describe(e) + "|" + std::to_string(p.value) + "|" + p.name);
            });
        aws->CallLambdaFunctionWithCallback(
            fn, ProbeRequest{}, [&seen](const AWS::ErrorText& e) { seen.errorOnly.push_back(Describe(e)); });
        aws->CallLambdaFunctionWithCallbackIfSuccess(fn, ProbeRequest{},
                                                     [&seen](const std::string& t) { seen.successOnly.push_back(t); });
        aws->CallLambdaFunctionWithoutCallback(fn, ProbeRequest{});
    }
};

TEST_F(CallShapes, RequestIsWrittenInDeclarationOrderWithTheQualifier) {
    aws->CallLambdaFunctionWithoutCallback("Trevolo-probe", ProbeRequest{});
    auto calls = client->Of("Trevolo-probe");
    ASSERT_EQ(calls.size(), 1u);
    // The optional without a value is written as an empty string; it is neither left out nor null.
    EXPECT_EQ(calls[0].payload, R"({"FBid":"p","count":2,"unset":"","flag":true,"numbers":[3,1]})");
    EXPECT_EQ(calls[0].qualifier, "multidraw");
}

TEST_F(CallShapes, AWriteSentAgainAfterNoReplyCarriesItsFirstRequestId) {
    // The string stays empty when the payload carries no id, so an empty result means none was
    // sent.
    auto idOf = [this](size_t call) {
        std::string id;
        WithoutRequestId(client->calls.at(call).payload, &id);
        return id;
    };
    client->calls.clear();
    aws->CallLambdaFunctionWithCallback("Trevolo-probe", ProbeRequest{}, {});
    EXPECT_EQ(idOf(0), "") << "not a writing function: no id";
    // Membership in this set is what gives a call its id. The calls are then indexed as 0 without
    // an id, 1 the first write, 2 its repeat, 3 a changed request and 4 the request after an
    // answer.
    aws->writingFunctions.insert("Trevolo-probe");
    aws->CallLambdaFunctionWithCallback("Trevolo-probe", ProbeRequest{}, {});
    const std::string first = idOf(1);
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(WithoutRequestId(client->calls[1].payload),
              R"({"FBid":"p","count":2,"unset":"","flag":true,"numbers":[3,1]})");
    // Half a second past the 30 s limit, so call 1 has ended without an answer and its id is kept
    // for the repeat.
    rt->RunFor(30.5);  // no reply: timed out
    aws->CallLambdaFunctionWithCallback("Trevolo-probe", ProbeRequest{}, {});
    EXPECT_EQ(idOf(2), first) << "the same write again: its id again";
    ProbeRequest other;
    other.count = 3;
    aws->CallLambdaFunctionWithCallback("Trevolo-probe", other, {});
    EXPECT_NE(idOf(3), first) << "another request is another write";
    // Answers the repeat, not the first call. The frame after it delivers the reply, and from then
    // on the same payload counts as a new write.
    client->Answer(2, Replied("{}"));
    rt->Frame();
    aws->CallLambdaFunctionWithCallback("Trevolo-probe", ProbeRequest{}, {});
    EXPECT_NE(idOf(4), first) << "once answered, the same request is a new write";
    EXPECT_NE(idOf(4), "");
}

TEST_F(CallShapes, EachShapeOverEachOutcome) {
    // The reader's messages name the member, the expected type and the type found, and they reach
    // the callback as its error text.
    const std::string kTyped = "field 'value': expected integer, got string";
    const std::string kLambda = "field 'errorMessage': expected string, got number";
    struct Case {
        const char* what;
        std::optional<Sdk::Functions::InvokeResult> answer;  // none: never answered
        std::vector<std::string> typed, errorOnly, successOnly;
        std::string logged;  // a text the log must hold ("" for none)
        // The counts follow from who parses what. A wrong value type is met by the typed shape
        // alone, giving 1, while a wrong errorMessage type is met by all four shapes, giving 4.
        int raised;          // parse errors logged by the reply dispatch
    };
    // The typed callback receives a Probe on failure too, left at its defaults. The success-only
    // shape stays silent on failure, so its list is then empty. In the third row the word
    // errorMessage inside a text makes the body count as an error reply: the name is not read and
    // stays init, yet the error is null because there is no such member. In the second row the
    // accented letter takes two bytes, hence two question marks.
    const Case cases[] = {
        {"success; missing members keep their values, extra ones are ignored",
         Replied(R"({"value":7,"extra":[1]})"),
         {"null|7|init"},
         {"null"},
         {"success"},
         "",
         0},
        {"server error; untyped shapes read bytes above 127 as ?",
         Replied("{\"errorMessage\":\"Caf\xc3\xa9 closed\"}"),
         {"Caf\xc3\xa9 closed|-1|init"},
         {"Caf?? closed"},
         {},
         "Caf?? closed",
         0},
        {"errorMessage inside a body is an error reply",
         Replied(R"({"name":"no errorMessage here"})"),
         {"null|-1|init"},
         {"null"},
         {},
         "",
         0},
        {"unreadable typed reply",
         Replied(R"({"value":"seven"})"),
         {kTyped + "|-1|init"},
         {"null"},
         {"success"},
         "",
         1},
        {"unreadable error reply", Replied(R"({"errorMessage":5})"), {kLambda + "|-1|init"}, {kLambda}, {}, kLambda, 4},
        {"transport failure",
         Failed("connection refused"),
         {"connection refused|-1|init"},
         {"connection refused"},
         {},
         "failed: connection refused",
         0},
        {"no reply",
         std::nullopt,
         {"no reply within 30 s|-1|init"},
         {"no reply within 30 s"},
         {},
         "failed: no reply within 30 s",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::LogCapture log;
        client->calls.clear();
        Seen seen;
        CallAll(seen);
        ASSERT_EQ(client->calls.size(), 4u);
        if (c.answer)
            for (size_t i = 0; i < 4; ++i) client->Answer(i, *c.answer);
        // Answered calls need just a moment; unanswered ones are taken to 29.5 s, still short of
        // the limit.
        rt->RunFor(c.answer ? 0.1 : 29.5);
        if (!c.answer) {
            EXPECT_TRUE(seen.typed.empty() && seen.errorOnly.empty()) << "no time-out before 30 s";
            // Brings the clock to 30.5 s, so the time-outs have fired. The replies sent afterwards
            // must be logged as late and dropped: a second callback would make the lists below one
            // entry too long.
            rt->RunFor(1);
            for (size_t i = 0; i < 4; ++i) client->Answer(i, Replied(R"({"value":7})"));  // too late
            rt->RunFor(0.1);
            EXPECT_EQ(log.Count("Late reply"), 4);
        }
        EXPECT_EQ(seen.typed, c.typed);
        EXPECT_EQ(seen.errorOnly, c.errorOnly);
        EXPECT_EQ(seen.successOnly, c.successOnly);
        // An empty text means there is nothing to look for, not that the log must be empty.
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        EXPECT_EQ(log.Count("Reply of Trevolo-probe"), c.raised);
    }
}

// Three replies are handled in one frame, where the first cannot be parsed and the second callback
// throws. The third must still arrive, so a failure has to be caught per reply and not around the
// whole batch.
TEST_F(CallShapes, RaisedParseErrorsAndThrowingCallbacksStayInTheDispatch) {
    Engine::LogCapture log;
    client->calls.clear();
    std::vector<std::string> seen;
    aws->CallLambdaFunctionWithTypedCallback<Probe>(
        "Trevolo-a", ProbeRequest{},
        [&](const AWS::ErrorText& e, const Probe&) { seen.push_back("a:" + Describe(e)); });
    aws->CallLambdaFunctionWithCallback("Trevolo-b", ProbeRequest{}, [&](const AWS::ErrorText&) {
        // Recorded before the throw, so the list proves that the callback ran.
        seen.push_back("b");
        throw std::runtime_error("caller bug");
    });
    aws->CallLambdaFunctionWithTypedCallback<Probe>(
        "Trevolo-c", ProbeRequest{}, [&](const AWS::ErrorText& e, const Probe& p) {
            seen.push_back("c:" + Describe(e) + ":" + std::to_string(p.value));
        });
    client->Answer(0, Replied("not json"));
    client->Answer(1, Replied("{}"));
    client->Answer(2, Replied(R"({"value":3})"));
    EXPECT_NO_THROW(rt->Frame());  // all three answered in one frame
    EXPECT_EQ(seen, (std::vector<std::string>{"a:malformed JSON", "b", "c:null:3"}));
    EXPECT_EQ(log.Count("Reply of Trevolo-a: malformed JSON"), 1);
    EXPECT_EQ(log.Count("Reply of Trevolo-b: caller bug"), 1);
}

TEST_F(CallShapes, QualifierChangeAffectsOnlyLaterCalls) {
    aws->CallLambdaFunctionWithoutCallback("Trevolo-a", ProbeRequest{});
    // The qualifier is taken when a call is made, so the call already sent keeps multidraw.
    aws->setAwsQualifier("v2");
    aws->CallLambdaFunctionWithoutCallback("Trevolo-b", ProbeRequest{});
    EXPECT_EQ(client->Of("Trevolo-a").at(0).qualifier, "multidraw");
    EXPECT_EQ(client->Of("Trevolo-b").at(0).qualifier, "v2");
}

TEST_F(CallShapes, WithoutAFunctionClientEveryCallerStillHearsOnce) {
    AWS::SetFunctionClient(nullptr);
    // The old client object has to be gone, which takes a frame, before CreateAWS builds one that
    // finds no function client.
    Engine::Destroy(aws->gameObject());
    rt->Frame();
    aws = CreateAWS();
    Seen seen;
    CallAll(seen);
    // Longer than the 30 s limit, so a time-out reported on top of the immediate error would show
    // as a second entry.
    rt->RunFor(31);
    EXPECT_EQ(seen.typed, (std::vector<std::string>{"no function client|-1|init"}));
    EXPECT_EQ(seen.errorOnly, (std::vector<std::string>{"no function client"}));
}

// The same table against the local backend, in-process.
using CallShapesInProcess = InProcessFixture;

// doInitChecks' reply read as a record whose DBID is a number.
struct WrongInitReply {
    // The backend sends DBID as a string, so reading it as an int produces a parse error on an
    // otherwise good reply.
    int DBID = 0;
};
JSON_RECORD(WrongInitReply, DBID)

TEST_F(CallShapesInProcess, EachShapeOverEachOutcome) {
    struct Case {
        const char* what;
        std::string fbid;
        std::string qualifier;
        bool wrongType;
        std::string typed;      // a part of the typed callback's error ("" for success)
        std::string errorOnly;  // "null" or a part of the error
        bool success;           // the success-only callback ran
    };
    // In the unreadable row just the typed shape fails: the other two do not read the body as a
    // record, so they report success. The blank player id is refused by the backend itself, and
    // the unknown qualifier fails before that, with HTTP 404.
    const Case cases[] = {
        {"success", "p", "multidraw", false, "", "null", true},
        {"server error", "   ", "multidraw", false, "a player id is needed", "a player id is needed", false},
        {"unreadable reply", "p", "multidraw", true, "field 'DBID': expected integer, got string", "null", true},
        {"transport failure (unknown qualifier)", "p", "staging", false, "HTTP 404", "HTTP 404", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        aws->setAwsQualifier(c.qualifier);
        LoadingRecords::InitChecksRequest req;
        req.FBid = c.fbid;
        std::vector<AWS::ErrorText> typed, errorOnly;
        // A start value other than the empty string shows that the callback really overwrote it
        // with the empty reply's DBID.
        std::string dbid = "unset";
        std::vector<std::string> success;
        if (c.wrongType)
            aws->CallLambdaFunctionWithTypedCallback<WrongInitReply>(
                "Trevolo-doInitChecks", req,
                [&](const AWS::ErrorText& e, const WrongInitReply&) { typed.push_back(e); });
        else
            aws->CallLambdaFunctionWithTypedCallback<LoadingRecords::InitChecksResponse>(
                "Trevolo-doInitChecks", req, [&](const AWS::ErrorText& e, const LoadingRecords::InitChecksResponse& r) {
                    typed.push_back(e);
                    dbid = r.DBID;
                });
        aws->CallLambdaFunctionWithCallback("Trevolo-doInitChecks", req,
                                            [&](const AWS::ErrorText& e) { errorOnly.push_back(e); });
        aws->CallLambdaFunctionWithCallbackIfSuccess("Trevolo-doInitChecks", req,
                                                     [&](const std::string& t) { success.push_back(t); });
        // Waits for the two shapes that report both outcomes; the success-only shape cannot be
        // waited for, as it says nothing on failure.
        ASSERT_TRUE(rt->RunUntil([&] { return typed.size() == 1 && errorOnly.size() == 1; }, 5));
        // Also leaves time for the success-only reply, which may come after the other two.
        rt->RunFor(0.5);  // nothing more comes
        ASSERT_EQ(typed.size(), 1u);
        ASSERT_EQ(errorOnly.size(), 1u);
        if (c.typed.empty()) {
            EXPECT_FALSE(typed[0].has_value());
            EXPECT_FALSE(dbid.empty());
        } else {
            // Must stop the test here when no error is present, because the next line dereferences
            // it.
            ASSERT_TRUE(AWS::IsError(typed[0]));
            EXPECT_NE(typed[0]->find(c.typed), std::string::npos) << *typed[0];
            if (!c.wrongType) {
                EXPECT_EQ(dbid, "");  // the empty reply
            }
        }
        if (c.errorOnly == "null") {
            EXPECT_FALSE(errorOnly[0].has_value());
        } else {
            // With value_or a missing error fails the comparison instead of throwing.
            EXPECT_NE(errorOnly[0].value_or("").find(c.errorOnly), std::string::npos);
        }
        EXPECT_EQ(success.size(), c.success ? 1u : 0u);
    }
}

TEST_F(CallShapesInProcess, QualifierChangeAffectsOnlyLaterCalls) {
    GameRulesRecords::GameRulesRequest req{"1.0.0", "p", ""};
    std::vector<std::string> seen;
    aws->CallLambdaFunctionWithTypedCallback<GameRulesResponse>(
        "Trevolo-getGameRules", req, [&](const AWS::ErrorText& e, const GameRulesResponse& r) {
            seen.push_back("before:" + Describe(e) + ":" + std::to_string(r.draws.size()));
        });
    aws->setAwsQualifier("staging");  // the backend knows only "multidraw"
    aws->CallLambdaFunctionWithTypedCallback<GameRulesResponse>(
        "Trevolo-getGameRules", req, [&](const AWS::ErrorText& e, const GameRulesResponse&) {
            seen.push_back(std::string("after:") + (AWS::IsError(e) ? "error" : "ok"));
        });
    ASSERT_TRUE(rt->RunUntil([&] { return seen.size() == 2; }, 5));
    // The two replies may arrive in either order, so the list is sorted before comparing; after
    // then comes ahead of before.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"after:error", "before:null:3"}));
}

using CallShapesHttp = GameFixture;

TEST_F(CallShapesHttp, ConnectionRefusedReachesTheCallbackOnce) {
    Sdk::Functions::HttpFunctionClientSettings s;
    s.endpoint = "http://127.0.0.1:1";  // nothing listens there
    AWS::SetFunctionClient(std::make_shared<Sdk::Functions::HttpFunctionClient>(s));
    auto* aws = CreateAWS();
    std::vector<AWS::ErrorText> seen;
    aws->CallLambdaFunctionWithCallback("Trevolo-savePushToken", ProbeRequest{},
                                        [&](const AWS::ErrorText& e) { seen.push_back(e); });
    // A real connection attempt is made here, so the wait allows up to 10 s but ends with the
    // first callback.
    ASSERT_TRUE(rt->RunUntil([&] { return !seen.empty(); }, 10));
    rt->RunFor(0.5);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(AWS::IsError(seen[0]));
    // The runtime is ended first, so that no more frames run once the HTTP layer has been shut
    // down.
    rt.reset();
    Engine::Http::Shutdown();
}

}  // namespace
