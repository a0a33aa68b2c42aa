/*
 * Checks the device settings, the stored device identifier, the data folder, advertising
 * identifier requests and the opening of web addresses. Device keeps its state in statics, so the
 * fixture resets it around each test and points it at a temporary folder. A new run of the program
 * is imitated by resetting Device and setting the same folder again, after which values can come
 * back only from disk. Advertising answers arrive through the main thread queue, which the tests
 * run by hand, and launched addresses are observed through a small script that writes to a file.
 */
#include "engine/Device.h"

#include "engine/Debug.h"
#include "engine/MainThreadQueue.h"
#include "engine/PlayerPrefs.h"

#include "TestSupport.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>
#include <thread>

using Engine::Device;
using Engine::NetworkReachability;
using Engine::RuntimePlatform;
using TestSupport::TempDir;

namespace {
class DeviceTest : public ::testing::Test {
protected:
    // The reset comes first because it also forgets the data folder. Clearing the queue keeps
    // callbacks left by an earlier test from running in this one.
    void SetUp() override {
        Device::ResetForTests();
        Device::SetPersistentDataPath(dir.path());
        Engine::MainThreadQueue::Main().Clear();
    }
    // The preferences are closed while dir still exists, since members are destroyed after
    // TearDown.
    void TearDown() override {
        Engine::PlayerPrefs::Close();
        Device::ResetForTests();
    }
    TempDir dir;
};

const std::regex guidForm("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

// A missing file reads as an empty string, so callers cannot tell it from an empty one and may
// poll before the file exists.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST_F(DeviceTest, DefaultsAreAHeadlessAndroidPhoneAndEverySettingSticksUntilReset) {
    EXPECT_EQ(Device::platform(), RuntimePlatform::Android);
    EXPECT_EQ(Device::operatingSystem(), "Android OS 11 / API-30");
    EXPECT_EQ(Device::applicationVersion(), "1.0.0");
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(Device::deviceModel().empty());
    EXPECT_EQ(Device::screenWidth(), 1080);
    EXPECT_EQ(Device::screenHeight(), 1920);
    EXPECT_EQ(Device::safeArea(), (Engine::Rect{0, 0, 1080, 1920}));

    Device::SetPlatform(RuntimePlatform::IPhonePlayer);
    EXPECT_NE(Device::operatingSystem().find("iOS"), std::string::npos);  // follows the platform until set
    Device::SetOperatingSystem("Android OS 9 / API-28");
    Device::SetApplicationVersion("2.3.4");
    Device::SetInternetReachability(NetworkReachability::NotReachable);
    Device::SetDeviceModel("Test Phone");
    Device::SetScreenSize(720, 1280);
    EXPECT_EQ(Device::safeArea(), (Engine::Rect{0, 0, 720, 1280}));  // follows the screen until set
    Device::SetSafeArea({0, 40, 720, 1200});
    EXPECT_EQ(Device::operatingSystem(), "Android OS 9 / API-28");
    EXPECT_EQ(Device::applicationVersion(), "2.3.4");
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(Device::deviceModel(), "Test Phone");
    EXPECT_EQ(Device::safeArea(), (Engine::Rect{0, 40, 720, 1200}));

    // Values set by hand are dropped as well, so the safe area follows the screen again and
    // returns to 1080 by 1920.
    Device::ResetForTests();
    EXPECT_EQ(Device::platform(), RuntimePlatform::Android);
    EXPECT_EQ(Device::applicationVersion(), "1.0.0");
    EXPECT_EQ(Device::safeArea(), (Engine::Rect{0, 0, 1080, 1920}));
}

TEST_F(DeviceTest, UniqueIdentifierIsAGuidStablePerDataFolder) {
    // The first call creates the identifier and stores it in the data folder; later calls must
    // return the same one.
    std::string id = Device::deviceUniqueIdentifier();
    EXPECT_TRUE(std::regex_match(id, guidForm)) << id;
    EXPECT_EQ(Device::deviceUniqueIdentifier(), id);

    Device::ResetForTests();  // a new run over the same folder
    Device::SetPersistentDataPath(dir.path());
    EXPECT_EQ(Device::deviceUniqueIdentifier(), id);

    TempDir other;
    // Changing the folder in the middle of a run must also change the identifier, so a value held
    // in memory may not outlive the folder it was read for.
    Device::SetPersistentDataPath(other.path());
    std::string otherId = Device::deviceUniqueIdentifier();
    EXPECT_NE(otherId, id);
    Device::SetPersistentDataPath(dir.path());
    EXPECT_EQ(Device::deviceUniqueIdentifier(), id);

    Device::SetDeviceUniqueIdentifier("fixed-id");
    EXPECT_EQ(Device::deviceUniqueIdentifier(), "fixed-id");
    Device::ResetForTests();
    Device::SetPersistentDataPath(dir.path());
    EXPECT_EQ(Device::deviceUniqueIdentifier(), id);  // a set id is not stored
}

TEST_F(DeviceTest, ADamagedIdentifierFileIsRecoveredFromItsCopyAndANewIdComesOnlyWithoutOne) {
    const std::string first = Device::deviceUniqueIdentifier();
    // A new run over the same folder: the identifier and the preferences are read again.
    auto rerun = [&] {
        Engine::PlayerPrefs::Close();
        Device::ResetForTests();
        Device::SetPersistentDataPath(dir.path());
    };
    // The file holds wrong text, nothing, the first 20 characters of the identifier, or is gone.
    // Each temporary stream closes at the end of its statement, so the damage is on disk before
    // the next read.
    const std::function<void()> damages[] = {
        [&] { std::ofstream(dir / "device_id") << "not a guid\n"; },
        [&] { std::ofstream(dir / "device_id", std::ios::trunc); },
        [&] { std::ofstream(dir / "device_id") << first.substr(0, 20); },
        [&] { std::filesystem::remove(dir / "device_id"); },
    };
    for (const auto& damage : damages) {
        // Forgetting the identifier comes before the damage, and nothing asks for it in between;
        // otherwise the value in memory would hide the broken file.
        rerun();
        damage();
        Engine::LogCapture log;
        EXPECT_EQ(Device::deviceUniqueIdentifier(), first);
        EXPECT_EQ(log.Count("is recovered from the preferences"), 1);
        EXPECT_EQ(log.Entries().at(0).type, Engine::LogType::Error);
        // Recovery also rewrites the file, with a line break after the identifier.
        EXPECT_EQ(readFile(dir / "device_id"), first + "\n");
    }

    rerun();  // a damaged copy beside a good file: the file counts and the copy is written again
    Engine::PlayerPrefs::SetString("DeviceUniqueIdentifier", "garbage");
    // The bad copy has to be saved before the next rerun closes the preferences, so that the read
    // below meets it on disk.
    Engine::PlayerPrefs::Save();
    rerun();
    EXPECT_EQ(Device::deviceUniqueIdentifier(), first);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("DeviceUniqueIdentifier"), first);

    rerun();  // neither readable: a new id, said loudly, kept in both places
    std::ofstream(dir / "device_id") << "not a guid\n";
    Engine::PlayerPrefs::DeleteKey("DeviceUniqueIdentifier");
    Engine::PlayerPrefs::Save();
    rerun();
    // Capturing starts after the damage is prepared, so the count covers just the lookup that
    // follows.
    Engine::LogCapture log;
    std::string id = Device::deviceUniqueIdentifier();
    EXPECT_TRUE(std::regex_match(id, guidForm)) << id;
    EXPECT_NE(id, first);
    EXPECT_EQ(log.Count("no copy is readable"), 1);
    EXPECT_EQ(readFile(dir / "device_id"), id + "\n");
    EXPECT_EQ(Engine::PlayerPrefs::GetString("DeviceUniqueIdentifier"), id);
}

TEST_F(DeviceTest, PersistentDataPathIsCreatedOnDemandAndDefaultsToTheXdgDataFolder) {
    // None of the three folder levels exists yet, so asking for the path has to create all of
    // them.
    std::string nested = dir / "a/b/c";
    Device::SetPersistentDataPath(nested);
    EXPECT_EQ(Device::persistentDataPath(), nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));

    Device::ResetForTests();
    // The values are copied into strings because setenv may invalidate the pointers getenv
    // returned. An unset variable is kept as empty text, since a string cannot be built from null.
    std::string savedXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    EXPECT_EQ(Device::persistentDataPath(), dir / "xdg/trevolo");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg/trevolo"));
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", (dir / "home").c_str(), 1);
    // No reset stands between the two lookups, so the default folder must be worked out again from
    // the environment on each of them.
    EXPECT_EQ(Device::persistentDataPath(), dir / "home/.local/share/trevolo");
    // The environment belongs to the whole process and has to be restored for later tests. An
    // XDG_DATA_HOME that was empty at the start ends up unset.
    if (savedXdg.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(DeviceTest, AdvertisingIdAnswersOnTheMainThreadQueueOrIsRefused) {
    std::vector<std::tuple<std::string, bool, std::string>> answers;
    auto record = [&](const std::string& id, bool tracking, const std::string& error) {
        answers.emplace_back(id, tracking, error);
    };
    // A true result means the request was accepted; the answer itself comes when the queue is run.
    ASSERT_TRUE(Device::RequestAdvertisingIdentifierAsync(record));
    EXPECT_TRUE(answers.empty());  // never inside the request
    Engine::MainThreadQueue::Main().RunDue(0, 0);
    ASSERT_EQ(answers.size(), 1u);
    std::string defaultId = std::get<0>(answers[0]);
    EXPECT_TRUE(std::regex_match(defaultId, guidForm)) << defaultId;
    EXPECT_TRUE(std::get<1>(answers[0]));

    ASSERT_TRUE(Device::RequestAdvertisingIdentifierAsync(record));
    Engine::MainThreadQueue::Main().RunDue(0, 0);
    EXPECT_EQ(std::get<0>(answers.at(1)), defaultId);  // the same device keeps its id

    Device::SetAdvertisingIdAnswer({true, "00000000-0000-0000-0000-000000000000", false, "limited"});
    ASSERT_TRUE(Device::RequestAdvertisingIdentifierAsync(record));
    Engine::MainThreadQueue::Main().RunDue(0, 0);
    // The identifier, the tracking flag and the error text are passed on together, so an error
    // does not suppress the identifier.
    EXPECT_EQ(answers.at(2),
              std::make_tuple(std::string("00000000-0000-0000-0000-000000000000"), false, std::string("limited")));

    Device::AdvertisingIdAnswer refused;
    refused.supported = false;
    Device::SetAdvertisingIdAnswer(refused);
    EXPECT_FALSE(Device::RequestAdvertisingIdentifierAsync(record));
    // The queue is run even after the refusal, to show that no answer was posted: the count stays
    // at 3.
    Engine::MainThreadQueue::Main().RunDue(0, 0);
    EXPECT_EQ(answers.size(), 3u);
}

// A stand-in opener on PATH that writes its arguments, one per line, to a file.
class OpenUrlTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        savedPath = getenv("PATH") ? getenv("PATH") : "";
        std::string bin = dir / "bin";
        std::filesystem::create_directories(bin);
        // The script appends, so several launches collect in one file, and it writes each argument
        // on its own line, so an address split in two would show up as two lines.
        std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '"
                                         << (dir / "opened") << "'\n";
        // A newly written file is not executable, and the PATH search would pass over it. The
        // folder then goes in front of PATH, so this script is found before an installed opener.
        chmod((bin + "/xdg-open").c_str(), 0755);
        setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        DeviceTest::TearDown();
    }
    // The opener runs as a separate process, so the file is polled for up to 500 × 10 ms, about 5
    // seconds. Line breaks are counted, so a half-written line is not taken for a finished one. On
    // a timeout the text so far is returned and the caller's check fails with it.
    std::string opened(size_t lines) {
        for (int i = 0; i < 500; ++i) {
            std::string text = readFile(dir / "opened");
            if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return readFile(dir / "opened");
    }
    std::string savedPath;
};

TEST_F(OpenUrlTest, RecordsEveryAddressAndLaunchesOnlyWebAddressesWhenAllowed) {
    Device::OpenURL("https://example.test/a");
    // A launch that must not happen gives nothing to wait for, so a fixed pause leaves time for a
    // wrong one to show.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(readFile(dir / "opened"), "");  // launching is off by default

    Device::SetLaunchUrls(true);
    // This is a valid web address full of shell characters. If a shell read it, the touch command
    // would create the file that is checked for below.
    const std::string tricky = "https://example.test/?q=1;touch${IFS}" + (dir / "pwned") + "&x=$(id)";
    // None of these four may reach the opener: two have other schemes, one contains a space and
    // one starts with a dash.
    for (const std::string& url : {std::string("file:///etc/passwd"), std::string("javascript:alert(1)"),
                                   std::string("https://has space.test/"), std::string("-http://x")})
        Device::OpenURL(url);
    Device::OpenURL(tricky);
    // The scheme is matched without regard to case, and the address is passed on unchanged.
    Device::OpenURL("HTTP://example.test/b");
    // Each address arrives as one argument (the openers may finish in either order); no shell ran.
    std::string text = opened(2);
    EXPECT_TRUE(text == tricky + "\nHTTP://example.test/b\n" || text == "HTTP://example.test/b\n" + tricky + "\n")
        << text;
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    // Refused addresses are recorded too: 1 before launching was allowed, 4 refused and 2
    // launched.
    EXPECT_EQ(Device::OpenedURLs().size(), 7u);
    EXPECT_EQ(Device::OpenedURLs().front(), "https://example.test/a");
}
