/*
 * Answers device and platform queries from one process-wide record of settings guarded by a single
 * mutex, so a set value shows in the next query from any thread. The device id and the advertising
 * id are GUID texts stored in the data folder and cached together with the folder they came from.
 * The device id also has a copy in the preferences, which ask for the data folder themselves, so
 * its lookup runs with that mutex released and a second one held. URL launches run outside the
 * lock too.
 */
#include "engine/Device.h"

#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/MainThreadQueue.h"
#include "engine/PlayerPrefs.h"

#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Engine {
namespace {
namespace fs = std::filesystem;

// deviceId and deviceIdFolder are read as a pair: both empty means not looked up yet, an id with a
// folder is a cached lookup, and an id without a folder was set for this run and wins over the
// files.
struct State {
    std::string deviceId;        // set for this run, or read from the data folder
    std::string deviceIdFolder;  // data folder deviceId was read from ("" when set)
    std::string advertisingId;
    std::string advertisingIdFolder;
    std::string model = "Generic Device";
    // Unset lets the text follow the platform; a set text stays, even an empty one.
    std::optional<std::string> os;
    RuntimePlatform platform = RuntimePlatform::Android;
    std::string version = "1.0.0";
    std::string productName;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    Device::AdvertisingIdAnswer adAnswer;
    std::vector<std::string> opened;
    bool launchUrls = false;
    std::string dataPath;  // "" = the default
    int width = 1080, height = 1920;
    std::optional<Rect> safeArea;
};

std::mutex mu;
State& state() {
    static State s;
    return s;
}

std::string defaultDataPath() {
    // Only an absolute XDG_DATA_HOME counts: /data gives /data/trevolo, while a relative or empty
    // one falls through to HOME.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::string(x) + "/trevolo";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/trevolo";
    return (fs::temp_directory_path() / "trevolo").string();
}

// The data folder, created when missing. Caller holds mu.
std::string dataPathLocked() {
    State& s = state();
    std::string path = s.dataPath.empty() ? defaultDataPath() : s.dataPath;
    std::error_code ec;
    // An existing folder is no error here. A failure is only logged, and the path is still
    // returned.
    fs::create_directories(path, ec);
    if (ec) Debug::LogError("Device: cannot create the data folder " + path + ": " + ec.message());
    return path;
}

// Accepts just the form Format::NewGuid writes: 36 characters, dashes at 8, 13, 18 and 23,
// lowercase hex elsewhere. Uppercase digits fail.
bool isGuid(const std::string& t) {
    if (t.size() != 36) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        char c = t[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Looks at the first line only, without its newline. A line ending in \r\n leaves 37 characters
// and is rejected like other invalid text.
std::optional<std::string> readGuid(const fs::path& file) {
    std::ifstream in(file);
    std::string text;
    if (in && std::getline(in, text) && isGuid(text)) return text;
    return std::nullopt;
}

// Writes the id to the file atomically (a temporary file renamed over it).
void writeGuid(const fs::path& file, const std::string& id) {
    fs::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << id << '\n';
        // Flushing first brings a full disk to light in the stream's state. On failure the return
        // comes before the rename, so the old file stays as it was.
        out.flush();
        if (!out) {
            Debug::LogError(std::string("Device: cannot write ") + tmp.string());
            return;
        }
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    if (ec) Debug::LogError(std::string("Device: cannot store ") + file.string() + ": " + ec.message());
}

// A GUID kept in `name` inside the data folder: read when valid, else made and written.
std::string storedGuid(const std::string& folder, const char* name) {
    fs::path file = fs::path(folder) / name;
    if (auto id = readGuid(file)) return *id;
    std::string id = Format::NewGuid();
    writeGuid(file, id);
    return id;
}

constexpr const char* kDeviceIdCopy = "DeviceUniqueIdentifier";  // the preference with the second copy
std::mutex resolveMu;                                            // one device id made at a time; taken before mu

// The device id of a data folder: its "device_id" file, else the copy in the folder's preferences
// (the file is then written again, loudly), else a new GUID written to both. Called without mu:
// the preferences ask for the data folder.
std::string resolveDeviceId(const std::string& folder) {
    fs::path file = fs::path(folder) / "device_id";
    // The copy is used only when the preferences belong to this very folder; otherwise an id from
    // another folder would be carried over. The paths are compared as text.
    bool copyHere = PlayerPrefs::Path() == folder + "/prefs.db";
    std::string copy = copyHere ? PlayerPrefs::GetString(kDeviceIdCopy) : std::string();
    std::optional<std::string> id = readGuid(file);
    std::error_code ec;
    // Tells an unreadable id from a file that isn't there: a first start has neither file nor copy
    // and makes its id without an error line.
    bool damaged = !id && fs::exists(file, ec);
    if (!id && isGuid(copy)) {
        Debug::LogError("Device: the device id file " + file.string() + (damaged ? " is damaged" : " is missing") +
                        "; the device id " + copy + " is recovered from the preferences and written again");
        writeGuid(file, copy);
        return copy;
    }
    if (!id) {
        if (damaged)
            Debug::LogError(
                "Device: the device id file " + file.string() +
                " is damaged and no copy is readable; a new device id is made (the device starts as a new guest)");
        id = Format::NewGuid();
        writeGuid(file, *id);
    }
    // The file wins over the copy: with A in the file and B in the preferences, the preferences
    // become A. This also gives a copy to a folder that has only the file.
    if (copyHere && copy != *id) {
        PlayerPrefs::SetString(kDeviceIdCopy, *id);
        PlayerPrefs::Save();
    }
    return *id;
}

bool launchable(const std::string& url) {
    auto starts = [&](const char* p) {
        size_t n = std::char_traits<char>::length(p);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    if (!starts("http://") && !starts("https://")) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;  // no spaces or control characters
    return true;
}

void launch(const std::string& url) {
    // The child's standard streams go to /dev/null, so the opener can't read this program's input
    // or write into its console.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string prog = "xdg-open";
    std::string arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Debug::LogWarning("Device: cannot open the address (xdg-open unavailable)");
        return;
    }
    // Waiting here keeps a finished opener from staying a zombie without holding up the caller.
    // pid is captured by value because launch may return first.
    std::thread([pid] {
        int status;
        waitpid(pid, &status, 0);
    }).detach();  // reap the opener
}
}  // namespace

std::string Device::deviceUniqueIdentifier() {
    // Held for the whole lookup, so two threads asking at once can't each make a new GUID; the
    // second finds the id the first one cached.
    std::lock_guard resolving(resolveMu);
    std::string folder;
    {
        std::lock_guard lock(mu);
        State& s = state();
        if (!s.deviceId.empty() && s.deviceIdFolder.empty()) return s.deviceId;  // set for this run
        folder = dataPathLocked();
        // A cached id holds only for the folder it came from; after SetPersistentDataPath names
        // another, the lookup runs again.
        if (!s.deviceId.empty() && s.deviceIdFolder == folder) return s.deviceId;
    }
    std::string id = resolveDeviceId(folder);
    std::lock_guard lock(mu);
    State& s = state();
    // SetDeviceUniqueIdentifier takes only mu, so it can run during the lookup; the id it set then
    // wins over the one found.
    if (!s.deviceId.empty() && s.deviceIdFolder.empty()) return s.deviceId;  // set meanwhile
    s.deviceId = id;
    s.deviceIdFolder = folder;
    return id;
}

void Device::SetDeviceUniqueIdentifier(const std::string& id) {
    std::lock_guard lock(mu);
    state().deviceId = id;
    // The empty folder marks the id as set. Passing an empty id instead drops the cache, and the
    // next query looks in the data folder again.
    state().deviceIdFolder.clear();
}

std::string Device::deviceModel() {
    std::lock_guard lock(mu);
    return state().model;
}
void Device::SetDeviceModel(const std::string& model) {
    std::lock_guard lock(mu);
    state().model = model;
}

std::string Device::operatingSystem() {
    std::lock_guard lock(mu);
    if (state().os) return *state().os;
    return state().platform == RuntimePlatform::Android ? "Android OS 11 / API-30" : "iOS 14.4";
}
void Device::SetOperatingSystem(const std::string& os) {
    std::lock_guard lock(mu);
    state().os = os;
}

RuntimePlatform Device::platform() {
    std::lock_guard lock(mu);
    return state().platform;
}
void Device::SetPlatform(RuntimePlatform p) {
    std::lock_guard lock(mu);
    state().platform = p;
}

std::string Device::applicationVersion() {
    std::lock_guard lock(mu);
    return state().version;
}
void Device::SetApplicationVersion(const std::string& v) {
    std::lock_guard lock(mu);
    state().version = v;
}

std::string Device::productName() {
    std::lock_guard lock(mu);
    return state().productName;
}
void Device::SetProductName(const std::string& name) {
    std::lock_guard lock(mu);
    state().productName = name;
}

NetworkReachability Device::internetReachability() {
    std::lock_guard lock(mu);
    return state().reachability;
}
void Device::SetInternetReachability(NetworkReachability r) {
    std::lock_guard lock(mu);
    state().reachability = r;
}

bool Device::RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback) {
    AdvertisingIdAnswer answer;
    {
        std::lock_guard lock(mu);
        State& s = state();
        answer = s.adAnswer;
        if (!answer.supported) return false;
        // An id given in the answer is passed on as it is; an empty one is replaced by the GUID
        // stored for the current folder, cached until the folder changes.
        if (answer.advertisingId.empty()) {
            std::string folder = dataPathLocked();
            if (s.advertisingId.empty() || s.advertisingIdFolder != folder) {
                s.advertisingId = storedGuid(folder, "advertising_id");
                s.advertisingIdFolder = folder;
            }
            answer.advertisingId = s.advertisingId;
        }
    }
    // The callback is posted after mu is released and gets its own copy of the answer, so later
    // setter calls don't change it. An empty callback posts nothing, yet the request still counts
    // as accepted.
    if (callback)
        MainThreadQueue::Main().Post([callback = std::move(callback), answer] {
            callback(answer.advertisingId, answer.trackingEnabled, answer.error);
        });
    return true;
}

void Device::SetAdvertisingIdAnswer(const AdvertisingIdAnswer& answer) {
    std::lock_guard lock(mu);
    state().adAnswer = answer;
}

void Device::OpenURL(const std::string& url) {
    bool launchIt;
    {
        // Each address is recorded, launched or not. The flag is copied so that the spawn, which
        // may log to listeners on this thread, runs without mu.
        std::lock_guard lock(mu);
        state().opened.push_back(url);
        launchIt = state().launchUrls;
    }
    if (launchIt && launchable(url)) launch(url);
}

std::vector<std::string> Device::OpenedURLs() {
    std::lock_guard lock(mu);
    return state().opened;
}
void Device::SetLaunchUrls(bool launchUrls) {
    std::lock_guard lock(mu);
    state().launchUrls = launchUrls;
}

std::string Device::persistentDataPath() {
    std::lock_guard lock(mu);
    // Code that already holds mu calls dataPathLocked directly, because one thread can't lock a
    // std::mutex twice.
    return dataPathLocked();
}
void Device::SetPersistentDataPath(const std::string& path) {
    std::lock_guard lock(mu);
    state().dataPath = path;
}

int Device::screenWidth() {
    std::lock_guard lock(mu);
    return state().width;
}
int Device::screenHeight() {
    std::lock_guard lock(mu);
    return state().height;
}
void Device::SetScreenSize(int width, int height) {
    std::lock_guard lock(mu);
    state().width = width;
    state().height = height;
}
Rect Device::safeArea() {
    std::lock_guard lock(mu);
    const State& s = state();
    return s.safeArea ? *s.safeArea : Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}
void Device::SetSafeArea(const Rect& area) {
    std::lock_guard lock(mu);
    state().safeArea = area;
}

void Device::ResetForTests() {
    std::lock_guard lock(mu);
    // Cached ids go too, but the files in the data folder stay, so a later query on the same
    // folder reads the stored id again.
    state() = State{};
}

}  // namespace Engine
