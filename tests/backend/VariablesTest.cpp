#include "tests/engine/TestSupport.h"

#include "backend/IntVar.h"
#include "backend/ProfileVariables.h"
#include "backend/StringVar.h"

#include "engine/PlayerPrefs.h"

#include <gtest/gtest.h>

using Engine::PlayerPrefs;

namespace {
struct Variables : ::testing::Test {
    TestSupport::TempDir dir;
    void SetUp() override { PlayerPrefs::Open(dir / "prefs.db"); }
    void TearDown() override { PlayerPrefs::Close(); }
};
}  // namespace

TEST_F(Variables, StringWritesStoreAndRaiseOnlyOnChange) {
    StringVar v("Email");
    v.saveToPreferences = true;
    int changes = 0;
    v.OnChange.Add([&] { ++changes; });
    v.OnEnable();
    EXPECT_EQ(v.Value(), "");
    v.SetValue("anna@example.com");
    v.SetNewValue("anna@example.com");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(PlayerPrefs::GetString("Email"), "anna@example.com");
    v.ResetValue();
    EXPECT_EQ(PlayerPrefs::GetString("Email"), "");

    PlayerPrefs::SetString("Name", "stored");
    StringVar synced("Name");
    synced.saveToPreferences = true;
    synced.syncToCloud = true;
    synced.StartingValue = "start";
    synced.OnEnable();
    EXPECT_EQ(synced.Value(), "stored") << "a stored text is read also when cloud-synced";
    StringVar plain("Name");
    plain.StartingValue = "start";
    plain.OnEnable();
    EXPECT_EQ(plain.Value(), "start");
    // The cloud hook of a text raises its change listeners and changes nothing else; an int's does nothing.
    int plainChanges = 0;
    plain.OnChange.Add([&] { ++plainChanges; });
    plain.ParseCloudString();
    EXPECT_EQ(plainChanges, 1);
    EXPECT_EQ(plain.Value(), "start");
    IntVar counter("Counter");
    counter.SetValue(4);
    int counterChanges = 0;
    counter.OnChange.Add([&] { ++counterChanges; });
    counter.ParseCloudString();
    EXPECT_EQ(counterChanges, 0);
    EXPECT_EQ(counter.Value(), 4);
}

TEST_F(Variables, IntPreviousValueAndLoading) {
    IntVar v("Counter");
    int changes = 0;
    v.OnChange.Add([&] { ++changes; });
    v.SetValue(3);
    v.SetValue(3);
    EXPECT_EQ(changes, 1) << "an equal value raises nothing";
    EXPECT_EQ(v.PreviousValue, 3) << "but moves PreviousValue";
    v.Increment();
    v.Decrement();
    EXPECT_EQ(v.Value(), 3);
    EXPECT_EQ(v.PreviousValue, 4);

    struct Case {
        bool save, sync;
        int expected;
    };
    PlayerPrefs::SetInt("Stored", 9);
    for (auto c : {Case{true, false, 9}, {false, false, 5}, {true, true, 42}, {false, true, 42}}) {
        IntVar i("Stored");
        i.SetValue(42);  // in memory only
        i.saveToPreferences = c.save;
        i.syncToCloud = c.sync;
        i.StartingValue = 5;
        i.OnEnable();
        EXPECT_EQ(i.Value(), c.expected) << c.save << c.sync;
        i.OnDisable();
        EXPECT_EQ(i.Value(), c.save || c.sync ? c.expected : 5);
    }
}

TEST_F(Variables, ProfileSetPersistsAndResets) {
    ProfileVariables::ReloadShared();
    auto& p = ProfileVariables::Shared();
    p.firstname->SetValue("Anna");
    p.email->SetValue("anna@example.com");
    auto again = ProfileVariables::Load();
    EXPECT_EQ(again.firstname->Value(), "Anna");
    EXPECT_EQ(again.email->Value(), "anna@example.com");
    p.ResetAll();
    EXPECT_EQ(ProfileVariables::Load().firstname->Value(), "");
    EXPECT_EQ(PlayerPrefs::GetString("ProfileEmail"), "");
}
