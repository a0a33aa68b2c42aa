/*
 * Runs the PlayerPrefs key-value store against a real SQLite file and checks typed reads, grouped
 * saving, and what survives closing, exit, sudden death and a damaged file. The store is static
 * with one path open at a time, so a test closes it before opening it again, forking or
 * overwriting its file. Results are read through the store's own getters and, where the disk
 * matters, from outside by a separate read-only connection or as raw bytes.
 */
#include "engine/PlayerPrefs.h"

#include "engine/Debug.h"
#include "engine/Device.h"

#include "TestSupport.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Engine::PlayerPrefs;
using TestSupport::TempDir;

namespace {
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Open(path); }
    void TearDown() override { PlayerPrefs::Close(); }
    // Makes the next reads come from the file instead of memory. Close saves pending changes
    // itself, so a value found after this does not show that Save wrote it.
    void reopen() {
        PlayerPrefs::Close();
        PlayerPrefs::Open(path);
    }
    // Runs body in a child process that then ends as `end` says; returns once it has ended.
    void inChild(const std::function<void()>& body, bool normalExit) {
        // An SQLite connection must not be carried across a fork, so the parent lets go of its own
        // first and each process opens the file for itself.
        PlayerPrefs::Close();
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            PlayerPrefs::Open(path);
            body();
            // std::exit runs the exit handlers and static destructors, the last chance to write
            // pending changes. Both branches end the child here, so it never returns into the test
            // runner.
            if (normalExit) std::exit(0);
            _exit(0);  // as if killed: no exit handlers, nothing flushed
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // True for both ways of ending above, false if a signal killed the child. Callers check
        // results afterwards, in the parent.
        ASSERT_TRUE(WIFEXITED(status));
        PlayerPrefs::Open(path);
    }
    TempDir dir;
    std::string path = dir / "prefs.db";
};

std::string readFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Keys stored in the file as another reader sees them now.
int storedCount(const std::string& path) {
    sqlite3* db = nullptr;
    // Stays -1 if the file can't be opened or queried, which keeps a failure apart from an empty
    // table's 0.
    int n = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
}
}  // namespace

TEST_F(PlayerPrefsTest, ValuesAreTypedAndAReadOfAnotherTypeGivesTheDefault) {
    PlayerPrefs::SetString("DBID", "42");
    PlayerPrefs::SetInt("CurrencySet", 1);
    PlayerPrefs::SetFloat("currentSessionLengthInSec", 12.5f);
    EXPECT_EQ(PlayerPrefs::GetString("DBID"), "42");
    EXPECT_EQ(PlayerPrefs::GetInt("DBID", 7), 7);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("DBID", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrencySet"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("CurrencySet", "none"), "none");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CurrencySet", -1), -1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("currentSessionLengthInSec"), 12.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("currentSessionLengthInSec", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetString("absent", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
    EXPECT_TRUE(PlayerPrefs::HasKey("DBID"));
    EXPECT_FALSE(PlayerPrefs::HasKey("absent"));

    PlayerPrefs::SetInt("DBID", 43);  // a set of another type replaces the value
    EXPECT_EQ(PlayerPrefs::GetInt("DBID"), 43);
    EXPECT_EQ(PlayerPrefs::GetString("DBID", "d"), "d");
    PlayerPrefs::Save();
    reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("DBID"), 43);
    EXPECT_EQ(PlayerPrefs::GetString("DBID", "d"), "d");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("currentSessionLengthInSec"), 12.5f);
}

TEST_F(PlayerPrefsTest, SavedAndClosedValuesSurviveReopeningExactly) {
    const std::string json = R"([{"UID":"p","eventDescription":"Line_Submitted","note":"\u00e9 \"quoted\""}])";
    // The explicit length 3 keeps the zero byte; built from the literal alone, the string would
    // end after "a".
    const std::string binaryish = std::string("a\0b", 3);
    PlayerPrefs::SetString("BatchedEvents", json);
    PlayerPrefs::SetString("nul", binaryish);
    PlayerPrefs::SetString("", "empty key");
    PlayerPrefs::SetInt("min", INT32_MIN);
    // Compared exactly after reopening, so the stored form must keep full float precision; fixed
    // six-decimal text would turn this into 0.
    PlayerPrefs::SetFloat("tiny", 1.0e-30f);
    PlayerPrefs::SetString("gone", "x");
    PlayerPrefs::Save();
    // The key is already in the file by now, so the deletion has to reach the file too, or
    // reopening would bring it back.
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::SetInt("late", 5);  // not saved explicitly: Close saves
    reopen();
    EXPECT_EQ(PlayerPrefs::GetString("BatchedEvents"), json);
    EXPECT_EQ(PlayerPrefs::GetString("nul"), binaryish);
    EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT32_MIN);
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1.0e-30f);
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetInt("late"), 5);
}

TEST_F(PlayerPrefsTest, SaveIsDurableWhenTheProcessDiesAndExitSavesPendingChanges) {
    inChild(
        [] {
            PlayerPrefs::SetString("AppleID", "saved");
            PlayerPrefs::Save();
        },
        /*normalExit=*/false);
    EXPECT_EQ(PlayerPrefs::GetString("AppleID"), "saved");

    inChild([] { PlayerPrefs::SetInt("Onboarding", 1); }, /*normalExit=*/true);
    EXPECT_EQ(PlayerPrefs::GetInt("Onboarding"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("AppleID"), "saved");
}

TEST_F(PlayerPrefsTest, ChangesAreSavedTogetherWithinASecondWithoutASave) {
    PlayerPrefs::SetInt("first", 1);
    PlayerPrefs::Save();
    ASSERT_EQ(storedCount(path), 1);
    for (int i = 0; i < 50; ++i) PlayerPrefs::SetInt("key" + std::to_string(i), i);
    EXPECT_EQ(storedCount(path), 1) << "changes are gathered, not written one by one";
    auto start = std::chrono::steady_clock::now();
    // A count of -1 from a failed read also keeps the loop polling, and the 3-second cap makes a
    // save that never comes fail the test instead of hanging it.
    while (storedCount(path) < 51 && std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(storedCount(path), 51);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));

    // A process that dies a little over a second after a change keeps it.
    inChild(
        [] {
            PlayerPrefs::SetString("DBID", "db-7");
            PlayerPrefs::DeleteKey("first");
            std::this_thread::sleep_for(std::chrono::milliseconds(1300));
        },
        /*normalExit=*/false);
    EXPECT_EQ(PlayerPrefs::GetString("DBID"), "db-7");
    EXPECT_FALSE(PlayerPrefs::HasKey("first"));
}

TEST_F(PlayerPrefsTest, CorruptFileIsLoggedSetAsideAndTheStoreStartsEmpty) {
    PlayerPrefs::SetString("k", "v");
    PlayerPrefs::Close();
    const std::string garbage(4096, 'Z');
    // SQLite may keep a write-ahead log and its index beside the database, and a leftover log
    // could be applied to the garbage. Removing a file that isn't there is no error.
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    // The temporary stream is destroyed at the end of this statement, so the garbage is flushed
    // before Open reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << garbage;

    Engine::LogCapture log;
    PlayerPrefs::Open(path);
    EXPECT_EQ(log.Count("corrupt"), 1);
    EXPECT_EQ(log.Entries().at(0).type, Engine::LogType::Error);
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(readFile(path + ".corrupt"), garbage);

    PlayerPrefs::SetString("fresh", "yes");  // the new file works as usual
    reopen();
    EXPECT_EQ(PlayerPrefs::GetString("fresh"), "yes");
    EXPECT_EQ(log.Count("corrupt"), 1);
}

TEST_F(PlayerPrefsTest, DeleteAllClearsStoredKeysAtTheNextSave) {
    PlayerPrefs::SetString("a", "1");
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::Save();
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    // The clearing and this new key go out in one Save, so the clearing must apply first or it
    // would take c with it.
    PlayerPrefs::SetInt("c", 3);
    PlayerPrefs::Save();
    reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);

    PlayerPrefs::DeleteAll();  // without a Save: Close writes it
    reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

TEST(PlayerPrefsDefault, OpensPrefsDbInTheDataFolderOnFirstUse) {
    TempDir dir;
    // No fixture here: closing first makes sure no path opened earlier is still in force when the
    // default one is asked for.
    PlayerPrefs::Close();
    Engine::Device::SetPersistentDataPath(dir / "data");
    EXPECT_EQ(PlayerPrefs::Path(), dir / "data/prefs.db");
    PlayerPrefs::SetInt("x", 1);
    PlayerPrefs::Save();
    EXPECT_TRUE(std::filesystem::exists(dir / "data/prefs.db"));
    PlayerPrefs::Close();
    Engine::Device::ResetForTests();
}
