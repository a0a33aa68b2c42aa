// The platform wire format: field ids and types on the wire, round trips, unknown fields skipped.
#include "wire/platform/Oskel_types.h"

#include <gtest/gtest.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

namespace {

using namespace ZeltoExternals::Oskel;
using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::protocol::TType;
using apache::thrift::transport::TMemoryBuffer;
namespace T = apache::thrift::protocol;

using Fields = std::vector<std::pair<int, TType>>;

// Thrift's generated write puts the bare struct into a growing memory buffer, with no message
// header around it, so the result can be measured byte by byte: an empty struct encodes to one
// byte.
template <class S>
std::string encode(const S& s) {
    auto buf = std::make_shared<TMemoryBuffer>();
    TBinaryProtocol p(buf);
    s.write(&p);
    return buf->getBufferAsString();
}

// The buffer only observes the caller's bytes and does not copy them, so they must stay alive
// until read returns. The const_cast is there because TMemoryBuffer takes a non-const pointer;
// reading does not change the bytes. The returned struct owns its own strings.
template <class S>
S decode(const std::string& bytes) {
    auto buf = std::make_shared<TMemoryBuffer>(reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data())),
                                               static_cast<uint32_t>(bytes.size()));
    TBinaryProtocol p(buf);
    S s;
    s.read(&p);
    return s;
}

// The (id, type) pairs of a struct's top-level fields, in wire order.
Fields fieldsOf(const std::string& bytes) {
    // Reads the bytes without any knowledge of the struct, so what it reports is what really
    // travels and not what the generated reader makes of it.
    auto buf = std::make_shared<TMemoryBuffer>(reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data())),
                                               static_cast<uint32_t>(bytes.size()));
    TBinaryProtocol p(buf);
    std::string name;
    Fields out;
    p.readStructBegin(name);
    for (;;) {
        TType type;
        int16_t id;
        p.readFieldBegin(name, type, id);
        // The stop marker carries no id and no value, so the loop must end before anything is
        // recorded. Bytes that run out before a stop marker make readFieldBegin throw.
        if (type == T::T_STOP) break;
        out.push_back({id, type});
        // Skipping consumes the whole value, nested structs and maps included. A struct field
        // therefore counts as one T_STRUCT entry, and the next readFieldBegin lands on the
        // following top-level field.
        p.skip(type);
        p.readFieldEnd();
    }
    return out;
}

// Writes a struct by hand: each field is written by `write` after its header.
template <class F>
std::string rawStruct(F write) {
    auto buf = std::make_shared<TMemoryBuffer>();
    TBinaryProtocol p(buf);
    // The binary protocol writes nothing for the begin and end of a struct, nor its name. The stop
    // byte after the callback is what ends it, so a callback must not write a stop for the outer
    // struct itself.
    p.writeStructBegin("raw");
    write(p);
    p.writeFieldStop();
    p.writeStructEnd();
    return buf->getBufferAsString();
}

// Filled by wire id and not by setter, so that ModelConfigWeightsSitAtTheirIds can tell from a
// member's value which id it was read from.
ModelConfig fullModel() {
    // Field i carries i / 2.0.
    return decode<ModelConfig>(rawStruct([](TBinaryProtocol& p) {
        for (int16_t id = 1; id <= 32; ++id) {
            // One name serves all 32 fields because the binary protocol sends the type and id but
            // not the name.
            p.writeFieldBegin("w", T::T_DOUBLE, id);
            p.writeDouble(id / 2.0);
            p.writeFieldEnd();
        }
    }));
}

// The __set_ calls also raise the __isset flags. Assigning a member directly would leave an
// optional field marked unset, and it would be missing from the encoded bytes.
SessionProperties fullProperties() {
    SessionProperties s;
    s.__set_os(OS::Android);
    s.__set_idfa("ad-id");
    s.__set_idfv("device-id");
    s.__set_sdkVersion("1.12.0");
    s.__set_appVersion("2.3.4");
    s.__set_analyticsConsent(true);
    // False is sent as well: the flag decides whether a field travels, not its value.
    s.__set_adConsent(false);
    s.__set_bundleID("com.example.trevolo");
    s.__set_build(321);
    s.__set_installTime(1700000000123);
    s.__set_deviceModel("Pixel");
    s.__set_osVersion("Android 14");
    return s;
}

ConfigState fullConfigState() {
    ConfigState c;
    c.__set_advertisementConfigVersion("ads-7");
    c.__set_mlConfigVersion("ml-3");
    return c;
}

LoginRequest fullLoginRequest() {
    LoginRequest r;
    r.__set_apiKey("key");
    r.__set_zeltoUserID("user");
    r.__set_authToken("auth");
    r.__set_deviceToken("device");
    r.__set_properties(fullProperties());
    r.__set_configState(fullConfigState());
    return r;
}

AnalyticsEvent fullEvent() {
    AnalyticsEvent e;
    e.__set_name("Level_Started");
    // Too large for 32 bits, so a timestamp cut to an i32 on the way would fail the round trip.
    e.__set_timestamp(1700000000456);
    e.__set_data({{"level", "3"}, {"mode", "hard"}});
    e.__set_replay_id("9b2f0c1e-0000-4000-8000-000000000001");
    e.__set_gameSessionID(42);
    e.__set_isOffline(true);
    return e;
}

DataAccessInput fullInput() {
    DataAccessInput d;
    d.__set_email("player@example.com");
    d.__set_phone("+441234");
    return d;
}

AdvertisementConfig fullAdConfig() {
    AdvertisementConfig a;
    a.__set_interstitialAdFrequency(3);
    a.__set_interstitialAfterLevel(2);
    a.__set_maxInterstitialPerSession(10);
    a.__set_skipInterstitialBelowProgress(0.25);
    a.__set_skipAfterRewarded(true);
    return a;
}

// The integer fields hold different values, 11 to 14, so a reader that stored one in the place of
// another would break the equality check.
MLConfig fullMlConfig() {
    MLConfig m;
    m.__set_stdDevLevelDuration(11);
    m.__set_avgLevelDurationAll(12);
    m.__set_avgSumLevelTimesAll(13);
    m.__set_featureConstants({{"D1_Playtime", 1.5}});
    m.__set_intercept(-0.75);
    m.__set_Hardcore(fullModel());
    m.__set_HighValue(fullModel());
    m.__set_SerialChurner(fullModel());
    m.__set_AdTolerator(fullModel());
    m.__set_ChurnReduction(fullModel());
    m.__set_avgLevelDurationAllUsersPerLevel(14);
    return m;
}

// Both maps need an entry, as it is through them that the nested AdvertisementConfig and MLConfig
// go through a round trip inside their parent.
Config fullConfig() {
    Config c;
    c.__set_advertisementConfig({{"default", fullAdConfig()}});
    c.__set_mlConfig({{"default", fullMlConfig()}});
    return c;
}

LoginResponse fullLoginResponse() {
    LoginResponse r;
    r.__set_sessionID("session");
    r.__set_newUser(true);
    r.__set_zeltoUserID("user");
    r.__set_authToken("auth");
    r.__set_deviceToken("device");
    r.__set_config(fullConfig());
    r.__set_serverTime(1700000000789);
    r.__set_batchSize(25);
    r.__set_debugPanel(true);
    return r;
}

DataAccessResponse fullDataResponse() {
    DataAccessResponse d;
    d.__set_ok(true);
    return d;
}

OskelError fullError() {
    OskelError e;
    e.__set_code(ErrorCode::InvalidSession);
    e.__set_msg("expired");
    e.__set_params({{"session", "s1"}});
    return e;
}

// Expands a run of ids that share a type: ids({5, 6}, T_STRUCT) gives {5, T_STRUCT}, {6,
// T_STRUCT}.
Fields ids(std::initializer_list<int> list, TType type) {
    Fields f;
    for (int id : list) f.push_back({id, type});
    return f;
}

// Keeps the parts in the order given. The result is compared with fields in wire order, so the
// parts must be listed in that order too.
Fields join(std::initializer_list<Fields> parts) {
    Fields f;
    for (auto& p : parts) f.insert(f.end(), p.begin(), p.end());
    return f;
}

template <class S>
void expectWireAndRoundTrip(const char* name, const S& full, const Fields& expected) {
    // Adds the struct's name to any failure below, which would otherwise point at this shared
    // helper without saying which struct was tested.
    SCOPED_TRACE(name);
    std::string bytes = encode(full);
    // Vector equality covers order, ids, types and length, so an additional or missing field fails
    // as surely as a changed type.
    EXPECT_EQ(fieldsOf(bytes), expected);
    S back = decode<S>(bytes);
    EXPECT_TRUE(back == full);
    // Unset fields do not travel: an empty struct is only the stop byte, and reads back unset.
    S empty;
    EXPECT_EQ(encode(empty).size(), 1u);
    EXPECT_TRUE(decode<S>(encode(empty)) == empty);
    // Guards the checks above: an equality that always answered true would pass them, but not this
    // one.
    EXPECT_FALSE(decode<S>(encode(empty)) == full);
}

TEST(WireFormat, EveryStructHasItsFieldIdsAndTypesAndRoundTrips) {
    using namespace apache::thrift::protocol;
    // Enums travel as 32-bit integers in Thrift, so os and build are the two T_I32 entries, while
    // installTime needs the T_I64.
    expectWireAndRoundTrip("SessionProperties", fullProperties(),
                           {{1, T_I32},
                            {2, T_STRING},
                            {3, T_STRING},
                            {4, T_STRING},
                            {5, T_STRING},
                            {6, T_BOOL},
                            {7, T_BOOL},
                            {8, T_STRING},
                            {9, T_I32},
                            {10, T_I64},
                            {11, T_STRING},
                            {12, T_STRING}});
    // Ids 1 and 3 must not be written; ReadersSkipUnknownIdsAndMismatchedTypes feeds them to the
    // reader as retired fields.
    expectWireAndRoundTrip("ConfigState", fullConfigState(), {{2, T_STRING}, {4, T_STRING}});
    expectWireAndRoundTrip("LoginRequest", fullLoginRequest(),
                           join({ids({1, 2, 3, 4}, T_STRING), ids({5, 6}, T_STRUCT)}));
    expectWireAndRoundTrip("AnalyticsEvent", fullEvent(),
                           {{1, T_STRING}, {2, T_I64}, {3, T_MAP}, {4, T_STRING}, {5, T_I64}, {6, T_BOOL}});
    expectWireAndRoundTrip("DataAccessInput", fullInput(), ids({1, 2}, T_STRING));
    expectWireAndRoundTrip("LoginResponse", fullLoginResponse(),
                           {{1, T_STRING},
                            {2, T_BOOL},
                            {3, T_STRING},
                            {4, T_STRING},
                            {5, T_STRING},
                            {6, T_STRUCT},
                            {7, T_I64},
                            {8, T_I32},
                            {9, T_BOOL}});
    expectWireAndRoundTrip("Config", fullConfig(), ids({2, 4}, T_MAP));
    expectWireAndRoundTrip("AdvertisementConfig", fullAdConfig(),
                           {{1, T_I32}, {2, T_I32}, {3, T_I32}, {4, T_DOUBLE}, {5, T_BOOL}});
    expectWireAndRoundTrip(
        "MLConfig", fullMlConfig(),
        join({ids({1, 2, 3}, T_I32), {{4, T_MAP}, {5, T_DOUBLE}}, ids({6, 7, 8, 9, 10}, T_STRUCT), {{11, T_I32}}}));
    // The 32 weights share one type, so the expected list is counted out in a loop, matching the
    // loop in fullModel.
    Fields model;
    for (int id = 1; id <= 32; ++id) model.push_back({id, T_DOUBLE});
    expectWireAndRoundTrip("ModelConfig", fullModel(), model);
    expectWireAndRoundTrip("DataAccessResponse", fullDataResponse(), {{1, T_BOOL}});
    expectWireAndRoundTrip("OskelError", fullError(), {{1, T_I32}, {2, T_STRING}, {3, T_MAP}});
}

// The round trip cannot notice two weights whose ids were swapped, since writer and reader would
// agree with each other. Here the ids come from fullModel's hand-written bytes: D1_CompletedLevels
// must read 10.0, which is 20 / 2.0. Halves are exact in a double, so plain equality is enough.
TEST(WireFormat, ModelConfigWeightsSitAtTheirIds) {
    ModelConfig m = fullModel();
    struct Case {
        double value;
        int id;
    };
    for (auto c : {Case{m.intercept, 1},
                   {m.ScoreUpto, 2},
                   {m.LevelsReachedUpto, 6},
                   {m.AvgDailyLevelsUpto, 12},
                   {m.H1_Playtime, 13},
                   {m.D1_CompletedLevels, 20},
                   {m.BannerRevenueUpto, 26},
                   {m.UnusedWeight, 27},
                   {m.PadChurnMax, 28},
                   {m.PadChurnNoReturnMin, 31},
                   {m.H1_CompletedLevels, 32}})
        EXPECT_EQ(c.value, c.id / 2.0) << "field " << c.id;
}

TEST(WireFormat, ReadersSkipUnknownIdsAndMismatchedTypes) {
    // ConfigState and Config: retired ids 1 and 3 are skipped, as are unknown ids and wrong types.
    auto state = decode<ConfigState>(rawStruct([](TBinaryProtocol& p) {
        // A retired id is sent with a real value, to show that the reader drops it and still finds
        // id 2 behind it.
        p.writeFieldBegin("old", T::T_STRING, 1);
        p.writeString(std::string("retired"));
        p.writeFieldEnd();
        p.writeFieldBegin("ads", T::T_STRING, 2);
        p.writeString(std::string("ads-7"));
        p.writeFieldEnd();
        p.writeFieldBegin("old", T::T_I32, 3);
        p.writeI32(5);
        p.writeFieldEnd();
        p.writeFieldBegin("ml", T::T_I64, 4);  // wrong type: skipped
        p.writeI64(9);
        p.writeFieldEnd();
        // An unknown list of structs makes the reader walk nested content. If it skipped too
        // little or too much, it would take inner bytes for the next field header.
        p.writeFieldBegin("future", T::T_LIST, 99);
        p.writeListBegin(T::T_STRUCT, 1);
        p.writeStructBegin("x");
        p.writeFieldBegin("y", T::T_STRING, 1);
        p.writeString(std::string("nested"));
        p.writeFieldEnd();
        // Ends the nested struct inside the list; rawStruct writes the stop of the outer one.
        p.writeFieldStop();
        p.writeStructEnd();
        p.writeListEnd();
        p.writeFieldEnd();
    }));
    // Equality includes the presence flags, so this also proves that the mistyped field 4 left
    // mlConfigVersion unset.
    ConfigState expected;
    expected.__set_advertisementConfigVersion("ads-7");
    EXPECT_TRUE(state == expected);

    auto config = decode<Config>(rawStruct([](TBinaryProtocol& p) {
        p.writeFieldBegin("old", T::T_MAP, 1);
        p.writeMapBegin(T::T_STRING, T::T_STRING, 1);
        p.writeString(std::string("a"));
        p.writeString(std::string("b"));
        p.writeMapEnd();
        p.writeFieldEnd();
        p.writeFieldBegin("old", T::T_STRUCT, 3);
        p.writeStructBegin("s");
        // An empty struct is just its stop byte, the shortest value a retired struct field can
        // have.
        p.writeFieldStop();
        p.writeStructEnd();
        p.writeFieldEnd();
        p.writeFieldBegin("ml", T::T_MAP, 4);
        p.writeMapBegin(T::T_STRING, T::T_STRUCT, 1);
        p.writeString(std::string("default"));
        p.writeStructBegin("MLConfig");
        p.writeFieldBegin("intercept", T::T_DOUBLE, 5);
        p.writeDouble(0.5);
        p.writeFieldEnd();
        // Unknown fields must be skipped at depth too, here inside a struct that is itself a map
        // value.
        p.writeFieldBegin("future", T::T_STRING, 40);
        p.writeString(std::string("skip me"));
        p.writeFieldEnd();
        p.writeFieldStop();
        p.writeStructEnd();
        p.writeMapEnd();
        p.writeFieldEnd();
    }));
    EXPECT_FALSE(config.__isset.advertisementConfig);
    // Fatal checks, because the lookup with [] further down would insert an empty MLConfig for a
    // missing key.
    ASSERT_TRUE(config.__isset.mlConfig);
    ASSERT_EQ(config.mlConfig.count("default"), 1u);
    MLConfig ml;
    ml.__set_intercept(0.5);
    EXPECT_TRUE(config.mlConfig["default"] == ml);

    // A login answer from a newer service with extra fields still reads its known ones.
    auto response = decode<LoginResponse>(rawStruct([](TBinaryProtocol& p) {
        // The unknown field comes first, so sessionID is found only if the reader carries on after
        // skipping it.
        p.writeFieldBegin("extra", T::T_STRING, 50);
        p.writeString(std::string("new field"));
        p.writeFieldEnd();
        p.writeFieldBegin("sessionID", T::T_STRING, 1);
        p.writeString(std::string("s1"));
        p.writeFieldEnd();
        p.writeFieldBegin("batchSize", T::T_STRING, 8);  // wrong type: skipped
        p.writeString(std::string("25"));
        p.writeFieldEnd();
    }));
    EXPECT_EQ(response.sessionID, "s1");
    EXPECT_TRUE(response.__isset.sessionID);
    EXPECT_FALSE(response.__isset.batchSize);
}

TEST(WireFormat, EqualityComparesPresenceAsWellAsValues) {
    AnalyticsEvent a, b;
    a.__set_gameSessionID(0);
    EXPECT_FALSE(a == b);  // set to the default value is not the same as unset
    b.__set_gameSessionID(0);
    EXPECT_TRUE(a == b);
    a.__set_data({{"k", "1"}});
    b.__set_data({{"k", "2"}});
    EXPECT_FALSE(a == b);
}

}  // namespace
