#pragma once
#include <string>
#include <vector>

namespace Engine {

// The key-value preference store, kept in one SQLite file ("prefs.db") in the persistent data
// folder. Values live in memory; Save writes every change in one transaction, durable once it
// returns. Changes are also saved without asking: a second after the first unsaved change, all
// changes of that second in one transaction (on a thread of the store's own), so a crash loses at
// most the last second. A missing or corrupt file starts empty (a corrupt one is logged and set
// aside). Main thread only.
class PlayerPrefs {
public:
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    // GetString of every key (out[i] for keys[i]), looked up by a few threads at once: a read of
    // many keys costs a fraction of one GetString after the other.
    static std::vector<std::string> GetStrings(const std::vector<std::string>& keys);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();

    // Opens the store at path (closing any open one after saving it). Default: Device's persistent
    // data folder + "/prefs.db", opened on first use.
    static void Open(const std::string& path);
    static void Close();  // saves and closes
    static std::string Path();
};

}  // namespace Engine
