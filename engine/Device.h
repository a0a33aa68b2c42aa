#pragma once
#include "engine/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {

enum class RuntimePlatform { Android, IPhonePlayer };

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Device and platform queries. Every value has a default for a headless Android-like device and
// can be set (tests, the app's command line). Safe from any thread.
class Device {
public:
    // (advertising id, tracking enabled, error text); runs on the main thread.
    using AdvertisingIdCallback = std::function<void(const std::string&, bool, const std::string&)>;

    // What the platform answers to an advertising-id request.
    struct AdvertisingIdAnswer {
        bool supported = true;      // false: the request is refused (no advertising id here)
        std::string advertisingId;  // empty: a stable GUID kept in the data folder
        bool trackingEnabled = true;
        std::string error;
    };

    // A GUID text made once per persistent data folder and kept there ("device_id"), with a second
    // copy in the folder's preferences: a damaged or lost file is written again from the copy
    // (logged as an error); a new id is made only when neither is readable.
    static std::string deviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(const std::string& id);  // this run only

    static std::string deviceModel();  // default "Generic Device"
    static void SetDeviceModel(const std::string& model);
    static std::string operatingSystem();  // default per platform ("Android OS 11 / API-30")
    static void SetOperatingSystem(const std::string& os);
    static RuntimePlatform platform();  // default Android
    static void SetPlatform(RuntimePlatform p);
    static std::string applicationVersion();  // default "1.0.0"
    static void SetApplicationVersion(const std::string& version);
    static std::string productName();  // the application's name as the program sets it; default ""
    static void SetProductName(const std::string& name);
    static NetworkReachability internetReachability();  // default ReachableViaLocalAreaNetwork
    static void SetInternetReachability(NetworkReachability r);

    // Asks for the advertising id; the answer comes through the main-thread queue. False (and no
    // answer) when the platform refuses the request.
    static bool RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback);
    static void SetAdvertisingIdAnswer(const AdvertisingIdAnswer& answer);

    // Records the address; an http or https address is also handed to the host's opener
    // (xdg-open, no shell) when SetLaunchUrls(true) was called. Off by default.
    static void OpenURL(const std::string& url);
    static std::vector<std::string> OpenedURLs();
    static void SetLaunchUrls(bool launch);

    // The app's writable data folder, created on demand. Default $XDG_DATA_HOME/trevolo, else
    // ~/.local/share/trevolo.
    static std::string persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);

    static int screenWidth();   // pixels, default 1080
    static int screenHeight();  // pixels, default 1920
    static void SetScreenSize(int width, int height);
    static Rect safeArea();  // pixels; default the whole screen
    static void SetSafeArea(const Rect& area);

    // Every setting back to its default; the opened-URL list emptied.
    static void ResetForTests();
};

}  // namespace Engine
