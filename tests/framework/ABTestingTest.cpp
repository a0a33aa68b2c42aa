/*
 * Checks the AB testing module from the inside out, ending with its place in the framework's
 * start-up. First come the variant records, the text views of configuration values, the override
 * set parser and the settings export, each run against tables of inputs and expected results. The
 * manager is then driven with an adapter that records its calls, so a test can tell whether an
 * answer came from a declared default, the adapter or an ML override. The two real adapters run
 * over local services, and the last fixture starts the whole framework from a settings text. The
 * order in the manager tests matters: settings and adapter maps are filled first, then the manager
 * is initialized, and the initialization step is finished last.
 */
#include "tests/framework/FrameworkTestSupport.h"

#include "framework/core/ZeltoFramework.h"
#include "framework/core/modules/abtesting/ABTestingManager.h"

#include "engine/Debug.h"
#include "engine/Runtime.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace Engine;
using namespace Zelto::Common;
using namespace Zelto::Modules::ABTesting;
namespace rc = Sdk::RemoteConfig;

namespace {
// V has to be named by the caller while T is deduced. The value is assigned to the record's own
// field type, so a string literal ends up as text in a string record. Fields other than these two
// keep the defaults of V; the export test below relies on that for a variantID of 0.
template <class V, class T>
V variant(const std::string& key, T value) {
    V v;
    v.variantKey = key;
    v.defaultValue = value;
    return v;
}

// A step that does no work of its own and so stays open until the test calls Finish. This lets a
// test look at the manager or an adapter between Initialize and completion.
struct ManualStep : SDKInitializationStep {
    using SDKInitializationStep::SDKInitializationStep;
    void InternalStep() override {}
    void Finish() { FinalizeStep(); }
};

// An adapter answering from its maps (else the default) and recording every call.
struct RecordingAdapter : ABTestingAdapter {
    std::map<std::string, int32_t> ints;
    std::map<std::string, float> floats;
    std::map<std::string, bool> bools;
    std::map<std::string, std::string> strings;
    std::map<std::string, int64_t> longs;
    std::vector<std::string> calls;

    // The call is recorded before the lookup, so a key the map does not hold leaves a trace as
    // well. Reading "count" as an int adds "int count" and, with no entry in ints, gives back d.
    template <class T>
    T answer(const char* what, const std::map<std::string, T>& from, const std::string& key, T d) {
        calls.push_back(std::string(what) + " " + key);
        auto it = from.find(key);
        return it == from.end() ? d : it->second;
    }
    // The step is ignored here on purpose of control: the adapter does not finish it, so
    // completion depends on the test's own call to Finish.
    void Initialize(const std::shared_ptr<SDKInitializationStep>&) override { calls.push_back("Initialize"); }
    void OnPauseChanged(bool paused) override { calls.push_back(paused ? "Pause" : "Resume"); }
    int32_t GetInt(const std::string& k, int32_t d) override { return answer("int", ints, k, d); }
    float GetFloat(const std::string& k, float d) override { return answer("float", floats, k, d); }
    bool GetBool(const std::string& k, bool d) override { return answer("bool", bools, k, d); }
    std::string GetString(const std::string& k, const std::string& d) override {
        return answer("string", strings, k, d);
    }
    int64_t GetLong(const std::string& k, int64_t d) override { return answer("long", longs, k, d); }
    // The answer is a non-empty text so that it can be told from the empty string
    // GetRemoteConfigJSON gives while AB testing is off.
    std::string GetKeysJSON() override {
        calls.push_back("GetKeysJSON");
        return "{}";
    }
};

// Members are destroyed in reverse order, so the manager goes first and the runtime last. The
// step, adapter, settings and config are shared pointers that the tests keep changing after the
// constructor has handed them over.
struct Manager : ::testing::Test {
    Runtime rt;
    std::shared_ptr<ManualStep> step = std::make_shared<ManualStep>("RemoteConfigStep");
    std::shared_ptr<RecordingAdapter> adapter = std::make_shared<RecordingAdapter>();
    std::shared_ptr<ABTestingSettings> settings = std::make_shared<ABTestingSettings>();
    std::shared_ptr<ZeltoGlobalConfig> config = std::make_shared<ZeltoGlobalConfig>();
    ABTestingManager manager;

    // Gives a working minimum: AB testing on, useMLConfigs declared false and both override sets
    // declared as empty objects. Tests that want something else change the settings before they
    // initialize the manager.
    Manager() {
        settings->_moduleInitializationStep = step;
        settings->abtestingAdapter = adapter;
        config->abTestingEnabled = true;
        // The manager gets the shared config before Initialize. A test may still flip
        // abTestingEnabled on it before start(), and the manager then acts on the changed value.
        manager.SetGlobalConfig(config);
        settings->_defaultBoolVariants = {variant<ABVariantBool>("useMLConfigs", false)};
        settings->_defaultStringVariants = {variant<ABVariantString>("mlAdToleratorTrue", "{}"),
                                            variant<ABVariantString>("mlAdToleratorFalse", "{}")};
    }
    // Initialize, then the step finishes.
    void start() {
        // Finish has to follow Initialize, and the runtime then has to run before the manager
        // reports completion. ASSERT_TRUE needs a function returning void, and on failure it
        // leaves start() rather than the calling test.
        manager.Initialize(settings);
        step->Finish();
        ASSERT_TRUE(rt.RunUntil([&] { return manager.IsInitCompleted(); }, 1));
    }
};
}  // namespace

TEST(ABVariants, FiveConversionsOfEachRecordType) {
    struct Row {
        // Held through the base type, so the five calls in the loop are dispatched to the record
        // type under test.
        std::shared_ptr<ABVariantObject> v;
        std::string text;
        int32_t i;
        bool b;
        float f;
        int64_t l;
    };
    auto str = [](const char* s) { return std::make_shared<ABVariantString>(variant<ABVariantString>("k", s)); };
    // The two halves fix the rounding rule between them: 2.5 gives 3 and -0.5 gives 0, so a tie
    // goes up, not away from zero and not to the even number. For numbers, a positive value is
    // true and a negative one false. Strings follow their own rules: " True " is true despite its
    // spaces, "12" is false although it reads as 12, and "1,234.5" is accepted as a float with its
    // group separator but gives 0 as an integer.
    const std::vector<Row> rows = {
        {std::make_shared<ABVariantObject>(), "", 0, false, 0, 0},
        {std::make_shared<ABVariantBool>(variant<ABVariantBool>("k", true)), "True", 1, true, 1, 1},
        {std::make_shared<ABVariantBool>(variant<ABVariantBool>("k", false)), "False", -1, false, -1, -1},  // not 0
        {std::make_shared<ABVariantInt>(variant<ABVariantInt>("k", -2)), "-2", -2, false, -2, -2},
        {std::make_shared<ABVariantLong>(variant<ABVariantLong>("k", (int64_t{1} << 32) + 5)), "4294967301", 5, true,
         4294967301.0f, (int64_t{1} << 32) + 5},                                                          // low 32 bits
        {std::make_shared<ABVariantFloat>(variant<ABVariantFloat>("k", 2.5f)), "2.5", 3, true, 2.5f, 3},  // rounded up
        {std::make_shared<ABVariantFloat>(variant<ABVariantFloat>("k", -0.5f)), "-0.5", 0, false, -0.5f, 0},
        {std::make_shared<ABVariantFloat>(variant<ABVariantFloat>("k", 3.0f)), "3", 3, true, 3, 3},
        {std::make_shared<ABVariantFloat>(variant<ABVariantFloat>("k", 1e10f)), "10000000000", 2147483647, true, 1e10f,
         10000000000},  // saturated
        {str("12"), "12", 12, false, 12, 12},
        {str(" True "), " True ", 0, true, 0, 0},
        {str("1,234.5"), "1,234.5", 0, false, 1234.5f, 0},
        {str("abc"), "abc", 0, false, 0, 0},
    };
    for (const auto& r : rows) {
        // All rows fail at the same source lines, so the trace names the row by its text.
        SCOPED_TRACE(r.text);
        EXPECT_EQ(r.v->ToStringVariant(), r.text);
        EXPECT_EQ(r.v->ToIntVariant(), r.i);
        EXPECT_EQ(r.v->ToBooleanVariant(), r.b);
        // The comparison is exact. It holds for the wide row because both sides round alike: a
        // float near 4294967301 has steps of 512, so both become 4294967296.
        EXPECT_EQ(r.v->ToFloatVariant(), r.f);
        EXPECT_EQ(r.v->ToLongVariant(), r.l);
    }
}

TEST(ZeltoConfigValueViews, ReadInTheInvariantCultureOrReportAFormatError) {
    // In b, l and d an empty optional means that the view must throw. In text it means a value
    // without any text, which is different from an empty text.
    struct Row {
        std::optional<std::string> text;
        std::optional<bool> b;
        std::optional<int64_t> l;
        std::optional<double> d;
    };
    // An empty text is false as a boolean but an error as a number, while a value without text
    // reads as false, 0 and 0. "2.5e1" is 25 as a double and no integer. The twenty nines exceed
    // the 64-bit maximum of 9223372036854775807, so the integer view throws, whereas the double
    // view rounds them to 1e20.
    const std::vector<Row> rows = {
        {"yes", true, {}, {}},       {"ON", true, {}, {}},   {"1", true, 1, 1},
        {"", false, {}, {}},         {"off", false, {}, {}}, {"n", false, {}, {}},
        {"0", false, 0, 0},          {"maybe", {}, {}, {}},  {"-12", {}, -12, -12},
        {"1,234.5", {}, {}, 1234.5}, {"2.5e1", {}, {}, 25},  {"99999999999999999999", {}, {}, 1e20},
        {std::nullopt, false, 0, 0},  // a JSON null: no text
    };
    for (const auto& r : rows) {
        ZeltoConfigValue v{r.text};
        SCOPED_TRACE(r.text.value_or("(none)"));
        // This asks whether an expectation is present, not what it is: an expected false still
        // takes the first branch and is compared.
        if (r.b) EXPECT_EQ(v.BooleanValue(), *r.b);
        else EXPECT_THROW((void)v.BooleanValue(), ConfigValueFormatError);
        if (r.l) EXPECT_EQ(v.LongValue(), *r.l);
        else EXPECT_THROW((void)v.LongValue(), ConfigValueFormatError);
        if (r.d) EXPECT_EQ(v.DoubleValue(), *r.d);
        else EXPECT_THROW((void)v.DoubleValue(), ConfigValueFormatError);
    }
    // EXPECT_THROW cannot look at the message, so the exception is caught by hand. That this text
    // throws at all is already covered by its row above.
    try {
        (void)ZeltoConfigValue{"maybe"}.BooleanValue();
    } catch (const ConfigValueFormatError& e) {
        EXPECT_STREQ(e.what(), "ConfigValue 'maybe' is not a boolean value");
    }
}

TEST(OverrideSets, PlainTextsInDocumentOrderAndAnyErrorEmptiesTheSet) {
    LogCapture log;
    // The keys are deliberately not in alphabetical order, so a container that sorted them would
    // fail here. Values that are not strings are kept as compact JSON text: {"x": [1, 2]} loses
    // its spaces and becomes {"x":[1,2]}.
    auto set = ABTestingManager::ParseOverrideSet(
        R"({"z": "text", "a": 3, "f": 0.5, "b": true, "n": null, "o": {"x": [1, 2]}, "arr": ["s"]})");
    // Copied into a vector of pairs so that one comparison covers keys, texts and order. The text
    // stays optional, which keeps the null of "n" apart from an empty string.
    std::vector<std::pair<std::string, std::optional<std::string>>> got;
    for (auto& [k, v] : set) got.emplace_back(k, v.stringValue);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::optional<std::string>>>{{"z", "text"},
                                                                                    {"a", "3"},
                                                                                    {"f", "0.5"},
                                                                                    {"b", "true"},
                                                                                    {"n", std::nullopt},
                                                                                    {"o", R"({"x":[1,2]})"},
                                                                                    {"arr", R"(["s"])"}}));
    EXPECT_EQ(log.Entries().size(), 0u);

    // An array, an empty text, an unclosed object, a bare number and a repeated key. For the
    // repeated key neither value wins: the whole set is dropped, like for a syntax error.
    for (const char* text : {R"([{"a": 1}])", "", "{\"a\": 1", "7", R"({"a": 1, "a": 2})"}) {
        // A new capture for each text, so the count of one error belongs to that text alone.
        LogCapture errors;
        EXPECT_TRUE(ABTestingManager::ParseOverrideSet(text).empty()) << text;
        auto lines = errors.Entries();
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_EQ(lines[0].type, LogType::Error);
        // rfind with position 0 can match at the start only, which makes this a prefix test. What
        // follows "Exception: " is the parser's own wording and is left open.
        EXPECT_EQ(lines[0].message.rfind(std::string("[AB Testing Manager] Could not parse the override set: ") + text +
                                             ".\n Exception: ",
                                         0),
                  0u)
            << lines[0].message;
    }
}

TEST_F(Manager, UndeclaredKeysWarnPerTypeAndEachTypeHasItsOwnKeys) {
    // "both" exists as int in a default list and as string in a custom list, and "count" as int
    // only. The reads below must therefore pick the list by the type asked for, not by the key
    // alone.
    settings->_defaultIntVariants = {variant<ABVariantInt>("count", 3), variant<ABVariantInt>("both", 1)};
    settings->_stringVariants = {variant<ABVariantString>("both", "custom")};  // the same key, another type
    start();
    // Created after start() because the messages are compared as a complete list, in which
    // start-up output would be a mismatch.
    LogCapture log;
    EXPECT_EQ(manager.GetInt("missing"), 0);
    EXPECT_EQ(manager.GetFloat("missing"), 0.0f);
    EXPECT_FALSE(manager.GetBool("missing"));
    EXPECT_EQ(manager.GetString("missing"), "");
    EXPECT_EQ(manager.GetLong("count"), 0);  // declared as int, read as long
    // One warning for each read, in the order of the reads. The type named is the one asked for,
    // so "count" is reported as a Long key although it is declared as an int.
    EXPECT_EQ(log.Messages(),
              (std::vector<std::string>{"[AB TESTING] Int variant key not found for AB Testing: missing",
                                        "[AB TESTING] Float variant key not found for AB Testing: missing",
                                        "[AB TESTING] Bool variant key not found for AB Testing: missing",
                                        "[AB TESTING] String variant key not found for AB Testing: missing",
                                        "[AB TESTING] Long variant key not found for AB Testing: count"}));
    EXPECT_EQ(manager.GetInt("count"), 3);
    EXPECT_EQ(manager.GetInt("both"), 1);
    EXPECT_EQ(manager.GetString("both"), "custom");
    // The Has methods also go by type, and a custom declaration counts like a default one: the
    // string "both" is declared in the custom list.
    EXPECT_TRUE(manager.HasInt("both"));
    EXPECT_TRUE(manager.HasString("both"));
    EXPECT_FALSE(manager.HasLong("count"));
    EXPECT_FALSE(manager.HasFloat("both"));
    EXPECT_TRUE(manager.HasBool("useMLConfigs"));
}

TEST_F(Manager, AKeyDeclaredTwiceWithinATypeIsReportedAndTheFirstIsRead) {
    // Three int declarations of "k" with the values 1, 5 and 2. The default list comes before the
    // custom one, so 1 is the first; the other two cause one report each, which gives the count of
    // 2 below. The string "k" belongs to another type and adds none.
    settings->_defaultIntVariants = {variant<ABVariantInt>("k", 1), variant<ABVariantInt>("k", 5)};
    settings->_intVariants = {variant<ABVariantInt>("k", 2)};
    settings->_defaultStringVariants.push_back(variant<ABVariantString>("k", "text"));
    // Opened before start() because the duplicates are reported during start-up, before any key is
    // read.
    LogCapture log;
    start();
    EXPECT_EQ(log.Count("[AB TESTING] The key \"k\" is declared more than once as Int; its first declaration is read."),
              2);
    EXPECT_EQ(manager.GetInt("k"), 1);
    EXPECT_EQ(manager.GetString("k"), "text");
    // The service's defaults: a later list overwrites (string after int), the first within a list counts.
    settings->_defaultStringVariants.pop_back();
    // With the string entry gone, the int list is the last default list that holds "k". Its first
    // entry, 1, is taken over the later 5, and the custom 2 plays no part in the defaults.
    EXPECT_EQ(settings->GetAllDefaultValues().at("k"), rc::Value(int64_t{1}));
    settings->_defaultBoolVariants.push_back(variant<ABVariantBool>("k", true));
    EXPECT_EQ(settings->GetAllDefaultValues().at("k"), rc::Value(int64_t{1}));  // int comes after bool
}

TEST(ABTestingSettingsExport, DefaultListsInTheirOrderWithInvariantTextsAndCustomValuesAsDefaultsAre) {
    ABTestingSettings s;
    // The lists are filled in the reverse of the order expected below, so that order has to come
    // from the export itself.
    s._defaultStringVariants = {variant<ABVariantString>("s", "text")};
    s._defaultLongVariants = {variant<ABVariantLong>("l", int64_t{1} << 40)};
    s._defaultIntVariants = {variant<ABVariantInt>("i", -2)};
    // These values sit around the points where the text changes form. 0.0001 stays plain while
    // 0.00001 becomes "1E-05", and 1e7 already has an exponent. Seven significant digits are kept,
    // so 123456789 turns into "1.234568E+08".
    s._defaultFloatVariants = {variant<ABVariantFloat>("f1", 2.5f),         variant<ABVariantFloat>("f2", 1e7f),
                               variant<ABVariantFloat>("f3", 0.0001f),      variant<ABVariantFloat>("f4", 1e-5f),
                               variant<ABVariantFloat>("f5", 123456789.0f), variant<ABVariantFloat>("f6", 3.0f)};
    s._defaultBoolVariants = {variant<ABVariantBool>("b1", true), variant<ABVariantBool>("b2", false)};
    // Set on the second record, so the check below shows that the ID travels with its own record;
    // the first keeps 0, as the JSON text shows.
    s._defaultBoolVariants[1].variantID = 9;
    s._boolVariants = {variant<ABVariantBool>("cb", true)};
    s._intVariants = {variant<ABVariantInt>("ci", 4)};
    s._stringVariants = {variant<ABVariantString>("k", "custom")};
    s._longVariants = {variant<ABVariantLong>("k", 5)};  // long comes after string

    struct Row {
        const char* key;
        ABVariantType type;
        const char* text;
    };
    const std::vector<Row> expected = {
        {"b1", ABVariantType::Bool, "True"},          {"b2", ABVariantType::Bool, "False"},
        {"f1", ABVariantType::Float, "2.5"},          {"f2", ABVariantType::Float, "1E+07"},
        {"f3", ABVariantType::Float, "0.0001"},       {"f4", ABVariantType::Float, "1E-05"},
        {"f5", ABVariantType::Float, "1.234568E+08"}, {"f6", ABVariantType::Float, "3"},
        {"i", ABVariantType::Integer, "-2"},          {"l", ABVariantType::Long, "1099511627776"},
        {"s", ABVariantType::String, "text"},
    };
    auto all = s.GetDefaultVariantsWrapper();
    // Must be fatal: the loop below indexes _allVariants up to the expected size.
    ASSERT_EQ(all._allVariants.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(all._allVariants[i]._variant.variantKey, expected[i].key);
        EXPECT_EQ(all._allVariants[i]._variantType, expected[i].type);
        EXPECT_EQ(all._allVariants[i]._defaultValue, expected[i].text);
    }
    EXPECT_EQ(all._allVariants[1]._variant.variantID, 9);
    // The variant type is written as a number, 0 for Bool and 4 for Long. The long value 1 << 40
    // is written as the text "1099511627776", like the default values of the other types.
    const std::string json = Json::ToJson(all);
    EXPECT_TRUE(json.starts_with(R"({"_allVariants":[{"_variant":{"variantID":0,"variantKey":"b1"},)"
                                 R"("_variantType":0,"_defaultValue":"True"},)"))
        << json;
    EXPECT_NE(json.find(R"("variantKey":"l"},"_variantType":4,"_defaultValue":"1099511627776"})"), std::string::npos);

    // Only the custom lists appear here, with typed values. "k" is declared as string "custom" and
    // as long 5, and the long list overwrites the string one, so 5 remains.
    const std::map<std::string, rc::Value> custom = {
        {"cb", rc::Value(true)}, {"ci", rc::Value(int64_t{4})}, {"k", rc::Value(int64_t{5})}};
    EXPECT_EQ(s.GetAllCustomValues(), custom);
    EXPECT_EQ(s.GetAllDefaultValues().count("cb"), 0u);
}

TEST_F(Manager, WithABTestingOffTheAdapterIsNeverAskedAndNoOverrideApplies) {
    config->abTestingEnabled = false;
    // The three possible sources of "flag" disagree: the declaration says true, the override set
    // false and the adapter false. A result of true can therefore come from nowhere but the
    // declaration.
    settings->_defaultBoolVariants = {variant<ABVariantBool>("useMLConfigs", true),
                                      variant<ABVariantBool>("flag", true)};
    settings->_defaultStringVariants = {variant<ABVariantString>("mlAdToleratorTrue", R"({"flag": "false"})"),
                                        variant<ABVariantString>("mlAdToleratorFalse", "{}")};
    adapter->bools["flag"] = false;
    start();
    EXPECT_TRUE(manager.UseMLConfigs());
    // Selecting a set still succeeds while AB testing is off; what changes is that reads do not
    // consult it.
    EXPECT_TRUE(manager.SetMLOverrides(MLConfigKeys::AdToleratorTrue));
    LogCapture log;
    EXPECT_TRUE(manager.GetBool("flag"));  // the declared default, not the override, not the adapter
    EXPECT_EQ(manager.GetRemoteConfigJSON(), "");
    manager.OnPauseChanged(true);
    // The list being empty also means that the adapter was not even initialized, although the
    // manager completed. The streamed front() is evaluated on failure only, when the list has an
    // entry.
    EXPECT_TRUE(adapter->calls.empty()) << adapter->calls.front();
    EXPECT_FALSE(log.Contains("Using ML override"));
    EXPECT_FALSE(log.Contains("Paused"));
}

TEST_F(Manager, OverridesApplyOnlyWithUseMLConfigsAndForTheKeysTheActiveSetHolds) {
    settings->_defaultIntVariants = {variant<ABVariantInt>("interstitialAdFrequency", 1),
                                     variant<ABVariantInt>("other", 0)};
    settings->_defaultBoolVariants.push_back(variant<ABVariantBool>("skip", false));
    // The service says true where the declaration says false, so the overrides are switched on by
    // the fetched value. The set on the next line replaces the declared "{}" in the same way.
    adapter->bools["useMLConfigs"] = true;
    adapter->strings["mlAdToleratorTrue"] = R"({"interstitialAdFrequency": 3, "skip": "maybe"})";
    // "interstitialAdFrequency" now has a different value at each level: 1 declared, 7 from the
    // service and 3 in the override set. The number read shows which level answered.
    adapter->ints = {{"interstitialAdFrequency", 7}, {"other", 9}};
    adapter->bools["skip"] = true;
    // start() is not used here because the test needs the time between Initialize and the end of
    // the step.
    manager.Initialize(settings);
    EXPECT_EQ(adapter->calls.front(), "Initialize");
    // Selected before the sets exist: they apply once the initialization has completed.
    EXPECT_TRUE(manager.SetMLOverrides(MLConfigKeys::AdToleratorTrue));
    EXPECT_EQ(manager.GetInt("interstitialAdFrequency"), 7);  // "useMLConfigs" is not read yet
    step->Finish();
    ASSERT_TRUE(rt.RunUntil([&] { return manager.IsInitCompleted(); }, 1));
    EXPECT_TRUE(manager.UseMLConfigs());

    LogCapture log;
    EXPECT_EQ(manager.GetInt("interstitialAdFrequency"), 3);
    EXPECT_TRUE(log.Contains("[AB Testing Manager] Using ML override for interstitialAdFrequency : 3"));
    EXPECT_EQ(manager.GetInt("other"), 9);  // not in the set: the service's value
    // An override that cannot be converted is reported; the read gives what it would without it.
    EXPECT_TRUE(manager.GetBool("skip"));
    EXPECT_TRUE(log.Contains("[AB Testing Manager] ML override value for skip key can not be used.\n Exception: "
                             "ConfigValue 'maybe' is not a boolean value"));

    log.Clear();
    // The return value tells whether the active set changed. Choosing the active one again gives
    // false and logs nothing.
    EXPECT_FALSE(manager.SetMLOverrides(MLConfigKeys::AdToleratorTrue));  // already active
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(manager.SetMLOverrides(MLConfigKeys::AdToleratorFalse));
    EXPECT_TRUE(log.Contains("[AB Testing Manager] Changed ML overrides to AdToleratorFalse"));
    EXPECT_EQ(manager.GetInt("interstitialAdFrequency"), 7);  // the other set is empty
}

TEST_F(Manager, WithUseMLConfigsOffTheActiveSetIsNotUsed) {
    settings->_defaultIntVariants = {variant<ABVariantInt>("interstitialAdFrequency", 1)};
    // The set does hold an override of 3, but the adapter has no entry for "useMLConfigs" and
    // gives back the declared false. The read must then end at the service's 7, even with the set
    // selected.
    adapter->strings["mlAdToleratorTrue"] = R"({"interstitialAdFrequency": 3})";
    adapter->ints["interstitialAdFrequency"] = 7;
    start();
    EXPECT_FALSE(manager.UseMLConfigs());
    manager.SetMLOverrides(MLConfigKeys::AdToleratorTrue);
    EXPECT_EQ(manager.GetInt("interstitialAdFrequency"), 7);
}

TEST_F(Manager, PauseReachesTheAdapterWithABTestingOn) {
    start();
    LogCapture log;
    manager.OnPauseChanged(true);
    manager.OnPauseChanged(false);
    // Both directions log the same text, hence the count of 2. Pause and resume can be told apart
    // only by what the adapter recorded.
    EXPECT_EQ(log.Count("[AB TESTING] AB Testing Manager Paused"), 2);
    // Takes the last two calls, since start() has already left others in the list.
    EXPECT_EQ(std::vector<std::string>(adapter->calls.end() - 2, adapter->calls.end()),
              (std::vector<std::string>{"Pause", "Resume"}));
    EXPECT_EQ(manager.GetRemoteConfigJSON(), "{}");
}

TEST(FirebaseAdapter, ReadsTheServiceWithItsSourcesAndAnswersFailuresWithTheDefault) {
    TestSupport::TempDir dir;
    Runtime rt;
    auto service = std::make_shared<rc::LocalRemoteConfig>(dir / "remote-config.json");
    // "r" has both a default and a remote value, "d" and "word" have a default only, and the rest
    // are remote only. The reads and the JSON below depend on this split.
    service->SetDefaultsAsync({{"d", int64_t{5}}, {"r", 0.5}, {"word", std::string("default")}});
    service->SetRemoteValues({{"r", std::string("2.5")},
                              {"bad", std::string("abc")},
                              {"flag", std::string("on")},
                              {"wide", int64_t{(int64_t{1} << 32) + 5}}});
    bool fetched = false;
    // fetched is set after a failed fetch as well, so the wait ends either way; the values are
    // activated only when the fetch succeeded.
    service->FetchAsync(0, [&](bool ok) {
        if (ok) service->ActivateAsync();
        fetched = true;
    });
    ASSERT_TRUE(rt.RunUntil([&] { return fetched; }, 1));

    FirebaseABTestingAdapter adapter(service);
    auto step = std::make_shared<ManualStep>("RemoteConfigStep");
    int ready = 0;
    // Added before Initialize so that an early or repeated report would be counted too. The
    // adapter must wait for the step and report ready exactly once.
    adapter.AdapterReady.Add([&] { ++ready; });
    adapter.Initialize(step);
    EXPECT_FALSE(adapter.IsAdapterReady());
    step->Finish();
    ASSERT_TRUE(rt.RunUntil([&] { return adapter.IsAdapterReady(); }, 1));
    EXPECT_EQ(ready, 1);

    LogCapture log;
    EXPECT_EQ(adapter.GetInt("d", 0), 5);       // a default value
    EXPECT_EQ(adapter.GetFloat("r", 0), 2.5f);  // a remote value over its default
    EXPECT_TRUE(adapter.GetBool("flag", false));
    EXPECT_EQ(adapter.GetInt("wide", 0), 5);  // the 64-bit view narrowed
    EXPECT_EQ(adapter.GetLong("wide", 0), (int64_t{1} << 32) + 5);
    EXPECT_EQ(adapter.GetString("word", ""), "default");
    EXPECT_TRUE(log.Entries().empty());
    // The key exists, but "abc" is no integer, so the caller's 11 is returned with a warning. A
    // key without any value takes the same path with a different message.
    EXPECT_EQ(adapter.GetInt("bad", 11), 11);
    EXPECT_EQ(adapter.GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(log.Messages(),
              (std::vector<std::string>{
                  "[Firebase AB Testing Adapter] int \"bad\" is not found or can not be parsed. Exception: "
                  "ConfigValue 'abc' is not a 64-bit integer\nSdk::RemoteConfig\n"
                  "at Sdk::RemoteConfig::ConfigValue::LongValue()",
                  "[Firebase AB Testing Adapter] string \"missing\" is not found. Exception: The service "
                  "holds no value for the key\nSdk::RemoteConfig\n"
                  "at Sdk::RemoteConfig::ConfigValue::StringValue()"}));
    for (const auto& e : log.Entries()) EXPECT_EQ(e.type, LogType::Warning);

    // Each key is listed once, under the source that answers for it: "r" is in "fetched" with 2.5,
    // and its default of 0.5 does not appear. Values are written as text and keys in sorted order.
    EXPECT_EQ(adapter.GetKeysJSON(), R"({
  "fetched": {
    "bad": "abc",
    "flag": "on",
    "r": "2.5",
    "wide": "4294967301"
  },
  "default": {
    "d": "5",
    "word": "default"
  }
})");
}

TEST(EngineAdapter, ReadsTheEngineRemoteSettingsAndHasNoKeysJSON) {
    auto settings = std::make_shared<Sdk::RemoteSettings::LocalRemoteSettings>();
    settings->Set("n", int64_t{4});
    settings->Set("s", std::string("x"));
    EngineRemoteSettingsAdapter adapter(settings);
    EXPECT_EQ(adapter.GetInt("n", 0), 4);
    EXPECT_EQ(adapter.GetString("s", ""), "x");
    // 1.5 is the caller's default, returned for a key the settings do not hold.
    EXPECT_EQ(adapter.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(adapter.GetKeysJSON(), "");
}

// ---- the module in the framework's start-up, with the local service ----

namespace {
// "custom" is declared in a custom list on purpose, so that the first start-up test can show it is
// not passed to the service as a default.
constexpr const char* kSettings = R"({
  "ZeltoGlobalConfig": {"abTestingEnabled": true},
  "ab-testing-module": {
    "abtestingAdapter": "FirebaseABTestingAdapter",
    "_defaultBoolVariants": [{"variantKey": "useMLConfigs", "defaultValue": false}],
    "_defaultFloatVariants": [{"variantKey": "bannerRefreshInterval", "defaultValue": 0.1}],
    "_defaultIntVariants": [{"variantKey": "interstitialAdFrequency", "defaultValue": 2}],
    "_defaultStringVariants": [{"variantKey": "mlAdToleratorTrue", "defaultValue": "{}"},
                               {"variantKey": "mlAdToleratorFalse", "defaultValue": "{}"}],
    "_longVariants": [{"variantKey": "custom", "defaultValue": 9}]
  }
})";

// Services is a base class, so the local services exist before the runtime member and outlive it.
// A test scripts remoteConfig first and calls create() afterwards, because start-up already
// fetches.
struct ABStartup : ::testing::Test, FrameworkTest::Services {
    Runtime rt;
    std::vector<std::string> events;

    // The listeners can be added only once the root exists, and they must be in place before the
    // fetch result is handled, or the events list would lack entries.
    ZeltoGameManager* create() {
        auto setup = DefaultFrameworkSetup();
        std::string why;
        EXPECT_TRUE(ApplyFrameworkSettings(kSettings, setup, &why)) << why;
        auto* root = CreateZeltoGameManager(setup);
        rt.Frame();  // the modules are initialized
        auto ab = root->ABTestingManager();
        ab->RemoteConfigsFetched().Add([this] { events.push_back("RemoteConfigsFetched"); });
        ab->InitCompleted().Add([this] { events.push_back("InitCompleted"); });
        return root;
    }
};
}  // namespace

TEST_F(ABStartup, TheServiceGetsTheDefaultsAndTheModuleReadsTheFetchedValues) {
    remoteConfig->SetRemoteValues({{"interstitialAdFrequency", int64_t{4}},
                                   {"useMLConfigs", true},
                                   {"mlAdToleratorTrue", std::string(R"({"interstitialAdFrequency": 1})")}});
    auto* root = create();
    ASSERT_TRUE(rt.RunUntil([&] { return root->Started(); }, 5));
    EXPECT_EQ(remoteConfig->Defaults(),
              (std::map<std::string, std::string>{{"bannerRefreshInterval", "0.1"},
                                                  {"interstitialAdFrequency", "2"},
                                                  {"mlAdToleratorFalse", "{}"},
                                                  {"mlAdToleratorTrue", "{}"},
                                                  {"useMLConfigs", "false"}}));  // the custom list is not handed on
    auto ab = root->ABTestingManager();
    EXPECT_EQ(events, (std::vector<std::string>{"RemoteConfigsFetched", "InitCompleted"}));
    EXPECT_EQ(ab->GetInt("interstitialAdFrequency"), 4);
    EXPECT_EQ(ab->GetFloat("bannerRefreshInterval"), 0.1f);
    EXPECT_EQ(ab->GetLong("custom"), 9);  // not held by the service: its warning and the declared default
    EXPECT_TRUE(ab->UseMLConfigs());
    ab->SetMLOverrides(MLConfigKeys::AdToleratorTrue);
    // The service holds 4, but the fetched useMLConfigs is true and the active set says 1. The
    // JSON read next still shows 4: an override changes what reads return, not what the service
    // holds.
    EXPECT_EQ(ab->GetInt("interstitialAdFrequency"), 1);
    EXPECT_NE(ab->GetRemoteConfigJSON().find("\"interstitialAdFrequency\": \"4\""), std::string::npos);
}

TEST_F(ABStartup, AFailedFetchStillCompletesTheModuleOnTheDefaults) {
    remoteConfig->SetRemoteValues({{"interstitialAdFrequency", int64_t{4}}});
    // The remote 4 is in place but cannot arrive, so the read must give the declared 2. Both
    // events are still raised, in the usual order.
    remoteConfig->fetchScript.fail = true;
    auto* root = create();
    ASSERT_TRUE(rt.RunUntil([&] { return root->Started(); }, 5));
    EXPECT_EQ(events, (std::vector<std::string>{"RemoteConfigsFetched", "InitCompleted"}));
    EXPECT_EQ(root->ABTestingManager()->GetInt("interstitialAdFrequency"), 2);
}

TEST_F(ABStartup, AHeldFetchCompletesTheModuleOnceReleased) {
    remoteConfig->SetRemoteValues({{"interstitialAdFrequency", int64_t{4}}});
    remoteConfig->fetchScript.hold = true;
    auto* root = create();
    auto ab = root->ABTestingManager();
    // Waits until the completion is really being held; without this, the checks below could pass
    // simply because the fetch had not got that far.
    ASSERT_TRUE(rt.RunUntil([&] { return remoteConfig->completions.HeldCount() == 1; }, 5));
    rt.RunFor(2);
    EXPECT_FALSE(ab->IsInitCompleted());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(ab->GetInt("interstitialAdFrequency"), 2);                   // read before the fetch: the default
    // Releases the completion from a second thread and joins it at once, so the release has
    // finished before the main loop runs again and handles it.
    std::thread([&] { remoteConfig->completions.ReleaseHeld(); }).join();  // the service's thread
    ASSERT_TRUE(rt.RunUntil([&] { return root->Started(); }, 2));
    EXPECT_EQ(events, (std::vector<std::string>{"RemoteConfigsFetched", "InitCompleted"}));
    EXPECT_EQ(ab->GetInt("interstitialAdFrequency"), 4);
}

TEST(FrameworkSettings, ReportsTheMemberItCannotRead) {
    struct Bad {
        const char* json;
        const char* says;
    };
    // The first element names its type so that the type of the whole list can be deduced. Wrong
    // value types, unknown members, adapters and modules are all errors, and a bad list entry is
    // named by its index, as in _defaultIntVariants[0].
    for (auto c :
         {Bad{"[]", "expected an object"},
          {R"({"ZeltoGlobalConfig": {"abTestingEnabled": 1}})", "member 'ZeltoGlobalConfig': field 'abTestingEnabled'"},
          {R"({"ZeltoGlobalConfig": {"abTesting": true}})", "unknown member 'abTesting'"},
          {R"({"ab-testing-module": {"abtestingAdapter": "Other"}})", "no adapter named Other"},
          {R"({"ab-testing-module": {"_defaultIntVariants": [{"variantKey": "k", "defaultValue": "1"}]}})",
           "member 'ab-testing-module': field '_defaultIntVariants[0].defaultValue'"},
          {R"({"ml-module": {}})", "member 'ml-module': no such module"}}) {
        // Every case starts from a new setup, so members applied before an earlier error cannot
        // influence the next one.
        auto setup = DefaultFrameworkSetup();
        std::string why;
        EXPECT_FALSE(ApplyFrameworkSettings(c.json, setup, &why)) << c.json;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.json << ": " << why;
    }
}
