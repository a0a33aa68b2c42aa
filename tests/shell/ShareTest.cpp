// Screenshot, text-only and read-back shares through the local share sheet; the results share.
#include "sdk/share/Share.h"

#include "tests/backend/BackendTestSupport.h"

#include "backend/AWS.h"
#include "shell/PopupsManager.h"
#include "shell/ShareScript.h"

#include "shell/kit/UiBuilder.h"

#include "engine/Device.h"
#include "engine/ui/Canvas.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace Engine;
namespace fs = std::filesystem;

namespace {
// Puts a ShareScript on a popup canvas and points the share service at a LocalShare, so the tests
// can read what would be shared from sheet->shares. Calls go through share, frames are then run
// for the capture, and the recorded requests are checked.
struct Sharing : BackendTest::GameFixture {
    std::shared_ptr<Sdk::Share::LocalShare> sheet = std::make_shared<Sdk::Share::LocalShare>();
    ShareScript* share = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        // Installed before the component exists, so no share of this script can reach another
        // service.
        Sdk::Share::SetService(sheet);
        auto* canvas = CreateCanvas("Popups", 100);
        UiBuilder::Label("Title", canvas, {.text = "RESULTS", .size = {800, 100}});
        share = canvas->AddComponent<ShareScript>();
        rt->Frame();
    }
    void TearDown() override {
        // The service is global to the process, so it is cleared here or the next test would still
        // see this sheet.
        Sdk::Share::SetService(nullptr);
        GameFixture::TearDown();
    }
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    // A missing file counts as 0 bytes; fs::file_size alone would throw and hide which expectation
    // failed.
    static size_t Size(const std::string& path) { return fs::exists(path) ? fs::file_size(path) : 0; }
};
}  // namespace

TEST_F(Sharing, AScreenshotShareReplacesTheOldFileAndOpensOnceTheNewOneIsWritten) {
    const std::string path = dir / "screenshot.png";
    EXPECT_EQ(share->screenshotPath(), path);
    // Three bytes of old content, so the size check of over 100 bytes below can only pass with a
    // newly written capture.
    Write(path, "old");
    share->ShareScreenshotWithText("I won!");
    EXPECT_FALSE(fs::exists(path)) << "the old screenshot goes first";
    EXPECT_TRUE(sheet->shares.empty()) << "the sheet waits for the capture";
    EXPECT_TRUE(share->sharing());
    rt->RunFrames(4);
    ASSERT_EQ(sheet->shares.size(), 1u);
    const auto& s = sheet->shares[0];
    // The text and the address are joined by one space in the body, which is why the link field
    // stays empty.
    EXPECT_EQ(s.body, "I won! " + ShareScript::url);
    EXPECT_EQ(s.filePath, path);
    EXPECT_EQ(s.link, "");
    EXPECT_EQ(s.subject, "");
    EXPECT_EQ(s.mimeType, "image/png");
    EXPECT_TRUE(s.showChooser);
    EXPECT_EQ(s.chooserTitle, "");
    EXPECT_GT(Size(path), 100u);
    EXPECT_FALSE(share->sharing());
}

TEST_F(Sharing, OneShareAtATimeAndACaptureThatDoesNotFinishGivesUp) {
    share->ShareScreenshotWithText("first");
    // Both calls are dropped, not queued: ten frames would be enough for a queued share to show up
    // as a second entry.
    share->ShareScreenshotWithText("second");  // pressed again meanwhile
    share->Screenshot();
    rt->RunFrames(10);
    ASSERT_EQ(sheet->shares.size(), 1u);
    EXPECT_EQ(sheet->shares[0].body, "first " + ShareScript::url);

    // A capture that cannot complete: the data folder is a file.
    const std::string blocked = dir / "blocked";
    Write(blocked, "");
    // No file can be created below a path that is itself a regular file, so the capture has
    // nowhere to go.
    Device::SetPersistentDataPath(blocked);
    share->ShareScreenshotWithText("again");
    rt->RunFrames(10);
    EXPECT_EQ(sheet->shares.size(), 1u);
    EXPECT_FALSE(share->sharing()) << "a failed capture ends the share";

    // A capture slower than the time-out: the share is given up at the time-out.
    Device::SetPersistentDataPath(dir.path());
    // The folder is valid again, so the zero time-out is the only thing left that can end this
    // share without a request.
    share->captureTimeoutSeconds = 0;
    share->ShareScreenshotWithText("late");
    rt->RunFrames(10);
    EXPECT_EQ(sheet->shares.size(), 1u);
    EXPECT_FALSE(share->sharing());
}

TEST_F(Sharing, TextOnlyAndReadBackShares) {
    share->ShareWithTextOnly("Join me");
    // No frame is run first: without a capture to wait for, the request reaches the sheet within
    // the call.
    ASSERT_EQ(sheet->shares.size(), 1u);
    // The body is the bare text, with no address added. The two optional fields are unset, which
    // does not compare equal to an empty string.
    EXPECT_EQ(sheet->shares[0], (Sdk::Share::ShareRequest{"Join me", std::nullopt, std::nullopt, "", "text/html", false,
                                                          "Select sharing app"}));
    share->Screenshot();
    rt->RunFrames(3);
    ASSERT_EQ(sheet->shares.size(), 2u);
    const auto& s = sheet->shares[1];
    // The server time is the device's clock here: the runtime's start, 2026-01-01 00:00:00 UTC.
    EXPECT_EQ(s.filePath, dir / "01-01-2026_00-00-00_screenshot.png");
    EXPECT_GT(Size(*s.filePath), 100u);
    // The second path's own texts: no share text and no install link.
    EXPECT_EQ(s.body, "Test text");
    EXPECT_EQ(s.link, "");
    EXPECT_EQ(s.subject, "Test subject.");
    EXPECT_EQ(s.mimeType, "image/png");
    EXPECT_TRUE(s.showChooser);
    EXPECT_EQ(s.chooserTitle, "Select sharing app");
}

TEST_F(Sharing, ClearingDeletesOnlyTheScreenshotsTheSharesWrote) {
    const char* own[] = {"screenshot.png", "05-01-2027_09-30-00_screenshot.png"};
    // Each name breaks the pattern in one way: another base name, colons in the time, a letter
    // where a digit belongs, a suffix after .png, and an unrelated file. The match therefore has
    // to cover the whole name.
    const char* others[] = {"photo.png", "05-01-2027_09:30:00_screenshot.png", "x5-01-2027_09-30-00_screenshot.png",
                            "screenshot.png.bak", "prefs.db"};
    for (const char* f : own) Write(dir / f, "x");
    for (const char* f : others) Write(dir / f, "x");
    share->Clear_SavedScreenShots();
    for (const char* f : own) EXPECT_FALSE(fs::exists(dir / f)) << f;
    for (const char* f : others) EXPECT_TRUE(fs::exists(dir / f)) << f;
}

TEST_F(Sharing, TheResultsShareUsesTheLastShareTextAndRecordsWinShared) {
    CreateAWS();
    // The manager sits on the same object as the ShareScript, and its shareResults ends in the
    // same screenshot share as above.
    auto* host = share->gameObject()->AddComponent<PopupsManager>();
    rt->Frame();
    host->shareString = "Check it out! I matched numbers on 2 of my lines!";
    host->shareResults();
    rt->RunFrames(4);
    ASSERT_EQ(sheet->shares.size(), 1u);
    EXPECT_EQ(sheet->shares[0].body, host->shareString + " " + ShareScript::url);
    // The event may be in any batch at any position, so all of them are searched; only its
    // presence is tested, not how often it was sent.
    bool recorded = false;
    for (const auto& batch : BackendTest::Batches(*client))
        for (const auto& e : batch) recorded |= e == "Win_Shared";
    EXPECT_TRUE(recorded);
}
