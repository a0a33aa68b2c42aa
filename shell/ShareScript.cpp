/*
 * Sends screenshots or plain text to the platform's share service. Both screenshot paths take the
 * busy flag, run as routines and free the flag before they report or share; the text share goes
 * straight to the service without it. One path captures to a fixed file name and polls for the
 * result, the other grabs a texture at the end of the frame and writes it under a time-stamped
 * name. The clean-up recognises exactly these two name forms, so a change to either must be made
 * in isOwnFile too.
 */
#include "shell/ShareScript.h"

#include "draws/CurrentTime.h"

#include "sdk/share/Share.h"

#include "engine/Debug.h"
#include "engine/Device.h"
#include "engine/Format.h"
#include "engine/render/ScreenCapture.h"

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {
constexpr const char* StampPattern = "dd-MM-yyyy_HH-mm-ss";
// Length of a formatted stamp: 10 for the day part, 1 for the underscore, 8 for the time part. It
// must change together with StampPattern.
constexpr size_t StampLength = 19;
constexpr double PollSeconds = 0.05;

std::string InFolder(const std::string& name) { return Engine::Device::persistentDataPath() + "/" + name; }
}  // namespace

std::string ShareScript::screenshotPath() const { return InFolder(ScreenshotName); }

void ShareScript::ShareScreenshotWithText(const std::string& text) {
    if (busy) return;
    busy = true;
    std::error_code ec;
    const std::string path = screenshotPath();
    // Removing the old file first means a failed capture cannot leave the earlier picture at this
    // path. The error_code overloads report a failure in ec instead of throwing, and the share
    // goes on regardless.
    if (fs::exists(path, ec)) fs::remove(path, ec);
    StartRoutine(delayedShare(path, text + " " + url));
}

Engine::Routine ShareScript::delayedShare(std::string path, std::string body) {
    Engine::Debug::Log("Entered delayedShare");
    struct Outcome {
        bool done = false, ok = false;
        std::string detail;
    };
    // Shared between routine and callback, because the capture may report after the routine has
    // timed out and its locals are gone.
    auto outcome = std::make_shared<Outcome>();
    Engine::ScreenCapture::CaptureScreenshot(path, [outcome](bool ok, const std::string& detail) {
        *outcome = {true, ok, detail};
    });
    double waited = 0;
    // Time is counted in nominal poll steps, so the default 5 seconds is about 100 polls of 0.05.
    // A capture already done skips the wait.
    while (!outcome->done && waited < captureTimeoutSeconds) {
        co_await Engine::WaitForSeconds(PollSeconds);
        waited += PollSeconds;
    }
    // Freed before the result is examined, so failure, timeout and success alike allow the next
    // share.
    busy = false;
    if (!outcome->done || !outcome->ok) {
        Engine::Debug::LogWarning("Share: no screenshot (" + (outcome->done ? outcome->detail : "timed out") + ")");
        co_return;
    }
    Sdk::Share::Service()->Share({.body = body,
                                  .filePath = path,
                                  .link = "",
                                  .subject = "",
                                  .mimeType = "image/png",
                                  .showChooser = true,
                                  .chooserTitle = ""});
}

void ShareScript::ShareWithTextOnly(const std::string& text) {
    Sdk::Share::Service()->Share({.body = text,
                                  .filePath = std::nullopt,
                                  .link = std::nullopt,
                                  .subject = "",
                                  .mimeType = "text/html",
                                  .showChooser = false,
                                  .chooserTitle = "Select sharing app"});
}

void ShareScript::Screenshot() {
    if (busy) return;
    busy = true;
    StartRoutine(readScreenAndShare());
}

Engine::Routine ShareScript::readScreenAndShare() {
    // The texture is read once the frame has been drawn, so it shows the finished screen.
    co_await Engine::WaitForEndOfFrame();
    auto texture = Engine::ScreenCapture::CaptureScreenshotAsTexture();
    const std::string path = InFolder(Engine::Format::Date(CurrentTime::Now(), StampPattern) + "_" + ScreenshotName);
    std::string error;
    // No co_await follows, so the routine runs to its end from here and both exits leave the flag
    // cleared.
    busy = false;
    if (!texture || !Engine::ScreenCapture::WritePNG(*texture, path, &error)) {
        Engine::Debug::LogWarning("Share: the screenshot was not written (" + error + ")");
        co_return;
    }
    Sdk::Share::Service()->Share({.body = "Test text",
                                  .filePath = path,
                                  .link = "",
                                  .subject = "Test subject.",
                                  .mimeType = "image/png",
                                  .showChooser = true,
                                  .chooserTitle = "Select sharing app"});
}

bool ShareScript::isOwnFile(const std::string& name) const {
    if (name == ScreenshotName) return true;
    const std::string suffix = "_" + ScreenshotName;
    // The length test comes first and guards compare, which throws when its start lies past the
    // end of the name. With "screenshot.png" the suffix has 15 characters, so a stamped name has
    // 19 + 15 = 34.
    if (name.size() != StampLength + suffix.size() || name.compare(StampLength, suffix.size(), suffix) != 0)
        return false;
    // dd-MM-yyyy_HH-mm-ss
    for (size_t i = 0; i < StampLength; ++i) {
        const char c = name[i];
        // Dashes stand at 2, 5, 13 and 16 and the underscore at 10; the other positions must be
        // digits.
        const bool separator = i == 2 || i == 5 || i == 13 || i == 16;
        if (i == 10 ? c != '_' : separator ? c != '-' : (c < '0' || c > '9')) return false;
    }
    return true;
}

void ShareScript::Clear_SavedScreenShots() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Engine::Device::persistentDataPath(), ec)) {
        // Folders and files with other names are passed over, so other data kept in this folder
        // survives.
        if (!entry.is_regular_file(ec) || !isOwnFile(entry.path().filename().string())) continue;
        fs::remove(entry.path(), ec);
    }
}
